// The program's one animation clock. See AnimationClock.h.
#include "app/AnimationClock.h"

#include "display/Ballrack.h"
#include "machine/Machine.h"
#include "platform/Guard.h"

#include <algorithm>

TAnimationClock::TAnimationClock(TMachineModel &model, TLotteryMachine &view, QObject *parent)
    : QObject(parent), model_(model), view_(view)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        Guarded([this] {
            Tick();
            // The dues count from now; a change before the next tick takes
            // off the time spent since.
            sinceTick_.start();
        });
    });
}

TAnimationClock::~TAnimationClock()
{
    // A rack that outlives the clock runs on its own again.
    if (rack_)
        rack_->SetDriver({});
}

void TAnimationClock::DriveRack(TBallRack &rack)
{
    rack_ = &rack;
    RackInterval = [this] {
        return rack_ && rack_->AnimationRunning() ? int(rack_->AnimationInterval()) : 0;
    };
    AdvanceRack = [this] {
        if (rack_)
            rack_->Advance();
    };
    rack.SetDriver([this] { Wake(); });
    Schedule();
}

void TAnimationClock::Apply(const TMachineSettings &settings)
{
    model_.Apply(settings);
    view_.SettingsChanged();
    Schedule();
}

void TAnimationClock::StartMachine()
{
    if (model_.Running())
        return;
    model_.Start();
    RaiseEvents();
    view_.update();
    // The first frame comes a whole interval after the start.
    CatchUp();
    machineDue_ = model_.Settings().FrameMs;
    Schedule();
}

void TAnimationClock::StopMachine()
{
    if (model_.Running()) {
        model_.Stop();
        view_.update();
    }
    Schedule();
}

void TAnimationClock::SelectNow()
{
    model_.SelectNow();
    RaiseEvents();
    view_.update();
    Schedule();
}

long TAnimationClock::RunHeadless(long maxFrames)
{
    if (model_.Running())
        return 0;
    const long frames = model_.RunPick(maxFrames, [this](const TMachineEvent &e) {
        if (OnMachineEvent)
            OnMachineEvent(e);
    });
    model_.Stop();
    view_.update();
    Schedule();
    return frames;
}

void TAnimationClock::Wake()
{
    Schedule();
}

void TAnimationClock::RaiseEvents()
{
    // Handlers may call back into the model and queue more: taken in turns
    // until none are left.
    while (model_.HasEvents())
        for (const TMachineEvent &e : model_.TakeEvents())
            if (OnMachineEvent)
                OnMachineEvent(e);
}

void TAnimationClock::Tick()
{
    ++ticks_;
    // (A tick by hand keeps no wall time.)
    sinceTick_.invalidate();
    inTick_ = true;
    // The time since the last tick: the wait the timer served (by hand with
    // the timer still, the wait to the next frame).
    const int elapsed = interval_ > 0 ? interval_ : NextWait();
    bool machineDue = false;
    if (model_.Running() && machineDue_ > 0) {
        machineDue_ -= elapsed;
        machineDue = machineDue_ <= 0;
        if (machineDue)
            machineDue_ = model_.Settings().FrameMs;
    }
    bool rackDue = false;
    if (rackInterval_ > 0) {
        rackDue_ -= elapsed;
        rackDue = rackDue_ <= 0;
        if (rackDue)
            rackDue_ = rackInterval_;
    }
    const int rackBefore = rackInterval_;
    if (machineDue) {
        // At a faster pace several frames of model time run per tick; the
        // last one is shown. Events may stop the machine between them.
        const int pace = model_.Settings().Pace;
        for (int i = 0; i < pace; ++i) {
            const bool stepped = model_.Frame();
            RaiseEvents();
            if (!stepped || !model_.Running())
                break;
        }
        view_.Advance();
    }
    // The rack's frame, unless the machine's events changed its mode (and
    // with it when it is due).
    if (rackDue && rackInterval_ == rackBefore && AdvanceRack)
        AdvanceRack();
    inTick_ = false;
    Schedule();
}

int TAnimationClock::NextWait() const
{
    const int machine = model_.Running() ? std::max(0, machineDue_) : 0;
    const int rack = rackInterval_ > 0 ? std::max(0, rackDue_) : 0;
    if (machine > 0 && rack > 0)
        return std::min(machine, rack);
    return machine > 0 ? machine : rack;
}

void TAnimationClock::Schedule()
{
    CatchUp();
    if (model_.Running() && machineDue_ <= 0)
        machineDue_ = model_.Settings().FrameMs;
    // A new interval of the rack (a new mode): its first frame comes one
    // whole interval later.
    const int rack = RackInterval ? std::max(0, RackInterval()) : 0;
    if (rack != rackInterval_) {
        rackInterval_ = rack;
        rackDue_ = rack;
        // A rack at the machine's own interval (the spinner at the default
        // frames) takes its frames on the machine's: one wake-up and one
        // paint for both instead of two, each keeping its interval.
        if (model_.Running() && rack == model_.Settings().FrameMs && machineDue_ > 0)
            rackDue_ = machineDue_;
    }
    const int interval = NextWait();
    if (interval <= 0) {
        timer_.stop();
        interval_ = 0;
    } else if (restart_ || interval != interval_ || !timer_.isActive()) {
        // A repeating timer keeps its beat while the wait stays the same.
        interval_ = interval;
        timer_.start(interval);
    }
    restart_ = false;
}

void TAnimationClock::CatchUp()
{
    // Between the timer's ticks (a click, a pick starting) the time since
    // the last tick is gone from both dues, and the timer starts again from
    // now, so the machine's frames stay where they were.
    if (inTick_ || !sinceTick_.isValid() || !timer_.isActive() || interval_ <= 0)
        return;
    const int spent = int(std::clamp<qint64>(sinceTick_.restart(), 0, interval_ - 1));
    machineDue_ -= spent;
    rackDue_ -= spent;
    interval_ -= spent;
    restart_ = true;
}
