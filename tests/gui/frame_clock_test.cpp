// The frame clock: followers take their frames on the beat of the fixed
// clients, split into whole parts; frames due together run in one wakeup and
// are painted in one pass.
#include "display/Retained.h"
#include "platform/FrameClock.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

struct SpacingCase {
    unsigned beat; // 0: no fixed client runs
    unsigned wanted;
    double spacing;
};

TEST(FrameClock, FollowerTakesTheBeatSplitIntoWholePartsOrWholeBeats)
{
    const SpacingCase cases[] = {
        {89, 40, 44.5},       // the machine's beat and the spinner
        {89, 22, 22.25},      // and a ball rolling in
        {30, 40, 30},         // a fast machine: a frame on every beat
        {1, 40, 40},          // a very fast one: every 40th beat
        {500, 40, 500 / 13.0}, // a ticket's beat, 12.5 parts rounded up
        {0, 40, 40},          // no beat: the follower's own interval
    };
    for (const SpacingCase &c : cases) {
        TFrameClock clock;
        const auto beat = clock.Add([] {});
        const auto follower = clock.Add([] {});
        if (c.beat)
            clock.Arm(beat, c.beat, false);
        clock.Arm(follower, c.wanted, true);
        EXPECT_NEAR(clock.FrameInterval(follower), c.spacing, 1e-9) << c.beat << " / " << c.wanted;
        if (c.beat)
            EXPECT_EQ(clock.FrameInterval(beat), c.beat) << "a fixed client keeps its interval";
        clock.Disarm(follower);
        EXPECT_FALSE(clock.Armed(follower));
        EXPECT_NEAR(clock.FrameInterval(follower), c.spacing, 1e-9) << "kept while disarmed";
    }
}

TEST(FrameClock, EveryBeatFrameSharesItsWakeupWithTheFollowersFrame)
{
    TFrameClock clock;
    std::map<std::uint64_t, int> beatIn, followerIn;
    int beats = 0, followerFrames = 0;
    // Plain timers on the clock, as a control's would be; a handler that does
    // not arm its timer again keeps ticking all the same.
    TTimer beat(nullptr, &clock);
    beat.SetInterval(60);
    beat.SetOnTimer([&] { ++beats, ++beatIn[clock.Wakeups()]; });
    TTimer follower(nullptr, &clock);
    follower.SetFollowsBeat(true);
    follower.SetInterval(30);
    follower.SetOnTimer([&] { ++followerFrames, ++followerIn[clock.Wakeups()]; });
    ASSERT_TRUE(follower.Active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return beats >= 12; }, 10000));
    beat.SetEnabled(false);
    follower.SetEnabled(false);
    int shared = 0;
    for (const auto &[wakeup, n] : beatIn)
        shared += followerIn.count(wakeup) ? 1 : 0;
    // The first frame of the follower may come before it found the beat; a
    // wakeup late by more than half a step can put one frame off it.
    EXPECT_GE(shared, beats - 2) << beats << " beats";
    EXPECT_GE(followerFrames, 2 * beats - 3) << "and one frame between two beats";
    EXPECT_LE(clock.Wakeups(), std::uint64_t(2 * beats + 2)) << "a wakeup per half beat, not one per frame";
}

// A control that animates on fixed frames, as the machine does.
class TBeatCanvas : public TRetainedCanvas {
public:
    explicit TBeatCanvas(QWidget *owner) : TRetainedCanvas(owner)
    {
        SetAnimatedComponent(true);
    }
    ~TBeatCanvas() override { ShutDownAnimation(); }
    void Start(unsigned interval)
    {
        SetAnimationInterval(std::uint16_t(interval));
        StartAnimation();
    }
    // Frames at about the interval, on the clock's beat.
    void Follow(unsigned interval)
    {
        SetFollowsBeat(true);
        Start(interval);
    }
    void Stop() { StopAnimation(); }

protected:
    void DrawCanvas() override {}
    void AnimateFrame() override
    {
        TCanvas &c = *AnimationCanvas();
        c.Brush.Style = bsSolid;
        c.Brush.Color = TColor(0x123456 + ++frame_);
        c.FillRect(TRect(0, 0, 10, 10));
    }

private:
    int frame_ = 0;
};

// Records the paints of each control and the paint passes of their window,
// by the clock's wakeup they followed.
struct PaintLog : QObject {
    QObject *a = nullptr, *b = nullptr, *window = nullptr;
    std::map<std::uint64_t, int> paintsA, paintsB, passes;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const std::uint64_t w = TFrameClock::Shared().Wakeups();
        if (e->type() == QEvent::Paint && o == a)
            ++paintsA[w];
        else if (e->type() == QEvent::Paint && o == b)
            ++paintsB[w];
        else if (e->type() == QEvent::UpdateRequest && o == window)
            ++passes[w];
        return false;
    }
};

TEST(FrameClock, CoincidingFramesOfTwoControlsArePaintedInOnePass)
{
    QWidget window;
    window.resize(400, 400);
    auto *machine = new TBeatCanvas(&window);
    machine->SetBounds(0, 0, 200, 200);
    auto *follower = new TBeatCanvas(&window);
    follower->SetBounds(0, 250, 273, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintLog log;
    log.a = machine;
    log.b = follower;
    log.window = &window;
    machine->installEventFilter(&log);
    follower->installEventFilter(&log);
    window.installEventFilter(&log);
    machine->Start(80);
    follower->Follow(89);
    QTest::qWait(1200);
    follower->Stop();
    machine->Stop();
    int together = 0;
    for (const auto &[wakeup, n] : log.paintsA) {
        if (!log.paintsB.count(wakeup))
            continue;
        ++together;
        EXPECT_EQ(log.passes[wakeup], 1) << "wakeup " << wakeup;
    }
    EXPECT_GE(together, 8) << log.paintsA.size() << " machine frames";
    EXPECT_NEAR(follower->FrameInterval(), 80, 1e-9) << "a follower frame on every beat";
}

} // namespace
