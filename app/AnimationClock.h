#pragma once
// The program's one animation clock: a single QTimer that moves everything
// that moves. Each tick advances the machine's model by its pace (1, 2, 4 or
// 8 frames of model time), raising the events the model queued after each
// frame, lets the machine's view count the frame and ask for a repaint, and
// moves the rack. Qt paints whatever asked for a repaint in one pass after
// the tick.
//
// The tick comes every frame interval of the model (its settings' FrameMs)
// while the machine runs. Its timer is the frame clock's (platform/FrameClock),
// as a client of fixed interval, so that the rack, which still has a timer of
// its own there and follows that beat, is moved and painted in the same
// wakeup; once the rack takes its frames from RackInterval and AdvanceRack
// the frame clock has no other client, and a QTimer here does the same. The rack asks for frames of its own interval
// (RackInterval, 0 while it stands still); while both move the machine's
// interval is split into as many parts as it takes to give the rack at
// least its frames, and the machine advances on every such part's last.
#include "core/machine/MachineModel.h"

#include "platform/FrameClock.h"

#include <QObject>

#include <functional>

class TLotteryMachine;

class TAnimationClock : public QObject
{
public:
    TAnimationClock(TMachineModel &model, TLotteryMachine &view, QObject *parent = nullptr);
    ~TAnimationClock() override;

    // The machine's events, as the model raises them.
    std::function<void(const TMachineEvent &)> OnMachineEvent;
    // The rack: the interval it wants between its frames in milliseconds (0
    // while it stands still), and one frame of it that lasted ms.
    std::function<int()> RackInterval;
    std::function<void(double ms)> AdvanceRack;

    // Takes new settings: the model applies them (stopping it) and the view
    // takes its look from them.
    void Apply(const TMachineSettings &settings);
    // Starts a pick: the model loads its tubes, the clock ticks.
    void StartMachine();
    // Stops the machine where it is (no events); the rack keeps its frames.
    void StopMachine();
    bool MachineRunning() const { return model_.Running(); }
    // Picks the next ball at once if the selection phase is on.
    void SelectNow();
    // A whole pick at full speed without the timer, as the simulator runs
    // it: frame after frame with the events raised as they come; the machine
    // is shown once at the end. Returns the frames run; a pick not over after
    // maxFrames is stopped.
    long RunHeadless(long maxFrames);
    // The rack wants frames (or stopped wanting them): the timer follows.
    void Wake();

    // One tick, as the timer runs it (tests run it by hand).
    void Tick();
    // The timer's interval now, in milliseconds (0: stopped).
    int Interval() const { return interval_; }
    // Ticks run since the clock was made.
    long Ticks() const { return ticks_; }

private:
    void RaiseEvents();
    void Schedule();

    TMachineModel &model_;
    TLotteryMachine &view_;
    TFrameClock::ClientId beat_ = 0;
    int interval_ = 0;
    // Parts the machine's frame is split into for the rack, and the part
    // the next tick is.
    int parts_ = 1;
    int part_ = 0;
    long ticks_ = 0;
};
