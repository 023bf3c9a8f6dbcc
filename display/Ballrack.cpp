#include "display/Ballrack.h"

#include "display/AccessibleViews.h"
#include "display/Ballrack_spinner.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "core/geometry/Sine.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return int(std::lrint(v));
}

// The spinner and a ball rolling in take their frames on the frame clock's
// beat (the machine's frames, while it runs). The spinner asks for the
// machine's default 89 ms, so it is drawn in the machine's own wakeups and
// paint passes and costs no wakeup of its own: a pick is spent almost
// entirely in the machine's frames. It turns 15 degrees a frame there, the
// step it always took per frame, so its frames look as they did, only
// calmer. A ball rolling in asks for about 22 ms, so every fourth of its frames shares the
// machine's. Both move by their speed times the time between their frames,
// so they look as fast whatever spacing the beat gives: the spinner 15
// degrees per 89 ms, a ball by steps of 11 ms (2 units down, then 5 to the
// left), as many a frame as the frame's time holds, so it takes the same path
// in the same time. A sort runs on its own 25 ms frames.
constexpr std::uint16_t AddingInterval = 22;
constexpr double AddingStepMs = 11;
constexpr std::uint16_t SpinnerInterval = 89;
constexpr double SpinnerDegreesPerMs = 15.0 / 89;
constexpr std::uint16_t SortingInterval = 25;
} // namespace

TBallRack::TBallRack(QWidget *Owner) : TRetainedCanvas(Owner)
{
    InstallDisplayAccessibility();
    // A click copies the numbers or picks at once: Tab reaches the rack and
    // Space or Enter clicks it.
    setFocusPolicy(Qt::StrongFocus);
    spinner_ = std::make_unique<TBallRackSpinner>(false);
    renderedBalls_ = std::make_unique<TRenderedBalls>();
    SetAnimatedComponent(true);
    ResetTrigCache();
    nSlots_ = 0;
    markerWidth_ = 9;
    markerColourOff_ = 0x808080;
    markerColourLit_ = 0x80FFFF;
    mode_ = rmNone;
    prevMode_ = rmNone;
    style_ = brPlain;
    // The spinner's corners take the rack's colour from the start, not only
    // after the colour is first changed.
    spinner_->SetBackground(Color());
    SetBounds(Left(), Top(), 200, 50);
    SetMarkerHeight(5);
    SetNSlots(6);
}

TBallRack::~TBallRack()
{
    // The owner is going away: stopping completes an add or a sort, but must
    // not call back into handlers of a window that is being destroyed.
    OnSortingFinished = nullptr;
    OnAddingFinished = nullptr;
    ShutDownAnimation();
    spinner_.reset();
    renderedBalls_.reset();
}

// ---------------------------------------------------------------------------
// Properties

void TBallRack::SetNSlots(int Value)
{
    if (AnimationRunning() || Value == nSlots_ || Value <= 0 || Value > MaxSlots)
        return;
    nSlots_ = Value;
    EmptySlots();
    LayoutSlots();
    Redraw();
}

void TBallRack::SetMarkerColourOff(TColor Value)
{
    if (Value == markerColourOff_)
        return;
    markerColourOff_ = Value;
    Redraw();
}

void TBallRack::SetMarkerColourLit(TColor Value)
{
    if (Value == markerColourLit_)
        return;
    markerColourLit_ = Value;
    Redraw();
}

void TBallRack::SetMarkerHeight(int Value)
{
    if (Value == markerHeight_)
        return;
    markerHeight_ = Value;
    LayoutSlots();
    Redraw();
}

void TBallRack::SetMarkerWidth(int Value)
{
    if (Value == markerWidth_)
        return;
    markerWidth_ = Value;
    Redraw();
}

void TBallRack::SetStyle(BallRackStyle Value)
{
    if (Value == style_)
        return;
    style_ = Value;
    renderedBalls_->SetRendered(Value == brRendered);
    Redraw();
}

void TBallRack::ApplyPrefs(const TLotteryPrefs &Prefs)
{
    SetNSlots(Prefs.PickCount);
    SetGroupSizes(PickGroupSizes(Prefs, nSlots_));
    SetStyle(Prefs.Rendered ? brRendered : brPlain);
}

void TBallRack::SetGroupSizes(const std::vector<int> &Sizes)
{
    std::array<std::uint8_t, 201> groups{};
    int slot = 1;
    int group = 0;
    for (const int size : Sizes) {
        if (slot > MaxSlots || group >= 255)
            break;
        for (int k = 0; k < size && slot <= MaxSlots; ++k)
            groups[std::size_t(slot++)] = std::uint8_t(group);
        if (size > 0)
            ++group;
    }
    const std::uint8_t last = std::uint8_t(std::max(group - 1, 0));
    for (; slot <= MaxSlots; ++slot)
        groups[std::size_t(slot)] = last;
    if (groups == groupOf_)
        return;
    groupOf_ = groups;
    if (!AnimationRunning())
        Redraw();
}

int TBallRack::GroupOf(int Slot) const
{
    return Slot >= 1 && Slot <= MaxSlots ? groupOf_[std::size_t(Slot)] : 0;
}

std::vector<int> TBallRack::GroupSizes() const
{
    std::vector<int> sizes;
    for (int i = 1; i <= nSlots_; ++i) {
        if (i == 1 || groupOf_[std::size_t(i)] != groupOf_[std::size_t(i - 1)])
            sizes.push_back(0);
        ++sizes.back();
    }
    return sizes;
}

std::vector<int> TBallRack::Numbers() const
{
    std::vector<int> numbers;
    for (int i = 1; i <= nSlots_; ++i)
        if (rackSlots_[std::size_t(i)].Number != NoBall)
            numbers.push_back(rackSlots_[std::size_t(i)].Number);
    return numbers;
}

// ---------------------------------------------------------------------------
// Slots

void TBallRack::EmptySlots()
{
    for (int i = 1; i <= nSlots_; ++i)
        rackSlots_[std::size_t(i)].Number = NoBall;
}

void TBallRack::ClearRack()
{
    EmptySlots();
    Redraw();
}

int TBallRack::GetSlotNumber(int Slot) const
{
    if (Slot < 1 || Slot > nSlots_)
        return NoBall;
    return rackSlots_[std::size_t(Slot)].Number;
}

int TBallRack::MinIndexFrom(int B) const
{
    // A ball is sorted among the balls of its own group only.
    int best = B;
    for (int i = B + 1; i <= nSlots_; ++i)
        if (groupOf_[std::size_t(i)] == groupOf_[std::size_t(B)] &&
            rackSlots_[std::size_t(i)].Number < rackSlots_[std::size_t(best)].Number)
            best = i;
    return best;
}

void TBallRack::ExchangeSlots(int A, int B)
{
    std::swap(rackSlots_[std::size_t(A)].Number, rackSlots_[std::size_t(B)].Number);
}

void TBallRack::SortNow()
{
    for (int i = 1; i <= nSlots_; ++i) {
        const int m = MinIndexFrom(i);
        if (m != i)
            ExchangeSlots(i, m);
    }
}

// ---------------------------------------------------------------------------
// Layout and drawing

void TBallRack::Resized()
{
    // At least 200 x 50 layout units.
    const int minWidth = int(std::lround(200 * LayoutScale()));
    const int minHeight = int(std::lround(50 * LayoutScale()));
    if (Width() < minWidth || Height() < minHeight)
        SetBounds(Left(), Top(), minWidth, minHeight);
    else
        LayoutSlots();
}

void TBallRack::LayoutSlots()
{
    // The control's size in layout units is a whole number: the window lays
    // it out as its designed size times the scale.
    layoutWidth_ = std::max(1, int(std::lround(Width() / LayoutScale())));
    layoutHeight_ = std::max(1, int(std::lround(Height() / LayoutScale())));
    slotWidth_ = layoutWidth_ / double(nSlots_ + 1);
    const int slot = RoundEven(slotWidth_);
    // A marker as high as the rack would leave no room for a ball; keep at
    // least one pixel so the images and the spinner stay valid.
    ballSize_ = std::max(1, std::min(slot, layoutHeight_ - markerHeight_ - 2));
    ballPixels_ = std::max(1, ToPixels(ballSize_));
    spinner_->SetSize(ballPixels_);
    renderedBalls_->SetBallSize(ballPixels_);
    const int offset = (slot - ballSize_) / 2;
    ballTop_ = (layoutHeight_ + markerHeight_ - ballSize_) / 2;
    double x = 0;
    for (int i = 1; i <= nSlots_; ++i) {
        rackSlots_[std::size_t(i)].X = RoundEven(x) + offset;
        rackSlots_[std::size_t(i)].Y = ballTop_;
        x += slotWidth_;
    }
}

void TBallRack::DrawCanvas()
{
    DrawRack();
}

void TBallRack::ColourChanged()
{
    if (spinner_)
        spinner_->SetBackground(Color());
}

void TBallRack::DrawRack()
{
    if (!renderedBalls_)
        return;
    NotifyValueChanged(this);
    TCanvas &c = OffscreenCanvas();
    const int slot = RoundEven(slotWidth_);
    const int half = slot / 2;
    const int markerLeft = (slot - markerWidth_) / 2;
    const int apexY = ToPixels(markerHeight_);
    double x = 0;
    for (int i = 1; i <= nSlots_; ++i) {
        const RackBall &b = rackSlots_[std::size_t(i)];
        const int leftX = ToPixels(markerLeft + RoundEven(x));
        const int rightX = leftX + ToPixels(markerWidth_);
        const int apexX = ToPixels(RoundEven(x) + half);
        c.Brush.Color = b.Number != NoBall ? markerColourLit_ : markerColourOff_;
        c.Brush.Style = bsSolid;
        c.Pen.Color = clBlack;
        c.Pen.Width = UnitPixels();
        c.Polygon({TPoint(leftX, 0), TPoint(rightX, 0), TPoint(apexX, apexY), TPoint(leftX, 0)});
        if (b.Number != NoBall)
            DrawRackBall(c, b.Number, b.X, b.Y);
        x += slotWidth_;
    }
    DrawGroupLines(c);
}

void TBallRack::DrawGroupLines(TCanvas &Canvas)
{
    for (int i = 2; i <= nSlots_; ++i) {
        if (groupOf_[std::size_t(i)] == groupOf_[std::size_t(i - 1)])
            continue;
        const int x = ToPixels(RoundEven((i - 1) * slotWidth_));
        const int line = UnitPixels();
        Canvas.Brush.Color = clNavy;
        Canvas.Brush.Style = bsSolid;
        Canvas.FillRect(TRect(x - line, ToPixels(markerHeight_ + 1), x + line, OffscreenBitmap().Height() - line));
    }
}

void TBallRack::DrawRackBall(TCanvas &Canvas, int Number, int X, int Y)
{
    // An empty slot travelling in a sort has no ball to show.
    if (Number == NoBall)
        return;
    const int left = ToPixels(X), top = ToPixels(Y);
    renderedBalls_->DrawBall(Number, Canvas, BallColourIndex(Number),
                             TRect(left, top, left + ballPixels_, top + ballPixels_));
    const std::string text = std::to_string(Number);
    const int tx = left + (ballPixels_ - Canvas.TextWidth(text)) / 2;
    const int ty = top + (ballPixels_ - Canvas.TextHeight(text)) / 2;
    Canvas.Brush.Style = bsClear;
    const TColor fontColour = Canvas.Font.Color();
    if (style_ == brRendered) {
        const int d = UnitPixels();
        Canvas.Font.SetColor(clWhite);
        Canvas.TextOut(tx - d, ty - d, text);
        Canvas.Font.SetColor(0x808080);
        Canvas.TextOut(tx + d, ty + d, text);
    }
    Canvas.Font.SetColor(clBlack);
    Canvas.TextOut(tx, ty, text);
    Canvas.Font.SetColor(fontColour);
    Canvas.Brush.Style = bsSolid;
}

void TBallRack::keyPressEvent(QKeyEvent *Event)
{
    const int key = Event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !Event->isAutoRepeat()) {
        if (OnClick)
            OnClick();
        return;
    }
    TRetainedCanvas::keyPressEvent(Event);
}

void TBallRack::focusInEvent(QFocusEvent *Event)
{
    // The frame shows where the keyboard is.
    SetBorderColour(clHighlight);
    TRetainedCanvas::focusInEvent(Event);
}

void TBallRack::focusOutEvent(QFocusEvent *Event)
{
    SetBorderColour(clBlack);
    TRetainedCanvas::focusOutEvent(Event);
}

// ---------------------------------------------------------------------------
// Modes and animation

void TBallRack::SetMode(RackMode Value)
{
    if (Value == mode_)
        return;
    prevMode_ = mode_;
    mode_ = Value;
    spinnerArea_ = TRect(0, 0, 0, 0);
    spinnerDrawn_ = false;
    switch (Value) {
    case rmNone:
        StopAnimation();
        break;
    case rmSelecting:
        SetFollowsBeat(true);
        SetAnimationInterval(SpinnerInterval);
        StartAnimation();
        break;
    case rmAdding:
        SetFollowsBeat(true);
        SetAnimationInterval(AddingInterval);
        StartAnimation();
        break;
    case rmSorting:
        SetFollowsBeat(false);
        SetAnimationInterval(SortingInterval);
        sortPos_ = NoBall;
        StartAnimation();
        break;
    }
}

void TBallRack::AddBall(int Number)
{
    if (Number < 0 || Number > 200)
        return;
    // Every slot already holds a ball (counting the one still rolling in):
    // there is nowhere to put another, so the call is ignored.
    int free = 0;
    for (int i = 1; i <= nSlots_; ++i)
        if (rackSlots_[std::size_t(i)].Number == NoBall && !(mode_ == rmAdding && i == addSlot_))
            ++free;
    if (free == 0)
        return;

    if (mode_ == rmAdding) {
        rackSlots_[addSlot_].Number = addingBall_.Number;
        Redraw();
    }
    addingBall_.Number = std::uint8_t(Number);
    addSlot_ = 0;
    for (int i = 1; i <= nSlots_; ++i)
        if (rackSlots_[std::size_t(i)].Number == NoBall) {
            addSlot_ = std::uint8_t(i);
            break;
        }
    // The start position is set before the mode: starting the animation lets
    // pending events run, and a frame may come before this call returns.
    addingBall_.X = layoutWidth_ - ballSize_;
    addingBall_.Y = 0;
    addingSteps_ = 0;
    SetMode(rmAdding);
}

void TBallRack::PutBall(int Number)
{
    if (Number < 0 || Number > 200 || mode_ == rmAdding)
        return;
    for (int i = 1; i <= nSlots_; ++i)
        if (rackSlots_[std::size_t(i)].Number == NoBall) {
            rackSlots_[std::size_t(i)].Number = std::uint8_t(Number);
            Redraw();
            return;
        }
}

void TBallRack::AnimateFrame()
{
    switch (mode_) {
    case rmSelecting:
        SpinnerFrame();
        break;
    case rmAdding:
        AddingFrame();
        break;
    case rmSorting:
        SortingFrame();
        break;
    case rmNone:
        break;
    }
}

void TBallRack::SpinnerFrame()
{
    const int slot = RoundEven(slotWidth_);
    const int sx = (layoutWidth_ - slot - 2) + (slot - ballSize_) / 2;
    const int sy = (layoutHeight_ - markerHeight_ - ballSize_) / 2 + markerHeight_;
    spinner_->Draw(OffscreenCanvas(), ToPixels(sx), ToPixels(sy), SpinnerDegreesPerMs * FrameInterval());
    // The still picture takes the spinner with it; it shows in the next
    // frame, the first one that differs from the last only there.
    if (spinnerDrawn_)
        spinnerArea_ = ControlBounds(sx - 1, sy - 1, ballSize_ + 2, ballSize_ + 2);
    spinnerDrawn_ = true;
}

TRect TBallRack::ControlBounds(int X, int Y, int W, int H) const
{
    const double f = LayoutScale();
    return TRect(int(std::floor(X * f)), int(std::floor(Y * f)), int(std::ceil((X + W) * f)),
                 int(std::ceil((Y + H) * f)));
}

TRect TBallRack::FrameArea() const
{
    // While selecting only the spinner turns; the first frame after a mode
    // change is shown whole.
    return mode_ == rmSelecting && !spinnerArea_.IsEmpty() ? spinnerArea_ : ClientRect();
}

void TBallRack::AddingFrame()
{
    // The steps this frame's time holds; what is left over counts towards
    // the next frame.
    addingSteps_ += FrameInterval() / AddingStepMs;
    while (addingSteps_ >= 1 - 1e-9 && mode_ == rmAdding) {
        addingSteps_ -= 1;
        AddingStep();
    }
    if (mode_ == rmAdding) {
        if (TCanvas *c = AnimationCanvas())
            DrawRackBall(*c, addingBall_.Number, addingBall_.X, addingBall_.Y);
    } else if (OnAddingFinished) {
        OnAddingFinished(this);
    }
}

void TBallRack::AddingStep()
{
    if (addingBall_.Y < ballTop_) {
        addingBall_.Y += 2;
    } else if (rackSlots_[addSlot_].X < addingBall_.X) {
        addingBall_.X -= 5;
    } else {
        rackSlots_[addSlot_].Number = addingBall_.Number;
        Redraw();
        // The frame being drawn was copied from the still picture before the
        // ball landed: it takes the new picture, or the ball would vanish
        // from the window for a frame.
        if (TCanvas *c = AnimationCanvas()) {
            const TCopyMode mode = c->CopyMode;
            c->CopyMode = cmSrcCopy;
            c->Draw(0, 0, OffscreenBitmap());
            c->CopyMode = mode;
        }
        SetMode(addSlot_ == nSlots_ ? rmNone : rmSelecting);
    }
}

void TBallRack::SortingFrame()
{
    DrawRack();
    if (sortPos_ == NoBall) {
        FindNextSwap();
    } else if (swapA_.X >= rackSlots_[swapA_.Dest].X && swapB_.X <= rackSlots_[swapB_.Dest].X) {
        ExchangeSlots(swapA_.Dest, swapB_.Dest);
        Redraw();
        FindNextSwap();
    } else {
        if (swapA_.X < rackSlots_[swapA_.Dest].X)
            swapA_.X += 5;
        if (swapB_.X > rackSlots_[swapB_.Dest].X)
            swapB_.X -= 5;
        if (TCanvas *c = AnimationCanvas()) {
            DrawRackBall(*c, swapA_.Number, swapA_.X, swapA_.Y);
            DrawRackBall(*c, swapB_.Number, swapB_.X, swapB_.Y);
        }
    }
    if (sortPos_ == NoBall)
        SetMode(rmNone);
}

void TBallRack::FindNextSwap()
{
    sortPos_ = NoBall;
    for (int b = 1; b <= nSlots_; ++b) {
        const int m = MinIndexFrom(b);
        if (m != b) {
            const RackBall &sb = rackSlots_[std::size_t(b)];
            const RackBall &sm = rackSlots_[std::size_t(m)];
            swapA_ = {std::uint8_t(m), sb.Number, sb.X, sb.Y};
            swapB_ = {std::uint8_t(b), sm.Number, sm.X, sm.Y};
            sortPos_ = std::uint8_t(b);
            return;
        }
    }
}

void TBallRack::AnimationStopped()
{
    const RackMode prev = prevMode_;
    prevMode_ = rmNone;
    if (prev == rmAdding) {
        if (addSlot_ >= 1 && addSlot_ <= nSlots_)
            rackSlots_[addSlot_].Number = addingBall_.Number;
    } else if (prev == rmSorting) {
        SortNow();
        if (OnSortingFinished)
            OnSortingFinished(this);
    }
    // Show the completed picture at once: the frames drew the moving ball or
    // the spinner only on the frame buffer or over the old picture.
    Redraw();
}
