// The lottery ball machine as a control: it drives the window-free model,
// raises its events, and paints it. See Machine.h.
#include "machine/Machine.h"

#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "display/DrawHelpers.h"
#include "core/text/miscio.h"
#include "images/PictureReader.h"
#include "images/PictureFiles.h"
#include "core/machine/BallServer.h"
#include "core/geometry/Sine.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TLotteryMachine::TLotteryMachine(QWidget *parent) : TRetainedCanvas(parent)
{
    InitCanvas();
}

TLotteryMachine::~TLotteryMachine()
{
    ShutDownAnimation();
    DoneCanvas();
}

void TLotteryMachine::InitCanvas()
{
    // Background pictures off until the preferences ask for them.
    BackgroundEnabled = false;
    BackgroundFiles.reset();
    BackgroundIndex = 0;
    BackgroundTicks = 0;
    BackgroundFolder = ProgramFolder();
    BackgroundInterval = 1000;

    RenderedBalls = std::make_unique<TRenderedBalls>();
    BackgroundBitmap = std::make_unique<TBitmap>();

    ResetTrigCache();

    SetAnimatedComponent(true);
    SetBounds(Left(), Top(), MinSide, MinSide);
    Reset();
    RenderedBalls->SetBallSize(2 * ToPixels(model_->GetBallRadius()));
    Randomize();
}

void TLotteryMachine::DoneCanvas()
{
    RenderedBalls.reset();
    BackgroundBitmap.reset();
    BackgroundFiles.reset();
}

// ---------------------------------------------------------------------------
// Properties

void TLotteryMachine::SetBackgroundColor(TColor value)
{
    if (Running() || value == BackgroundColor)
        return;
    BackgroundColor = value;
    plainBackgroundShown_ = false;
    RefreshBackground();
    Redraw();
}

void TLotteryMachine::SetMachineColor(TColor value)
{
    if (Running() || value == MachineColor)
        return;
    MachineColor = value;
    plainBackgroundShown_ = false;
    RefreshBackground();
    Redraw();
}

void TLotteryMachine::Change(const std::function<void(TMachineSettings &)> &change)
{
    if (Running())
        return;
    TMachineSettings s = model_->Settings();
    change(s);
    model_->Apply(s);
    RenderedBalls->SetBallSize(2 * ToPixels(model_->GetBallRadius()));
    Redraw();
}

void TLotteryMachine::SetBallRadius(std::uint8_t value)
{
    Change([value](TMachineSettings &s) { s.BallRadius = value; });
}

void TLotteryMachine::SetInputTubes(int value)
{
    Change([value](TMachineSettings &s) { s.InputTubes = value; });
}

void TLotteryMachine::SetMachineSpeed(std::uint16_t value)
{
    Change([value](TMachineSettings &s) { s.MachineSpeed = value; });
}

void TLotteryMachine::SetMaxNumbers(int value)
{
    Change([value](TMachineSettings &s) { s.MaxNumbers = value; });
}

void TLotteryMachine::SetStyle(TlotteryMachineStyle value)
{
    if (value == Style)
        return;
    Style = value;
    RenderedBalls->SetRendered(Style == LmsRendered);
    Redraw();
}

void TLotteryMachine::SetTubeExitSpeed(std::uint8_t value)
{
    Change([value](TMachineSettings &s) { s.TubeExitSpeed = value; });
}

std::uint8_t TLotteryMachine::GetDropStyle() const
{
    return model_->GetDropStyle();
}

void TLotteryMachine::SetDropStyle(std::uint8_t value)
{
    Change([value](TMachineSettings &s) { s.DropStyle = value; });
}

std::uint8_t TLotteryMachine::GetTicketColumns() const
{
    return model_->GetTicketColumns();
}

void TLotteryMachine::SetTicketColumns(std::uint8_t value)
{
    Change([value](TMachineSettings &s) { s.TicketColumns = value; });
}

void TLotteryMachine::SetGravity(double value)
{
    Change([value](TMachineSettings &s) { s.Gravity = value; });
}

void TLotteryMachine::SetSelectCount(int n)
{
    Change([n](TMachineSettings &s) { s.SelectCount = n; });
}

void TLotteryMachine::SetReleaseAngle(int value)
{
    if (!Running() && model_->SetReleaseAngle(value))
        Redraw();
}

// ---------------------------------------------------------------------------
// Set-up

void TLotteryMachine::ColourChanged()
{
    SetBackgroundColor(Color());
}

void TLotteryMachine::Resized()
{
    const int w = Width(), h = Height();
    const int s = std::max(w, h);
    const int minSide = int(std::lround(MinSide * LayoutScale()));
    if ((w == h && s >= minSide) || fittingBounds_) {
        // Square (or the bounds were refused while fitting): the drum takes
        // the largest circle that fits. The model keeps its size in drum
        // units whatever the scale; the pictures are drawn in device pixels.
        const int side = std::min(w, h);
        const int drum = LayoutScale() == 1.0 ? side : std::max(1, int(std::lround(side / LayoutScale())));
        if (drum != model_->GetSide() && !Running()) {
            TMachineSettings s = model_->Settings();
            s.Side = drum;
            model_->Apply(s);
        }
        BackgroundBitmap->SetSize(SurfacePixels(side), SurfacePixels(side));
        RenderedBalls->SetBallSize(2 * ToPixels(model_->GetBallRadius()));
        plainBackgroundShown_ = false;
        RefreshBackground();
        return;
    }
    const int side = std::max(s, minSide);
    fittingBounds_ = true;
    try {
        SetBounds(Left(), Top(), side, side);
    } catch (...) {
        fittingBounds_ = false;
        throw;
    }
    fittingBounds_ = false;
}

void TLotteryMachine::StopAndReset()
{
    StopAnimation();
    Reset();
    Redraw();
}

void TLotteryMachine::Reset()
{
    model_->Reset();
}

void TLotteryMachine::ApplySetUp(const TMachineSettings &s)
{
    StopAnimation();
    model_->Apply(s);
    SetAnimationInterval(static_cast<std::uint16_t>(model_->GetFrameMs()));
    RenderedBalls->SetBallSize(2 * ToPixels(model_->GetBallRadius()));
    Redraw();
}

void TLotteryMachine::ApplyPrefs(TLotteryPrefs &prefs)
{
    StopAnimation();
    const TMachineSettings s = model_->Settings().WithPrefs(prefs);
    model_->Apply(s); // resets the machine first
    SetAnimationInterval(static_cast<std::uint16_t>(s.FrameMs));
    DisplayNumbers = s.DisplayNumbers;
    SetPace(s.Pace);
    RenderedBalls->SetBallSize(2 * ToPixels(model_->GetBallRadius()));
    SetStyle(s.Rendered ? LmsRendered : LmsPlain);
    SetBackgroundFolder(s.BackgroundFolder);
    BackgroundInterval = s.BackgroundInterval;
    SetBackgroundEnabled(s.BackgroundImage);
    Redraw();
}

void TLotteryMachine::DragMove(TShiftState shift, TPoint point, TPoint start)
{
    (void)shift;
    (void)start;
    if (Running())
        return;
    // The drum's centre in control pixels (R at scale 1, as the model has it).
    const int R = LayoutScale() == 1.0 ? model_->GetDrumRadius() : Width() / 2;
    const int dx = point.X - R, dy = R - point.Y;
    int angle;
    if (dx == 0) {
        angle = dy < 0 ? 180 : 0;
    } else {
        const int t = RoundEven(std::atan(double(dy) / dx) * 180.0 / M_PI);
        angle = dx > 0 ? 90 - t : -90 - t;
    }
    SetReleaseAngle(angle);
    DoReleaseAngleChanged();
}

// ---------------------------------------------------------------------------
// Driving the model: the animation hooks and timer-free running

void TLotteryMachine::AnimationStarting()
{
    model_->Start();
    RaiseEvents();
}

void TLotteryMachine::AnimateFrame()
{
    // The selection ticks due in model time, then the physics step.
    // At a faster pace several frames of model time run per tick; the last
    // one is drawn. Events may stop the machine between them.
    bool stepped = true;
    for (int i = 0; i < pace_; ++i) {
        stepped = model_->Frame();
        RaiseEvents();
        if (!stepped || !Running())
            break;
    }
    if (stepped)
        DrawFrame();
}

void TLotteryMachine::SetPace(int value) { pace_ = TLotteryPrefs::ClampPace(value); }

long TLotteryMachine::RunHeadless(long maxFrames)
{
    if (Running())
        return 0;
    const long frames = model_->RunPick(maxFrames, [this](const TMachineEvent &e) { RaiseEvent(e); });
    model_->Stop();
    Redraw();
    return frames;
}

void TLotteryMachine::DrawFrame()
{
    if (TCanvas *c = AnimationCanvas())
        DrawMachine(*c);
}

void TLotteryMachine::AnimationStopped()
{
    model_->Stop();
    Redraw();
}

void TLotteryMachine::SelectNow()
{
    model_->SelectNow();
    RaiseEvents();
}

void TLotteryMachine::StepFrame(bool draw)
{
    model_->Step();
    RaiseEvents();
    if (draw)
        DrawFrame();
}

long TLotteryMachine::RunPick(long maxFrames, bool draw)
{
    if (!Running())
        SetRunning(true);
    long frames = 0;
    while (Running() && frames < maxFrames) {
        const bool stepped = model_->Frame();
        RaiseEvents();
        if (!stepped)
            break;
        if (draw)
            DrawFrame();
        ++frames;
    }
    return frames;
}

// ---------------------------------------------------------------------------
// Events

void TLotteryMachine::RaiseEvents()
{
    // Handlers may call back into the machine and queue more: taken in turns
    // until none are left.
    while (model_->HasEvents())
        for (const TMachineEvent &e : model_->TakeEvents())
            RaiseEvent(e);
}

void TLotteryMachine::RaiseEvent(const TMachineEvent &e)
{
    switch (e.Kind) {
    case TMachineEvent::BallDropped: DoBallDropped(e.Ball); break;
    case TMachineEvent::BallReactivated: DoBallReactivated(e.Ball); break;
    case TMachineEvent::AllBallsDropped: DoAllBallsDropped(); break;
    case TMachineEvent::SelectStart: DoSelectStart(); break;
    case TMachineEvent::BallEjected: DoBallEjected(); break;
    case TMachineEvent::SelectBall: DoSelectBall(e.Ball); break;
    case TMachineEvent::SelectSequence: DoSelectSequence(e.SequenceNumber, e.Sequence); break;
    case TMachineEvent::SequenceIncomplete: DoSequenceIncomplete(); break;
    case TMachineEvent::Stopped: StopAnimation(); break;
    case TMachineEvent::SelectFinish: DoSelectFinish(); break;
    }
}

void TLotteryMachine::DoBallReactivated(int ball_num)
{
    if (OnBallReactivated)
        OnBallReactivated(ball_num);
}

void TLotteryMachine::DoBallDropped(int ball_num)
{
    if (OnBallDropped)
        OnBallDropped(ball_num);
}

void TLotteryMachine::DoBallEjected()
{
    if (OnBallEjected)
        OnBallEjected();
}

void TLotteryMachine::DoAllBallsDropped()
{
    if (OnAllBallsDropped)
        OnAllBallsDropped();
}

void TLotteryMachine::DoSelectBall(int ball_num)
{
    // The model has counted the ball in GetPickedTotal already.
    if (OnSelectBall)
        OnSelectBall(ball_num);
}

void TLotteryMachine::DoSelectFinish()
{
    if (OnSelectFinish)
        OnSelectFinish();
}

void TLotteryMachine::DoSelectStart()
{
    if (OnSelectStart)
        OnSelectStart();
}

void TLotteryMachine::DoReleaseAngleChanged()
{
    if (OnReleaseAngleChanged)
        OnReleaseAngleChanged();
}

void TLotteryMachine::DoSelectSequence(std::uint8_t seq_number, TLotterySequence *seq_obj)
{
    if (OnSelectSequence)
        OnSelectSequence(seq_number, seq_obj);
}

void TLotteryMachine::DoSequenceIncomplete()
{
    if (OnSequenceIncomplete)
        OnSequenceIncomplete();
}

// ---------------------------------------------------------------------------
// Painting

void TLotteryMachine::DrawCanvas()
{
    DrawMachine(OffscreenCanvas());
}

void TLotteryMachine::DrawMachine(TCanvas &canvas)
{
    // The model is in drum units; the picture is drawn in device pixels, k
    // of them per drum unit (1 for the window's own size on a plain screen,
    // where every figure below is the model's own). The paddle tips the
    // physics uses stay in drum units.
    const int R = model_->GetDrumRadius(), r = model_->GetBallRadius();
    const double k = PixelScale();
    const bool scaled = k != 1.0;
    const int C = scaled ? RoundEven(R * k) : R; // the drum's centre
    const int rp = scaled ? ToPixels(r) : r;     // a ball's radius
    const auto px = [&](double v) { return scaled ? RoundEven(v * k) : RoundEven(v); };
    const int lineWidth = std::max(1, RoundEven(k));

    if (BackgroundEnabled && Running() && BackgroundFiles && !BackgroundFiles->empty()) {
        if (++BackgroundTicks > BackgroundInterval) {
            BackgroundTicks = 0;
            if (++BackgroundIndex >= int(BackgroundFiles->size()))
                BackgroundIndex = 0;
            RefreshBackground();
        }
    }

    canvas.CopyMode = cmSrcCopy;
    canvas.Draw(0, 0, *BackgroundBitmap);

    // Anticlockwise paddles: short white strokes at the rim.
    canvas.Pen.Color = clWhite;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = lineWidth;
    canvas.Brush.Style = bsClear;
    {
        int a = model_->GetAnticlockwisePaddles().Angle;
        for (int i = 1; i <= 3; ++i) {
            const double Co = Cosine(a), S = Sine(a);
            const TPoint rim(px(R * Co), px(R * S));
            const TPoint tip(RoundEven((R - r) * Co), RoundEven((R - r) * S));
            const TPoint tipPx = scaled ? TPoint(px((R - r) * Co), px((R - r) * S)) : tip;
            const int held = model_->GetAnticlockwisePaddles().Held[i];
            if (held >= 0 && held <= MaxBall) {
                DrawMachineBall(held, C + tipPx.X, C + tipPx.Y, BallColourIndex(held), canvas);
                canvas.Pen.Color = clWhite;
                canvas.Pen.Mode = pmCopy;
                canvas.Pen.Width = lineWidth;
                canvas.Brush.Style = bsClear;
            }
            canvas.MoveTo(C + rim.X, C + rim.Y);
            canvas.LineTo(C + tipPx.X, C + tipPx.Y);
            a = TMiscCore::AddAngle(a, 120);
        }
    }

    // Free balls, and balls still in their tubes. Balls lying still at the
    // bottom show the flash picture.
    const int restLevel = model_->GetRestLevel();
    for (int i = 0; i <= model_->GetMaxNumbers(); ++i) {
        const TMachineBall &b = model_->Ball(i);
        if (!b.Active || b.Held)
            continue;
        const bool resting = !b.InTube && b.Position.y > restLevel && b.SpeedSquared < 2;
        DrawMachineBall(i, C + px(b.Position.x), C + px(b.Position.y), resting ? 0 : BallColourIndex(i), canvas);
    }

    // Clockwise paddles: white wedges on the rim with an inverted arm.
    {
        int a = model_->GetClockwisePaddles().Angle;
        for (int i = 1; i <= 3; ++i) {
            const double Co = Cosine(a), S = Sine(a);
            const TPoint rim(px(R * Co), px(R * S));
            const TPoint tip(RoundEven((R - r) * Co), RoundEven((R - r) * S));
            const TPoint tipPx = scaled ? TPoint(px((R - r) * Co), px((R - r) * S)) : tip;
            const int a5 = a + 5;
            const TPoint rim5(px(Cosine(a5) * R), px(Sine(a5) * R));
            const int held = model_->GetClockwisePaddles().Held[i];
            if (held >= 0 && held <= MaxBall)
                DrawMachineBall(held, C + tipPx.X, C + tipPx.Y, BallColourIndex(held), canvas);
            canvas.Brush.Color = clWhite;
            canvas.Brush.Style = bsSolid;
            canvas.Pen.Color = clBlack;
            canvas.Pen.Mode = pmCopy;
            canvas.Pen.Width = 1;
            const TPoint wedge[3] = {TPoint(C + rim.X, C + rim.Y), TPoint(C + tipPx.X, C + tipPx.Y),
                                     TPoint(C + rim5.X, C + rim5.Y)};
            canvas.Polygon(wedge, 3);
            canvas.Pen.Mode = pmNot;
            canvas.Pen.Width = lineWidth;
            canvas.MoveTo(C, C);
            canvas.LineTo(C + tipPx.X, C + tipPx.Y);
            canvas.Pen.Mode = pmCopy;
            a = TMiscCore::AddAngle(a, 120);
        }
    }

    // The hub.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.Ellipse(C - rp, C - rp, C + rp, C + rp);

    if (model_->GetTubesVisible()) {
        canvas.Brush.Color = clWhite;
        canvas.Brush.Style = bsSolid;
        canvas.Pen.Color = clBlack;
        if (scaled) {
            TPoint bank[4];
            for (int i = 0; i < 4; ++i)
                bank[i] = TPoint(px(model_->GetTubeBank()[i].X), px(model_->GetTubeBank()[i].Y));
            canvas.Polygon(bank, 4);
        } else {
            canvas.Polygon(model_->GetTubeBank(), 4);
        }
    }

    const int ejectBall = model_->GetEjectBall();
    if (model_->GetEjecting() && ejectBall >= 0 && ejectBall <= MaxBall)
        DrawMachineBall(ejectBall, C + px(model_->GetEjectOffset()), scaled ? px(2 * R - r) : 2 * R - r,
                        model_->GetEjectBlink() ? 0 : BallColourIndex(ejectBall), canvas);
}

void TLotteryMachine::DrawMachineBall(int number, int x, int y, int kind, TCanvas &canvas)
{
    // (x, y) and the ball's size in the canvas's pixels.
    const int r = ToPixels(model_->GetBallRadius());
    RenderedBalls->DrawBall(number, canvas, kind, TRect(x - r, y - r, x + r, y + r));
    if (DisplayNumbers) {
        const std::string text = std::to_string(number);
        if (const int size = NumberFontSize(canvas, int(text.size())); size > 0)
            TMiscGraphics::DrawCentredText(canvas, text, x, y, clBlack, true, size);
    }
}

int TLotteryMachine::NumberFontSize(TCanvas &canvas, int digits)
{
    // The largest size at which the widest number of that many digits, with
    // its white outline, fits inside the ball's square; 0 when even the
    // smallest readable size (6 points, 8 pixels high) does not fit: the
    // balls then show no numbers.
    constexpr int Smallest = 6, Largest = 36;
    if (digits < 1 || digits > 3)
        return 0;
    int &size = numberFontSizes_[digits - 1];
    const int ballRadius = ToPixels(model_->GetBallRadius());
    if (numberFontRadius_ != ballRadius) {
        numberFontRadius_ = ballRadius;
        numberFontSizes_ = {-1, -1, -1};
    }
    if (size >= 0)
        return size;
    const int inside = 2 * ballRadius - 2; // the outline takes a pixel each side
    const int saved = canvas.Font.Size();
    const std::string widest(std::size_t(digits), '8');
    size = 0;
    for (int s = Largest; s >= Smallest; --s) {
        canvas.Font.SetSize(s);
        if (canvas.TextWidth(widest) <= inside && canvas.TextHeight(widest) <= inside + 2) {
            size = s;
            break;
        }
    }
    canvas.Font.SetSize(saved);
    return size;
}

void TLotteryMachine::PaintPlainBackground()
{
    plainBackgroundShown_ = true;
    TCanvas &c = BackgroundBitmap->Canvas();
    const int w = BackgroundBitmap->Width(), h = BackgroundBitmap->Height();
    c.CopyMode = cmSrcCopy;
    c.Pen.Color = BackgroundColor;
    c.Pen.Mode = pmCopy;
    c.Brush.Color = BackgroundColor;
    c.Brush.Style = bsSolid;
    c.Rectangle(0, 0, w, h);
    c.Brush.Color = MachineColor;
    c.Ellipse(0, 0, w, h);
}

void TLotteryMachine::RefreshBackground()
{
    if (!BackgroundEnabled || !BackgroundFiles || BackgroundFiles->empty()) {
        // The plain disc is painted again only when something changed it.
        if (!plainBackgroundShown_)
            PaintPlainBackground();
        return;
    }
    if (BackgroundIndex < 0 || BackgroundIndex >= int(BackgroundFiles->size()))
        BackgroundIndex = 0;
    const int side = BackgroundBitmap->Width();
    TImageReaderThread::Create(
        (*BackgroundFiles)[BackgroundIndex], this,
        [this](TImageReaderThread &loader) { BackgroundLoaded(loader.Image.Picture()); }, side, side);
}

void TLotteryMachine::BackgroundLoaded(const QImage &picture)
{
    ShowBackground(picture);
    // A running machine shows the new background with its next frame; an
    // idle one is redrawn now, so a picture switched on shows at once.
    if (!Running())
        Redraw();
}

void TLotteryMachine::ShowBackground(const QImage &picture)
{
    PaintPlainBackground();
    // A file that gave no picture leaves the plain disc.
    if (picture.isNull())
        return;
    plainBackgroundShown_ = false;
    const int w = BackgroundBitmap->Width(), h = BackgroundBitmap->Height();
    TBitmap source;
    source.SetImage(picture);

    // Mask: white outside the disc, black inside; OR-ing the picture over it
    // leaves the picture inside and white outside.
    TBitmap scratch(w, h);
    TCanvas &s = scratch.Canvas();
    s.Pen.Color = clWhite;
    s.Brush.Color = clWhite;
    s.Brush.Style = bsSolid;
    s.Rectangle(0, 0, w, h);
    s.Pen.Color = clBlack;
    s.Brush.Color = clBlack;
    s.Ellipse(0, 0, w, h);
    s.CopyMode = cmSrcPaint;
    s.StretchDraw(TRect(0, 0, w, h), source);

    // A white disc AND the scratch: the background colour stays outside,
    // the picture shows inside.
    TCanvas &c = BackgroundBitmap->Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.Ellipse(0, 0, w, h);
    c.CopyMode = cmSrcAnd;
    c.Draw(0, 0, scratch);
    c.CopyMode = cmSrcCopy;
    c.Pen.Color = clBlack;
    c.Brush.Style = bsClear;
    c.Ellipse(0, 0, w, h);
}

void TLotteryMachine::SetBackgroundFolder(const std::string &folder)
{
    if (folder == BackgroundFolder)
        return;
    BackgroundFolder = folder;
    if (!Running()) {
        BackgroundFiles = std::make_unique<std::vector<std::string>>(TMiscImageLib::ListJpegFiles(folder));
        if (BackgroundFiles->empty())
            BackgroundEnabled = false;
    }
}

void TLotteryMachine::SetBackgroundEnabled(bool on)
{
    BackgroundEnabled = on;
    if (on) {
        if (!BackgroundFiles)
            BackgroundFiles = std::make_unique<std::vector<std::string>>(
                TMiscImageLib::ListJpegFiles(BackgroundFolder));
        if (BackgroundFiles->empty())
            BackgroundEnabled = false;
    }
    RefreshBackground();
}
