#pragma once
// The lottery machine without a window: the drum, the balls, the input tubes,
// the paddles and their physics, the release, the stages and sequences of a
// pick and the selection. Everything is in drum units given as plain data
// (pixels of a square drum of side Side), and time is model time: each frame
// advances it by the settings' FrameMs milliseconds, and the selection tick is a deadline
// in that time which Frame checks, so a pick runs headless and needs no timer.
//
// Coordinates: the drum is the circle of radius R = Side div 2 centred at
// (R, R). Ball, tube and paddle positions are kept relative to that centre in
// screen axes (x right, y down). Paddle angles are screen degrees (0 right,
// 90 down, clockwise). The release angle is measured from straight up,
// clockwise (90 is the right-hand side).
//
// A pick reports what happens as events. They are queued while the model
// works and handed out afterwards (TakeEvents), so no outside code runs in
// the middle of a step: the widget raises them as its events after each call.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/Vectors.h"
#include "core/machine/MachineSettings.h"
#include "core/platform/Random.h"
#include "core/platform/Types.h"

class TBallServer;
class TIntList;
class TLotterySequence;
class TLotterySequenceList;

struct TMachineBall
{
    std::int32_t Number = 0;     // always equal to its index
    std::uint8_t Tube = 0;       // tube (1 to 10) it last entered through
    TVector Position{};          // centre, relative to the drum centre; z stays 0
    TVector Velocity{};          // pixels per frame; z stays 0
    double SpeedSquared = 0;     // squared speed after the last move
    bool InTube = false;         // still travelling down its input tube
    bool Held = false;           // a paddle carries it
    bool Active = false;         // in the drum or in a tube
    bool Picked = false;         // ejected in this pick
};

struct TInputTube
{
    std::int32_t X = 0, Y = 0; // mouth, relative to the drum centre
    std::int32_t Ball = 0;     // ball last loaded into it
    bool Busy = false;         // a ball is in the tube
};

struct TPaddleSet
{
    std::int32_t Held[4] = {-1, -1, -1, -1}; // [1..3]: ball carried, -1 for none
    TPoint Tip[4];                           // [1..3]: tip relative to the drum centre
    std::uint16_t Angle = 30;                // angle of paddle 1, 0 to 360
};

// What happened, in the order it happened.
struct TMachineEvent
{
    enum TKind : std::uint8_t {
        BallDropped,       // Ball left its tube
        BallReactivated,   // Ball is back in play for a new stage
        AllBallsDropped,   // the ball server has no more balls
        SelectStart,       // the selection phase began
        BallEjected,       // a ball was taken at the bottom
        SelectBall,        // Ball finished rolling out: it is picked
        SelectSequence,    // rule SequenceNumber (Sequence) starts its stage
        SequenceIncomplete,// the rules ran out before the count was reached
        Stopped,           // the pick is over: the machine stops (before SelectFinish)
        SelectFinish,      // the pick is finished
    };
    TKind Kind;
    int Ball = -1;
    std::uint8_t SequenceNumber = 0;
    TLotterySequence *Sequence = nullptr; // valid until the next Apply
};

// Something done to a running pick from outside, at a frame of its model
// time: what a pick's record keeps so that a replay does it again at the same
// frame. (The release angle cannot change while the machine runs, so a drag
// never reaches a running pick: the angle the pick started with is part of its
// settings.)
struct TPickIntervention
{
    enum TKind : std::uint8_t {
        SelectNow, // a click on the rack: the next ball is picked at once
        Stop,      // the pick was stopped where it was
    };
    TKind Kind = SelectNow;
    long Frame = 0; // frames the pick had run when it came
    bool operator==(const TPickIntervention &) const = default;
};

class TMachineModel
{
public:
    static constexpr int MaxBall = TMachineSettings::MaxBall;   // highest ball number
    static constexpr int MaxTubes = TMachineSettings::MaxTubes; // size of the tube table
    static constexpr int MinSide = TMachineSettings::MinSide;   // smallest drum

    TMachineModel();
    ~TMachineModel();
    TMachineModel(const TMachineModel &) = delete;
    TMachineModel &operator=(const TMachineModel &) = delete;

    // ---- set-up ----
    // Takes a whole settings value (mended first, with the model's current
    // settings as the fallback): stops the machine and resets it. The only
    // way settings reach the model.
    void Apply(const TMachineSettings &settings);
    // The settings in force, as mended.
    const TMachineSettings &Settings() const { return settings_; }
    // The drag of the release point: a new angle, refused while running and
    // for angles into the bottom of the drum. Returns true when it changed.
    bool SetReleaseAngle(int value);

    int GetSide() const { return side_; }
    std::uint8_t GetBallRadius() const { return BallRadius; }
    int GetInputTubes() const { return InputTubes; }
    std::uint16_t GetMachineSpeed() const { return MachineSpeed; }
    int GetMaxNumbers() const { return MaxNumbers; }
    int GetReleaseAngle() const { return ReleaseAngle; }
    std::uint8_t GetTubeExitSpeed() const { return TubeExitSpeed; }
    std::uint8_t GetDropStyle() const;
    std::uint8_t GetTicketColumns() const;
    double GetGravity() const { return Gravity; }
    int GetFrameMs() const { return frameMs_; }
    bool GetRandomness() const { return Randomness; }

    // ---- running ----
    bool Running() const { return isRunning_; }
    // Starts a pick (the balls are loaded into the tubes). Every random draw
    // of the pick (the drop order, the kicks, the selection times, the
    // paddles' catches, the ties) comes from one seed taken here: the one
    // given by SeedNextPick or ReplayNextPick, else a new one (NewPickSeed).
    void Start();
    // Stops the machine where it is (no events). Stopping a running pick is
    // kept among the pick's interventions.
    void Stop();
    void Reset();
    // One frame of model time: the selection ticks that have fallen due, then
    // the physics step. Returns false when a tick ended the pick before the
    // step (no physics ran).
    bool Frame();
    // The physics step alone, without the selection tick: one frame of
    // tumbling, with the paddle tips refreshed after it.
    void Step();
    // Runs a whole pick from the start (Start unless running), frame by frame,
    // handing every event to onEvent as it is taken out after each call; stops
    // when the pick ends or after maxFrames frames. Returns the frames run.
    long RunPick(long maxFrames, const std::function<void(const TMachineEvent &)> &onEvent);
    // The events queued since the last call, oldest first.
    std::vector<TMachineEvent> TakeEvents();
    bool HasEvents() const { return !events_.empty(); }
    // Picks the next ball at once if the selection phase is on; the next tick
    // falls due a new interval from now. Kept among the pick's interventions.
    void SelectNow();

    // ---- a pick's seed and record ----
    // The next Start takes this seed (once).
    void SeedNextPick(std::uint64_t seed);
    // The next Start takes this seed and, at their frames, does the given
    // interventions again (a recorded pick replayed). Interventions done
    // from outside during the replay are done as well.
    void ReplayNextPick(std::uint64_t seed, std::vector<TPickIntervention> interventions);
    // The seed of the pick running or last run.
    std::uint64_t GetPickSeed() const { return pickSeed_; }
    // The settings the pick running or last run started with (the release
    // angle as it then stood).
    const TMachineSettings &GetPickSettings() const { return pickSettings_; }
    // The balls the pick running or last run wanted when it started.
    int GetPickCount() const { return pickCount_; }
    // What was done to the pick running or last run, in order.
    const std::vector<TPickIntervention> &GetInterventions() const { return interventions_; }
    // Frames the pick running or last run has run.
    long GetFrames() const { return frames_; }
    // The pick running or last run is a replay.
    bool Replaying() const { return replaying_; }
    // Starts the model's generator over from seed (tests that drive pieces
    // of the physics by hand).
    void SeedRandom(std::uint64_t seed) { random_.Seed(seed); }
    double GetNow() const { return now_; }
    double GetSelectionDue() const { return selectionDue_; }
    bool SelectionTimerEnabled() const { return selectionArmed_; }
    int SelectionTimerInterval() const { return selectionInterval_; }

    // A uniform integer in [0, n) or, with Randomness off, n div 2.
    int RandomBelow(int n);
    // A uniform real in [0, 1) or, with Randomness off, 1.0.
    double RandomFraction();

    // ---- read access ----
    bool GetSelecting() const { return Selecting; }
    int GetToSelectInStage() const { return ToSelectInStage; }
    int GetSelectedInStage() const { return SelectedInStage; }
    int GetToSelectTotal() const { return ToSelectTotal; }
    int GetPickedTotal() const { return PickedTotal; }
    int GetDrumRadius() const { return DrumRadius; }
    int GetWallRadiusSq() const { return WallRadiusSq; }
    int GetRestLevel() const { return RestLevel; }
    int GetPickupDistSq() const { return PickupDistSq; }
    int GetTubeExitSq() const { return TubeExitSq; }
    TPoint GetReleasePoint() const { return ReleasePoint; }
    const TPoint *GetTubeBank() const { return TubeBank + 1; } // four corners
    const TInputTube &GetTube(int t) const { return Tubes[t]; }
    double GetTubeAccelX() const { return tubeAccelX_; }
    double GetTubeAccelY() const { return tubeAccelY_; }
    double GetExitFactor() const { return ExitFactor; }
    bool GetTubesVisible() const { return TubesVisible; }
    bool GetAllDropped() const { return AllDropped; }
    bool GetEjecting() const { return Ejecting; }
    int GetEjectBall() const { return EjectBall; }
    int GetEjectOffset() const { return EjectOffset; }
    bool GetEjectBlink() const { return EjectBlink; }
    bool GetSequencesOn() const { return SequencesOn; }
    int GetSequenceIndex() const { return SequenceIndex; }
    const TMachineBall &Ball(int n) const { return Balls[n]; }
    const TPaddleSet &GetClockwisePaddles() const { return ClockwisePaddles; }
    const TPaddleSet &GetAnticlockwisePaddles() const { return AnticlockwisePaddles; }
    // Writable state, for tests that set up a ball or a paddle.
    TMachineBall &BallRef(int n) { return Balls[n]; }
    TPaddleSet &ClockwisePaddlesRef() { return ClockwisePaddles; }
    TPaddleSet &AnticlockwisePaddlesRef() { return AnticlockwisePaddles; }

    // ---- the physics and the pick, public so that they can be driven and
    // checked one piece at a time ----
    void PhysicsStep();
    void MoveBalls();
    void FreeStep(TMachineBall &ball);
    void Bounce(TMachineBall &ball);
    void ReleaseFromPaddles();
    // An empty paddle at the bottom catches a random one of the balls within
    // reach (the lowest number without randomness).
    void PickUpWithPaddles();
    int KickRestingBalls();
    void ComputeReleaseGeometry();
    void LoadTube(int t);
    // Moves a ball down its tube; a ball that leaves marks its tube for
    // RefillEmptiedTubes.
    void TubeStep(TMachineBall &ball);
    // Loads every tube emptied since the last call, in tube order (MoveBalls
    // calls it after the ball loop).
    void RefillEmptiedTubes();
    void StartSequence(int index);
    // ownBalls: the stage takes only balls of its own set (see notOfStage_).
    void StartStage(int type, int count, TIntList *list, bool reuse, bool apart = false, bool ownBalls = false);
    // Draws the next selection interval and arms the tick (during a selection).
    void ArmSelectionTimer();
    // The ball of the stage nearest the bottom point within reach, or -1. An exact tie
    // goes to a random one of the tied balls (the lowest number without
    // randomness).
    int FindBallNearBottom() const;
    void Eject(int b);
    void AdvanceEjection();
    void StartSelection();
    // Refreshes the paddle tips from the current angles, as drawing does.
    void UpdatePaddleTips();
    // The tip of a paddle at that angle.
    TPoint TipAt(int angle);

protected:
    // The settings in force, as the physics reads them; a test's subclass
    // may switch one to drive a piece of the physics.

    bool RandomKick = false;
    bool Randomness = true;
    bool StartAtZero = false;
    std::uint16_t MinSelectionTime = 1000;
    std::uint16_t MaxSelectionTime = 5000;
    bool SelectWhenDropped = false;
    // Model milliseconds per frame (the animation interval); at least 1.
    int frameMs_ = 100;

private:
    void RecomputeRadii();
    // Stops the machine without keeping it as an intervention.
    void Halt();
    // The replayed interventions due before the next frame; false when one
    // stopped the pick.
    bool ReplayDueInterventions();
    // A ball the stage may take is still in play (in a tube or the drum).
    bool AnyBallInPlay() const;
    // The selection tick: picks the ball nearest the bottom and re-arms or
    // ends the stage.
    void SelectTick();
    void EndStage();
    void Raise(TMachineEvent::TKind kind, int ball = -1);
    static int PaddleInWindow(const TPaddleSet &set, int from, int to);

    int side_ = MinSide;
    int MaxNumbers = 49;
    double Gravity = 1.0;
    std::unique_ptr<TLotterySequenceList> Sequences;
    TPoint ReleasePoint;
    TPoint TubeBank[5]; // [1..4]
    bool TubesVisible = true;
    int ReleaseAngle = 0;
    double ReleaseCos = 1, ReleaseSin = 0;
    TInputTube Tubes[MaxTubes + 1]; // [1..10]
    // Bit t: tube t was emptied and waits to be loaded again.
    unsigned tubesEmptied_ = 0;
    double tubeAccelX_ = 0, tubeAccelY_ = 0.5;
    int TubeExitSq = 0;
    double ExitFactor = 0;
    std::uint8_t TubeExitSpeed = 35;
    int InputTubes = 5;
    std::uint16_t MachineSpeed = 9;
    TPaddleSet ClockwisePaddles, AnticlockwisePaddles;
    bool PaddleAtBottom = false;
    int PickupDistSq = 0;
    int DrumRadius = 0;
    int RestLevel = 0;
    bool isRunning_ = false;
    bool AllDropped = false;
    bool Selecting = false;
    bool SequencesOn = false;
    int SequenceIndex = 0;
    // The stage in progress takes all remaining balls because the rules ran
    // out; when it runs dry the pick ends.
    bool continuationStage_ = false;
    // Frames since a ball last left its tube or the stage began; starts the
    // selection when the balls never settle (SelectionFallback* in
    // MachineModel.cpp).
    long quietFrames_ = 0;
    // Paddle tips by whole angle for a tip distance of tipTableLength_.
    std::array<TPoint, 361> tipTable_{};
    int tipTableLength_ = -1;
    TMachineBall Balls[MaxBall + 1];
    int WallRadiusSq = 0;
    std::unique_ptr<TBallServer> BallServer;
    std::uint8_t BallRadius = 5;
    // Counters of the pick and its stages (wider than the byte counts they
    // hold, so no rule count can wrap them).
    int SelectedInStage = 0, ToSelectInStage = 6, ToSelectTotal = 0, PickedTotal = 0;
    std::unique_ptr<TIntList> Available;
    // The numbers the current stage lets into the drum (0 to MaxBall).
    std::unique_ptr<TIntList> stageAvailable_;
    // The numbers the current stage may not take: none, unless the stage
    // draws from its own balls; then every number outside its set (balls of
    // earlier stages left in the drum just roll with the others).
    std::array<bool, MaxBall + 1> notOfStage_{};
    bool Ejecting = false, EjectBlink = false;
    int EjectBall = 0, EjectOffset = 0;
    // Model time: milliseconds since the pick started.
    double now_ = 0;
    // The selection tick: armed with an interval, and when it falls due next
    // (-1 while it is not yet scheduled).
    bool selectionArmed_ = false;
    int selectionInterval_ = 0;
    double selectionDue_ = -1;
    std::vector<TMachineEvent> events_;
    TMachineSettings settings_;
    // The pick's own generator, started from the pick's seed (a tie at the
    // bottom draws from it in a const look-up), and what the pick's record
    // needs.
    mutable TRandomStream random_;
    bool seedGiven_ = false;
    std::uint64_t nextSeed_ = 0;
    std::uint64_t pickSeed_ = 0;
    TMachineSettings pickSettings_;
    int pickCount_ = 0;
    long frames_ = 0;
    std::vector<TPickIntervention> interventions_;
    // A replay's interventions and the next one due.
    bool replayGiven_ = false;
    bool replaying_ = false;
    std::vector<TPickIntervention> replay_;
    std::size_t replayNext_ = 0;
};
