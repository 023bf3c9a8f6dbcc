#include "display/Ballrack.h"

#include "display/Ballrack_spinner.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "core/geometry/Sine.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return int(std::lrint(v));
}

// Frame intervals in milliseconds. A ball rolling in moves a few pixels a
// frame and needs the fast rate to look smooth; the spinner is decoration
// that turns for the whole of a pick, and at the fast rate its frames alone
// kept the program busier than everything else put together.
constexpr std::uint16_t AddingInterval = 11;
constexpr std::uint16_t SpinnerInterval = 40;
} // namespace

TBallRack::TBallRack(QWidget *Owner) : TRetainedCanvas(Owner)
{
    FSpinner = std::make_unique<TBallRackSpinner>(false);
    FRenderedBalls = std::make_unique<TRenderedBalls>();
    SetAnimatedComponent(true);
    ResetTrigCache();
    FNSlots = 0;
    FMarkerWidth = 9;
    FMarkerColourOff = 0x808080;
    FMarkerColourLit = 0x80FFFF;
    FMode = rmNone;
    FPrevMode = rmNone;
    FStyle = brPlain;
    // The spinner's corners take the rack's colour from the start, not only
    // after the colour is first changed.
    FSpinner->SetBackground(Color());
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
    FSpinner.reset();
    FRenderedBalls.reset();
}

// ---------------------------------------------------------------------------
// Properties

void TBallRack::SetNSlots(int Value)
{
    if (AnimationRunning() || Value == FNSlots || Value <= 0 || Value > MaxSlots)
        return;
    FNSlots = Value;
    EmptySlots();
    LayoutSlots();
    Redraw();
}

void TBallRack::SetMarkerColourOff(TColor Value)
{
    if (Value == FMarkerColourOff)
        return;
    FMarkerColourOff = Value;
    Redraw();
}

void TBallRack::SetMarkerColourLit(TColor Value)
{
    if (Value == FMarkerColourLit)
        return;
    FMarkerColourLit = Value;
    Redraw();
}

void TBallRack::SetMarkerHeight(int Value)
{
    if (Value == FMarkerHeight)
        return;
    FMarkerHeight = Value;
    LayoutSlots();
    Redraw();
}

void TBallRack::SetMarkerWidth(int Value)
{
    if (Value == FMarkerWidth)
        return;
    FMarkerWidth = Value;
    Redraw();
}

void TBallRack::SetStyle(BallRackStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    FRenderedBalls->SetRendered(Value == brRendered);
    Redraw();
}

void TBallRack::ApplyPrefs(const TLotteryPrefs &Prefs)
{
    SetNSlots(Prefs.PickCount);
    SetGroupSizes(PickGroupSizes(Prefs, FNSlots));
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
    if (groups == FGroupOf)
        return;
    FGroupOf = groups;
    if (!AnimationRunning())
        Redraw();
}

int TBallRack::GroupOf(int Slot) const
{
    return Slot >= 1 && Slot <= MaxSlots ? FGroupOf[std::size_t(Slot)] : 0;
}

std::vector<int> TBallRack::GroupSizes() const
{
    std::vector<int> sizes;
    for (int i = 1; i <= FNSlots; ++i) {
        if (i == 1 || FGroupOf[std::size_t(i)] != FGroupOf[std::size_t(i - 1)])
            sizes.push_back(0);
        ++sizes.back();
    }
    return sizes;
}

std::vector<int> TBallRack::Numbers() const
{
    std::vector<int> numbers;
    for (int i = 1; i <= FNSlots; ++i)
        if (FRackSlots[std::size_t(i)].Number != NoBall)
            numbers.push_back(FRackSlots[std::size_t(i)].Number);
    return numbers;
}

// ---------------------------------------------------------------------------
// Slots

void TBallRack::EmptySlots()
{
    for (int i = 1; i <= FNSlots; ++i)
        FRackSlots[std::size_t(i)].Number = NoBall;
}

void TBallRack::ClearRack()
{
    EmptySlots();
    Redraw();
}

int TBallRack::GetSlotNumber(int Slot) const
{
    if (Slot < 1 || Slot > FNSlots)
        return NoBall;
    return FRackSlots[std::size_t(Slot)].Number;
}

int TBallRack::MinIndexFrom(int B) const
{
    // A ball is sorted among the balls of its own group only.
    int best = B;
    for (int i = B + 1; i <= FNSlots; ++i)
        if (FGroupOf[std::size_t(i)] == FGroupOf[std::size_t(B)] &&
            FRackSlots[std::size_t(i)].Number < FRackSlots[std::size_t(best)].Number)
            best = i;
    return best;
}

void TBallRack::ExchangeSlots(int A, int B)
{
    std::swap(FRackSlots[std::size_t(A)].Number, FRackSlots[std::size_t(B)].Number);
}

void TBallRack::SortNow()
{
    for (int i = 1; i <= FNSlots; ++i) {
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
    FLayoutWidth = std::max(1, int(std::lround(Width() / LayoutScale())));
    FLayoutHeight = std::max(1, int(std::lround(Height() / LayoutScale())));
    FSlotWidth = FLayoutWidth / double(FNSlots + 1);
    const int slot = RoundEven(FSlotWidth);
    // A marker as high as the rack would leave no room for a ball; keep at
    // least one pixel so the images and the spinner stay valid.
    FBallSize = std::max(1, std::min(slot, FLayoutHeight - FMarkerHeight - 2));
    FBallPixels = std::max(1, ToPixels(FBallSize));
    FSpinner->SetSize(FBallPixels);
    FRenderedBalls->SetBallSize(FBallPixels);
    const int offset = (slot - FBallSize) / 2;
    FBallTop = (FLayoutHeight + FMarkerHeight - FBallSize) / 2;
    double x = 0;
    for (int i = 1; i <= FNSlots; ++i) {
        FRackSlots[std::size_t(i)].X = RoundEven(x) + offset;
        FRackSlots[std::size_t(i)].Y = FBallTop;
        x += FSlotWidth;
    }
}

void TBallRack::DrawCanvas()
{
    DrawRack();
}

void TBallRack::ColourChanged()
{
    if (FSpinner)
        FSpinner->SetBackground(Color());
}

void TBallRack::DrawRack()
{
    if (!FRenderedBalls)
        return;
    TCanvas &c = OffscreenCanvas();
    const int slot = RoundEven(FSlotWidth);
    const int half = slot / 2;
    const int markerLeft = (slot - FMarkerWidth) / 2;
    const int apexY = ToPixels(FMarkerHeight);
    double x = 0;
    for (int i = 1; i <= FNSlots; ++i) {
        const RackBall &b = FRackSlots[std::size_t(i)];
        const int leftX = ToPixels(markerLeft + RoundEven(x));
        const int rightX = leftX + ToPixels(FMarkerWidth);
        const int apexX = ToPixels(RoundEven(x) + half);
        c.Brush.Color = b.Number != NoBall ? FMarkerColourLit : FMarkerColourOff;
        c.Brush.Style = bsSolid;
        c.Pen.Color = clBlack;
        c.Pen.Width = UnitPixels();
        c.Polygon({TPoint(leftX, 0), TPoint(rightX, 0), TPoint(apexX, apexY), TPoint(leftX, 0)});
        if (b.Number != NoBall)
            DrawRackBall(c, b.Number, b.X, b.Y);
        x += FSlotWidth;
    }
    DrawGroupLines(c);
}

void TBallRack::DrawGroupLines(TCanvas &Canvas)
{
    for (int i = 2; i <= FNSlots; ++i) {
        if (FGroupOf[std::size_t(i)] == FGroupOf[std::size_t(i - 1)])
            continue;
        const int x = ToPixels(RoundEven((i - 1) * FSlotWidth));
        const int line = UnitPixels();
        Canvas.Brush.Color = clNavy;
        Canvas.Brush.Style = bsSolid;
        Canvas.FillRect(TRect(x - line, ToPixels(FMarkerHeight + 1), x + line, OffscreenBitmap().Height() - line));
    }
}

void TBallRack::DrawRackBall(TCanvas &Canvas, int Number, int X, int Y)
{
    // An empty slot travelling in a sort has no ball to show.
    if (Number == NoBall)
        return;
    const int left = ToPixels(X), top = ToPixels(Y);
    FRenderedBalls->DrawBall(Number, Canvas, BallColourIndex(Number),
                             TRect(left, top, left + FBallPixels, top + FBallPixels));
    const std::string text = std::to_string(Number);
    const int tx = left + (FBallPixels - Canvas.TextWidth(text)) / 2;
    const int ty = top + (FBallPixels - Canvas.TextHeight(text)) / 2;
    Canvas.Brush.Style = bsClear;
    const TColor fontColour = Canvas.Font.Color();
    if (FStyle == brRendered) {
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

// ---------------------------------------------------------------------------
// Modes and animation

void TBallRack::SetMode(RackMode Value)
{
    if (Value == FMode)
        return;
    FPrevMode = FMode;
    FMode = Value;
    FSpinnerArea = TRect(0, 0, 0, 0);
    FSpinnerDrawn = false;
    switch (Value) {
    case rmNone:
        StopAnimation();
        break;
    case rmSelecting:
        SetAnimationInterval(SpinnerInterval);
        StartAnimation();
        break;
    case rmAdding:
        SetAnimationInterval(AddingInterval);
        StartAnimation();
        break;
    case rmSorting:
        SetAnimationInterval(25);
        FSortPos = NoBall;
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
    for (int i = 1; i <= FNSlots; ++i)
        if (FRackSlots[std::size_t(i)].Number == NoBall && !(FMode == rmAdding && i == FAddSlot))
            ++free;
    if (free == 0)
        return;

    if (FMode == rmAdding) {
        FRackSlots[FAddSlot].Number = FAddingBall.Number;
        Redraw();
    }
    FAddingBall.Number = std::uint8_t(Number);
    FAddSlot = 0;
    for (int i = 1; i <= FNSlots; ++i)
        if (FRackSlots[std::size_t(i)].Number == NoBall) {
            FAddSlot = std::uint8_t(i);
            break;
        }
    // The start position is set before the mode: starting the animation lets
    // pending events run, and a frame may come before this call returns.
    FAddingBall.X = FLayoutWidth - FBallSize;
    FAddingBall.Y = 0;
    SetMode(rmAdding);
}

void TBallRack::PutBall(int Number)
{
    if (Number < 0 || Number > 200 || FMode == rmAdding)
        return;
    for (int i = 1; i <= FNSlots; ++i)
        if (FRackSlots[std::size_t(i)].Number == NoBall) {
            FRackSlots[std::size_t(i)].Number = std::uint8_t(Number);
            Redraw();
            return;
        }
}

void TBallRack::AnimateFrame()
{
    switch (FMode) {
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
    const int slot = RoundEven(FSlotWidth);
    const int sx = (FLayoutWidth - slot - 2) + (slot - FBallSize) / 2;
    const int sy = (FLayoutHeight - FMarkerHeight - FBallSize) / 2 + FMarkerHeight;
    FSpinner->Draw(OffscreenCanvas(), ToPixels(sx), ToPixels(sy));
    // The still picture takes the spinner with it; it shows in the next
    // frame, the first one that differs from the last only there.
    if (FSpinnerDrawn)
        FSpinnerArea = ControlBounds(sx - 1, sy - 1, FBallSize + 2, FBallSize + 2);
    FSpinnerDrawn = true;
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
    return FMode == rmSelecting && !FSpinnerArea.IsEmpty() ? FSpinnerArea : ClientRect();
}

void TBallRack::AddingFrame()
{
    if (FAddingBall.Y < FBallTop) {
        FAddingBall.Y += 2;
    } else if (FRackSlots[FAddSlot].X < FAddingBall.X) {
        FAddingBall.X -= 5;
    } else {
        FRackSlots[FAddSlot].Number = FAddingBall.Number;
        Redraw();
        SetMode(FAddSlot == FNSlots ? rmNone : rmSelecting);
    }
    if (FMode == rmAdding) {
        if (TCanvas *c = AnimationCanvas())
            DrawRackBall(*c, FAddingBall.Number, FAddingBall.X, FAddingBall.Y);
    } else if (OnAddingFinished) {
        OnAddingFinished(this);
    }
}

void TBallRack::SortingFrame()
{
    DrawRack();
    if (FSortPos == NoBall) {
        FindNextSwap();
    } else if (FSwapA.X >= FRackSlots[FSwapA.Dest].X && FSwapB.X <= FRackSlots[FSwapB.Dest].X) {
        ExchangeSlots(FSwapA.Dest, FSwapB.Dest);
        Redraw();
        FindNextSwap();
    } else {
        if (FSwapA.X < FRackSlots[FSwapA.Dest].X)
            FSwapA.X += 5;
        if (FSwapB.X > FRackSlots[FSwapB.Dest].X)
            FSwapB.X -= 5;
        if (TCanvas *c = AnimationCanvas()) {
            DrawRackBall(*c, FSwapA.Number, FSwapA.X, FSwapA.Y);
            DrawRackBall(*c, FSwapB.Number, FSwapB.X, FSwapB.Y);
        }
    }
    if (FSortPos == NoBall)
        SetMode(rmNone);
}

void TBallRack::FindNextSwap()
{
    FSortPos = NoBall;
    for (int b = 1; b <= FNSlots; ++b) {
        const int m = MinIndexFrom(b);
        if (m != b) {
            const RackBall &sb = FRackSlots[std::size_t(b)];
            const RackBall &sm = FRackSlots[std::size_t(m)];
            FSwapA = {std::uint8_t(m), sb.Number, sb.X, sb.Y};
            FSwapB = {std::uint8_t(b), sm.Number, sm.X, sm.Y};
            FSortPos = std::uint8_t(b);
            return;
        }
    }
}

void TBallRack::AnimationStopped()
{
    const RackMode prev = FPrevMode;
    FPrevMode = rmNone;
    if (prev == rmAdding) {
        if (FAddSlot >= 1 && FAddSlot <= FNSlots)
            FRackSlots[FAddSlot].Number = FAddingBall.Number;
    } else if (prev == rmSorting) {
        SortNow();
        if (OnSortingFinished)
            OnSortingFinished(this);
    }
    // Show the completed picture at once: the frames drew the moving ball or
    // the spinner only on the frame buffer or over the old picture.
    Redraw();
}
