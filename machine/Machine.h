#pragma once
// The lottery ball machine as a control: a square widget that shows the
// window-free machine (TMachineModel, core/machine/MachineModel.h) and drives
// it. The model holds the drum, balls, tubes, paddles, physics and the pick in
// drum units and model time; the widget keeps the drawing, the animation
// timer, the background pictures and the drag of the release point, and
// raises the model's events as its own after each call into the model.
//
// Coordinates: those of the model, with the drum centred at (R, R) in control
// pixels (R = side div 2) at the default scale. A larger window or a screen of
// higher pixel density draws the same model with more pixels per drum unit:
// a drum unit is a layout unit (SetLayoutScale, SetPixelDensity, PixelScale,
// ToPixels), and the model keeps its size in drum units, so the physics and
// the picks do not change with the size shown.
//
// The machine can be driven without its timers: StepFrame runs one physics
// frame and SelectNow is the selection tick; RunPick runs whole picks with the
// selection in model time, deterministically at full speed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"
#include "display/Retained.h"
#include "core/geometry/Vectors.h"
#include "core/platform/Colors.h"
#include "core/platform/Types.h"

class TIntList;
class TLotteryPrefs;
class TLotterySequence;
class TLotterySequenceList;
class TRenderedBalls;
class TImageReaderThread;

enum TlotteryMachineStyle : std::uint8_t { LmsPlain, LmsRendered };

// Events. A ball event carries the ball's number; a sequence event the index
// of the rule in the sequence list and the rule itself.
using TSelectBallEvent = std::function<void(int ball_num)>;
using TSelectSequenceEvent = std::function<void(std::uint8_t seq_number, TLotterySequence *seq_obj)>;
using TMachineNotifyEvent = std::function<void()>;

class TLotteryMachine : public TRetainedCanvas
{
    // The machine itself: declared first, the published fields below refer
    // into it.
    std::unique_ptr<TMachineModel> model_ = std::make_unique<TMachineModel>();

public:
    static constexpr int MaxBall = TMachineModel::MaxBall;   // highest ball number
    static constexpr int MaxTubes = TMachineModel::MaxTubes; // size of the tube table
    static constexpr int MinSide = TMachineModel::MinSide;   // smallest drum

    explicit TLotteryMachine(QWidget *parent = nullptr);
    ~TLotteryMachine() override;

    // ---- published properties ----
    // Running: true starts a pick, false stops the machine.
    using TRetainedCanvas::Running;
    using TRetainedCanvas::SetRunning;
    TColor GetBackgroundColor() const { return BackgroundColor; }
    void SetBackgroundColor(TColor value);
    std::uint8_t GetBallRadius() const { return model_->GetBallRadius(); }
    void SetBallRadius(std::uint8_t value);
    TColor GetMachineColor() const { return MachineColor; }
    void SetMachineColor(TColor value);
    int GetInputTubes() const { return model_->GetInputTubes(); }
    // Throws LotteryError when the tubes do not fit across the control.
    void SetInputTubes(int value);
    std::uint16_t GetMachineSpeed() const { return model_->GetMachineSpeed(); }
    void SetMachineSpeed(std::uint16_t value);
    bool GetSelecting() const { return model_->GetSelecting(); }
    int GetMaxNumbers() const { return model_->GetMaxNumbers(); }
    void SetMaxNumbers(int value);
    int GetReleaseAngle() const { return model_->GetReleaseAngle(); }
    void SetReleaseAngle(int value);
    TlotteryMachineStyle GetStyle() const { return Style; }
    void SetStyle(TlotteryMachineStyle value);
    std::uint8_t GetTubeExitSpeed() const { return model_->GetTubeExitSpeed(); }
    void SetTubeExitSpeed(std::uint8_t value);
    std::uint8_t GetDropStyle() const;
    void SetDropStyle(std::uint8_t value);
    std::uint8_t GetTicketColumns() const;
    void SetTicketColumns(std::uint8_t value);
    double GetGravity() const { return model_->GetGravity(); }
    void SetGravity(double value);

    bool DisplayNumbers = false;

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
    // Takes a machine's settings (MainWindowMachine for the main window's);
    // the bounds and the look are the caller's.
    void ApplySetUp(const TMachineSettings &s);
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

    // Paints the whole machine onto a canvas of the control's pixel size
    // (OffscreenBitmap's).
    void DrawMachine(TCanvas &canvas);
    // One ball centred at (x, y) in the canvas's pixels.
    void DrawMachineBall(int number, int x, int y, int kind, TCanvas &canvas);

    void RefreshBackground();
    void PaintPlainBackground();

    // ---- running without timers ----
    // One animation frame as the animation timer runs it: the physics step,
    // then the frame drawn onto the animation canvas. With draw false the
    // paddle tips are refreshed as drawing would, without painting.
    void StepFrame(bool draw = true);
    // The state of the selection timer.
    bool SelectionTimerEnabled() const { return model_->SelectionTimerEnabled(); }
    int SelectionTimerInterval() const { return model_->SelectionTimerInterval(); }
    // Runs a whole pick from the start: Running := true, then frames, with the
    // selection tick fired whenever its interval has passed in frame time
    // (AnimationInterval milliseconds per frame). Stops when the machine has
    // stopped itself or after maxFrames frames; returns the frames run.
    long RunPick(long maxFrames, bool draw = false);
    // Runs a whole pick headless at full speed, as the simulator does: the
    // same model, frame after frame, with the events raised as they come and
    // no timer or message loop involved; the machine is drawn once at the
    // end. Returns the frames run; a pick not over after maxFrames is stopped.
    long RunHeadless(long maxFrames);
    // Physics frames per animation tick (1, 2, 4 or 8): the machine runs
    // that many times as fast and shows every tick's last frame.
    int GetPace() const { return pace_; }
    void SetPace(int value);

    // ---- read access for the window, the tests and the simulator ----
    // The window-free machine the widget shows and drives.
    TMachineModel &Model() { return *model_; }
    const TMachineModel &Model() const { return *model_; }
    int GetToSelectInStage() const { return model_->GetToSelectInStage(); }
    int GetSelectedInStage() const { return model_->GetSelectedInStage(); }
    int GetToSelectTotal() const { return model_->GetToSelectTotal(); }
    int GetPickedTotal() const { return model_->GetPickedTotal(); }
    int GetDrumRadius() const { return model_->GetDrumRadius(); }
    int GetWallRadiusSq() const { return model_->GetWallRadiusSq(); }
    int GetRestLevel() const { return model_->GetRestLevel(); }
    int GetPickupDistSq() const { return model_->GetPickupDistSq(); }
    int GetTubeExitSq() const { return model_->GetTubeExitSq(); }
    TPoint GetReleasePoint() const { return model_->GetReleasePoint(); }
    const TPoint *GetTubeBank() const { return model_->GetTubeBank(); } // four corners
    const TInputTube &GetTube(int t) const { return model_->GetTube(t); }
    double GetTubeAccelX() const { return model_->GetTubeAccelX(); }
    double GetTubeAccelY() const { return model_->GetTubeAccelY(); }
    double GetExitFactor() const { return model_->GetExitFactor(); }
    bool GetTubesVisible() const { return model_->GetTubesVisible(); }
    bool GetAllDropped() const { return model_->GetAllDropped(); }
    bool GetEjecting() const { return model_->GetEjecting(); }
    int GetEjectBall() const { return model_->GetEjectBall(); }
    int GetEjectOffset() const { return model_->GetEjectOffset(); }
    bool GetEjectBlink() const { return model_->GetEjectBlink(); }
    bool GetSequencesOn() const { return model_->GetSequencesOn(); }
    int GetSequenceIndex() const { return model_->GetSequenceIndex(); }
    bool GetBackgroundEnabled() const { return BackgroundEnabled; }
    int GetBackgroundInterval() const { return BackgroundInterval; }
    int GetBackgroundIndex() const { return BackgroundIndex; }
    std::size_t GetBackgroundFileCount() const { return BackgroundFiles ? BackgroundFiles->size() : 0; }
    const TMachineBall &Ball(int n) const { return model_->Ball(n); }
    TMachineBall &BallRef(int n) { return model_->BallRef(n); }
    const TPaddleSet &GetClockwisePaddles() const { return model_->GetClockwisePaddles(); }
    const TPaddleSet &GetAnticlockwisePaddles() const { return model_->GetAnticlockwisePaddles(); }
    TBitmap *GetBackgroundBitmap() const { return BackgroundBitmap.get(); }

    // Raises the model's queued events, oldest first, through the Do...
    // methods (a Stopped event stops the animation).
    void RaiseEvents();
    void RaiseEvent(const TMachineEvent &e);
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
    bool FrameCoversCanvas() const override { return true; }
    void DragMove(TShiftState shift, TPoint point, TPoint start) override;
    void InitCanvas() override;
    void DoneCanvas() override;

private:
    // The model's settings with one change, applied.
    void Change(const std::function<void(TMachineSettings &)> &change);
    // Draws the frame just stepped onto the animation canvas, if any.
    void DrawFrame();

    TColor MachineColor = clBlack;
    TColor BackgroundColor = clWindow;
    std::unique_ptr<TBitmap> BackgroundBitmap;
    // BackgroundBitmap holds the plain disc in the current colours and size.
    bool plainBackgroundShown_ = false;
    bool BackgroundEnabled = false;
    std::string BackgroundFolder;
    std::unique_ptr<std::vector<std::string>> BackgroundFiles;
    int BackgroundIndex = 0;
    int BackgroundTicks = 0;
    int BackgroundInterval = 1000;
    // Set while Resized squares the bounds, so refused bounds cannot recurse.
    bool fittingBounds_ = false;
    TlotteryMachineStyle Style = LmsPlain;
    std::unique_ptr<TRenderedBalls> RenderedBalls;
    // Font sizes of 1- to 3-digit numbers on the balls, for numberFontRadius_
    // (-1: not measured yet).
    std::array<int, 3> numberFontSizes_{-1, -1, -1};
    int numberFontRadius_ = -1;
    int pace_ = 1;
};
