#pragma once
// The lottery ball machine: a square control showing a round drum in which
// numbered balls tumble under gravity and two sets of rotating paddles. Balls
// wait in a ball server, drop in through a bank of input tubes, and after a
// selection window are ejected one by one; every step is reported through the
// machine's events.
//
// Coordinates: the drum is the circle of radius R = side div 2 centred at
// (R, R) in control pixels. Ball, tube and paddle positions are kept relative
// to that centre in screen axes (x right, y down). Paddle angles are screen
// degrees (0 right, 90 down, clockwise). The release angle is measured from
// straight up, clockwise (90 is the right-hand side).
//
// The machine can be driven without its timers: StepFrame runs one animation
// frame and SelectNow is the selection tick, so a test, a benchmark or the
// simulator can run whole picks deterministically at full speed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/Retained.h"
#include "core/geometry/Vectors.h"
#include "core/platform/Colors.h"
#include "core/platform/Types.h"

class TBallServer;
class TIntList;
class TLotteryPrefs;
class TLotterySequence;
class TLotterySequenceList;
class TRenderedBalls;
class TImageReaderThread;

// The machine's own failure: carries only a message.
class LotteryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum TlotteryMachineStyle : std::uint8_t { LmsPlain, LmsRendered };

// Events. A ball event carries the ball's number; a sequence event the index
// of the rule in the sequence list and the rule itself.
using TSelectBallEvent = std::function<void(int ball_num)>;
using TSelectSequenceEvent = std::function<void(std::uint8_t seq_number, TLotterySequence *seq_obj)>;
using TMachineNotifyEvent = std::function<void()>;

struct TMachineBall
{
    std::int32_t Number = 0;     // always equal to its index
    std::uint8_t Tube = 0;       // tube (1 to 10) it last entered through
    TColor Colour = 0;           // plain colour of the ball
    std::uint8_t ColourIndex = 0; // colour group: selects the ball's image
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
    TPoint Tip[4];                     // [1..3]: tip relative to the drum centre
    std::uint16_t Angle = 30;                 // angle of paddle 1, 0 to 360
};

class TLotteryMachine : public TRetainedCanvas
{
public:
    static constexpr int MaxBall = 200;   // highest ball number
    static constexpr int MaxTubes = 10;   // size of the tube table
    static constexpr int MinSide = 150;   // smallest drum

    explicit TLotteryMachine(QWidget *parent = nullptr);
    ~TLotteryMachine() override;

    // ---- published properties ----
    // Running: true starts a pick, false stops the machine.
    using TRetainedCanvas::Running;
    using TRetainedCanvas::SetRunning;
    TColor GetBackgroundColor() const { return BackgroundColor; }
    void SetBackgroundColor(TColor value);
    std::uint8_t GetBallRadius() const { return BallRadius; }
    void SetBallRadius(std::uint8_t value);
    TColor GetMachineColor() const { return MachineColor; }
    void SetMachineColor(TColor value);
    int GetInputTubes() const { return InputTubes; }
    // Throws LotteryError when the tubes do not fit across the control.
    void SetInputTubes(int value);
    std::uint16_t GetMachineSpeed() const { return MachineSpeed; }
    void SetMachineSpeed(std::uint16_t value);
    bool GetSelecting() const { return Selecting; }
    int GetMaxNumbers() const { return MaxNumbers; }
    void SetMaxNumbers(int value);
    int GetReleaseAngle() const { return ReleaseAngle; }
    void SetReleaseAngle(int value);
    TlotteryMachineStyle GetStyle() const { return Style; }
    void SetStyle(TlotteryMachineStyle value);
    std::uint8_t GetTubeExitSpeed() const { return TubeExitSpeed; }
    void SetTubeExitSpeed(std::uint8_t value);
    std::uint8_t GetDropStyle() const;
    void SetDropStyle(std::uint8_t value);
    std::uint8_t GetTicketColumns() const;
    void SetTicketColumns(std::uint8_t value);
    double GetGravity() const { return Gravity; }
    void SetGravity(double value);

    // Plain published fields.
    bool RandomKick = false;
    bool Randomness = true;
    bool StartAtZero = false;
    bool DisplayNumbers = false;
    std::uint16_t MinSelectionTime = 1000;
    std::uint16_t MaxSelectionTime = 5000;
    bool SelectWhenDropped = false;

    // Events: raised through the Do... methods, only when assigned.
    TSelectBallEvent OnBallDropped;
    TSelectBallEvent OnBallReactivated;
    TSelectSequenceEvent OnSelectSequence;
    TSelectBallEvent OnSelectBall;
    TMachineNotifyEvent OnSelectStart;
    TMachineNotifyEvent OnSelectFinish;
    TMachineNotifyEvent OnReleaseAngleChanged;
    TMachineNotifyEvent OnSequenceIncomplete;
    TMachineNotifyEvent OnAllBallsDropped;
    TMachineNotifyEvent OnBallEjected;

    // ---- operations ----
    void ApplyPrefs(TLotteryPrefs &prefs);
    // The number of balls to pick; 0 counts as 1. Accepted only while idle
    // and below the number of balls in play.
    void SetSelectCount(int n);
    void SetBackgroundFolder(const std::string &folder);
    void SetBackgroundEnabled(bool on);
    void StopAndReset();
    void Reset();
    // Picks the next ball at once if the selection phase is on (also the
    // selection timer's tick).
    void SelectNow();
    // A uniform integer in [0, n) or, with Randomness off, n div 2.
    int RandomBelow(int n);
    // A uniform real in [0, 1) or, with Randomness off, 1.0.
    double RandomFraction();

    // Paints the whole machine onto a canvas.
    void DrawMachine(TCanvas &canvas);
    void DrawMachineBall(int number, int x, int y, int kind, TCanvas &canvas);
    void RefreshBackground();
    void PaintPlainBackground();

    // ---- running without timers ----
    // One animation frame as the animation timer runs it: the physics step,
    // then the frame drawn onto the animation canvas. With draw false the
    // paddle tips are refreshed as drawing would, without painting.
    void StepFrame(bool draw = true);
    // The state of the selection timer.
    bool SelectionTimerEnabled() const;
    int SelectionTimerInterval() const;
    // Runs a whole pick from the start: Running := true, then frames, with the
    // selection tick fired whenever its interval has passed in frame time
    // (AnimationInterval milliseconds per frame). Stops when the machine has
    // stopped itself or after maxFrames frames; returns the frames run.
    long RunPick(long maxFrames, bool draw = false);

    // ---- read access for the window, the tests and the simulator ----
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
    double GetTubeAccelX() const { return TubeAccelX; }
    double GetTubeAccelY() const { return TubeAccelY; }
    double GetExitFactor() const { return ExitFactor; }
    bool GetTubesVisible() const { return TubesVisible; }
    bool GetAllDropped() const { return AllDropped; }
    bool GetEjecting() const { return Ejecting; }
    int GetEjectBall() const { return EjectBall; }
    int GetEjectOffset() const { return EjectOffset; }
    bool GetEjectBlink() const { return EjectBlink; }
    bool GetSequencesOn() const { return SequencesOn; }
    int GetSequenceIndex() const { return SequenceIndex; }
    bool GetBackgroundEnabled() const { return BackgroundEnabled; }
    int GetBackgroundInterval() const { return BackgroundInterval; }
    int GetBackgroundIndex() const { return BackgroundIndex; }
    std::size_t GetBackgroundFileCount() const { return BackgroundFiles ? BackgroundFiles->size() : 0; }
    const TMachineBall &Ball(int n) const { return Balls[n]; }
    TMachineBall &BallRef(int n) { return Balls[n]; }
    const TPaddleSet &GetClockwisePaddles() const { return ClockwisePaddles; }
    const TPaddleSet &GetAnticlockwisePaddles() const { return AnticlockwisePaddles; }
    TPaddleSet &ClockwisePaddlesRef() { return ClockwisePaddles; }
    TPaddleSet &AnticlockwisePaddlesRef() { return AnticlockwisePaddles; }
    TBitmap *GetBackgroundBitmap() const { return BackgroundBitmap.get(); }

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
    void StartStage(int type, int count, TIntList *list, bool reuse);
    void ArmSelectionTimer();
    // The ball nearest the bottom point within reach, or -1. An exact tie
    // goes to a random one of the tied balls (the lowest number without
    // randomness).
    int FindBallNearBottom() const;
    void Eject(int b);
    void AdvanceEjection();
    void StartSelection();
    // Refreshes the paddle tips from the current angles, as drawing does.
    void UpdatePaddleTips();
    // Called on the GUI thread with a loaded background picture.
    void BackgroundLoaded(const QImage &picture);
    // Builds the drum background from a picture (the plain disc for none).
    void ShowBackground(const QImage &picture);
    // The font size of numbers of that many digits on the balls (0: none fits).
    int NumberFontSize(TCanvas &canvas, int digits);

    // Event dispatch.
    virtual void DoBallReactivated(int ball_num);
    virtual void DoBallDropped(int ball_num);
    virtual void DoBallEjected();
    virtual void DoAllBallsDropped();
    virtual void DoSelectBall(int ball_num);
    virtual void DoSelectFinish();
    virtual void DoSelectStart();
    virtual void DoReleaseAngleChanged();
    virtual void DoSelectSequence(std::uint8_t seq_number, TLotterySequence *seq_obj);
    virtual void DoSequenceIncomplete();

protected:
    void DrawCanvas() override;
    void ColourChanged() override;
    void Resized() override;
    void AnimationStarting() override;
    void AnimateFrame() override;
    void AnimationStopped() override;
    void DragMove(TShiftState shift, TPoint point, TPoint start) override;
    void InitCanvas() override;
    void DoneCanvas() override;

private:
    void RecomputeRadii();
    bool AnyBallInPlay() const;
    void EndStage();
    TPoint TipAt(int angle);
    static int PaddleInWindow(const TPaddleSet &set, int from, int to);

    TColor MachineColor = clBlack;
    TColor BackgroundColor = clWindow;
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
    unsigned TubesEmptied = 0;
    double TubeAccelX = 0, TubeAccelY = 0.5;
    int TubeExitSq = 0;
    double ExitFactor = 0;
    std::uint8_t TubeExitSpeed = 35;
    int InputTubes = 5;
    std::uint16_t MachineSpeed = 9;
    TPaddleSet ClockwisePaddles, AnticlockwisePaddles;
    bool PaddleAtBottom = false;
    int PickupDistSq = 0;
    std::unique_ptr<TBitmap> BackgroundBitmap;
    // BackgroundBitmap holds the plain disc in the current colours and size.
    bool PlainBackgroundShown = false;
    int DrumRadius = 0;
    int RestLevel = 0;
    bool BackgroundEnabled = false;
    std::string BackgroundFolder;
    std::unique_ptr<std::vector<std::string>> BackgroundFiles;
    int BackgroundIndex = 0;
    int BackgroundTicks = 0;
    int BackgroundInterval = 1000;
    bool AllDropped = false;
    bool Selecting = false;
    bool SequencesOn = false;
    int SequenceIndex = 0;
    // The stage in progress takes all remaining balls because the rules ran
    // out; when it runs dry the pick ends.
    bool ContinuationStage = false;
    // Frames since a ball last left its tube or the stage began; starts the
    // selection when the balls never settle (SelectionFallback* in
    // Machine.cpp).
    long QuietFrames = 0;
    // Paddle tips by whole angle for a tip distance of TipTableLength.
    std::array<TPoint, 361> TipTable{};
    int TipTableLength = -1;
    // Set while Resized squares the bounds, so refused bounds cannot recurse.
    bool FittingBounds = false;
    TMachineBall Balls[MaxBall + 1];
    int WallRadiusSq = 0;
    std::unique_ptr<TBallServer> BallServer;
    TlotteryMachineStyle Style = LmsPlain;
    std::uint8_t BallRadius = 5;
    // Counters of the pick and its stages (wider than the byte counts they
    // hold, so no rule count can wrap them).
    int SelectedInStage = 0, ToSelectInStage = 6, ToSelectTotal = 0, PickedTotal = 0;
    std::unique_ptr<TIntList> Available;
    // The numbers the current stage lets into the drum (0 to MaxBall).
    std::unique_ptr<TIntList> StageAvailable;
    std::unique_ptr<TRenderedBalls> RenderedBalls;
    // Font sizes of 1- to 3-digit numbers on the balls, for NumberFontRadius
    // (-1: not measured yet).
    std::array<int, 3> NumberFontSizes{-1, -1, -1};
    int NumberFontRadius = -1;
    bool Ejecting = false, EjectBlink = false;
    int EjectBall = 0, EjectOffset = 0;
    std::unique_ptr<TTimer> SelectionTimer;
};
