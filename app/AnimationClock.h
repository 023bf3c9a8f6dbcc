#pragma once
// The program's one animation clock: a single QTimer that moves everything
// that moves. Each tick advances the machine's model by its pace (1, 2, 4 or
// 8 frames of model time), raising the events the model queued after each
// frame, lets the machine's view count the frame and ask for a repaint, and
// moves the rack. Qt paints whatever asked for a repaint in one pass after
// the tick.
//
// Two things keep frames of their own: the machine, one every frame
// interval of its model (its settings' FrameMs) while it runs, and the rack,
// one every interval its mode asks for (RackInterval: the spinner 89 ms, a
// ball rolling in 22 ms, a sort 25 ms; 0 while it stands still). The clock
// keeps when each is due next and wakes for whichever comes first, so each
// keeps its own pace exactly while one timer runs both; when only one moves,
// or both are due together, the timer just repeats. A rack whose interval is
// the machine's frame interval takes its frames on the machine's, so the two
// share their wake-ups and their paints.
#include "core/machine/MachineModel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class TBallRack;
class TLotteryMachine;

class TAnimationClock : public QObject
{
public:
    TAnimationClock(TMachineModel &model, TLotteryMachine &view, QObject *parent = nullptr);
    ~TAnimationClock() override;

    // The machine's events, as the model raises them.
    std::function<void(const TMachineEvent &)> OnMachineEvent;
    // The rack: the interval it wants between its frames in milliseconds (0
    // while it stands still), and one frame of it. Whoever sets them calls
    // Wake when the interval changes.
    std::function<int()> RackInterval;
    std::function<void()> AdvanceRack;
    // The clock drives the rack: its frames come from here, its own timer
    // stays still, and a change of its mode wakes the clock.
    void DriveRack(TBallRack &rack);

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
    void CatchUp();
    // The time to the next frame of the machine or the rack (0: none due).
    int NextWait() const;

    TMachineModel &model_;
    TLotteryMachine &view_;
    QTimer timer_;
    QPointer<TBallRack> rack_;
    int interval_ = 0;
    // Milliseconds from the last tick to the machine's next frame, and to
    // the rack's at the interval it last asked for.
    int machineDue_ = 0;
    int rackDue_ = 0;
    int rackInterval_ = 0;
    long ticks_ = 0;
    // Wall time since the timer's last tick (invalid after a tick by hand),
    // and whether a tick is running.
    QElapsedTimer sinceTick_;
    bool inTick_ = false;
    bool restart_ = false;
};
