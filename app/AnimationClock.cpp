// The program's one animation clock. See AnimationClock.h.
#include "app/AnimationClock.h"

#include "machine/Machine.h"
#include "platform/Guard.h"

#include <algorithm>
#include <cmath>

TAnimationClock::TAnimationClock(TMachineModel &model, TLotteryMachine &view, QObject *parent)
    : QObject(parent), model_(model), view_(view)
{
    beat_ = TFrameClock::Shared().Add([this] { Guarded([this] { Tick(); }); });
}

TAnimationClock::~TAnimationClock()
{
    TFrameClock::Shared().Remove(beat_);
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
    part_ = 0;
    TFrameClock::Shared().Disarm(beat_);
    interval_ = 0;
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
    const double ms = interval_ > 0 ? interval_ : model_.Settings().FrameMs;
    if (model_.Running() && ++part_ >= parts_) {
        part_ = 0;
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
    if (AdvanceRack && RackInterval && RackInterval() > 0)
        AdvanceRack(ms);
    Schedule();
}

void TAnimationClock::Schedule()
{
    const int machine = model_.Running() ? model_.Settings().FrameMs : 0;
    const int rack = RackInterval ? std::max(0, RackInterval()) : 0;
    int interval = 0;
    parts_ = 1;
    if (machine > 0 && rack > 0) {
        // The machine's frame split into whole parts, each no longer than
        // the rack wants.
        parts_ = std::max(1, (machine + rack - 1) / rack);
        interval = std::max(1, int(std::lround(double(machine) / parts_)));
    } else {
        interval = machine > 0 ? machine : rack;
    }
    part_ = std::min(part_, parts_ - 1);
    if (interval <= 0) {
        if (interval_ > 0)
            TFrameClock::Shared().Disarm(beat_);
        interval_ = 0;
        part_ = 0;
    } else if (interval != interval_) {
        interval_ = interval;
        TFrameClock::Shared().Arm(beat_, unsigned(interval), false);
    }
}
