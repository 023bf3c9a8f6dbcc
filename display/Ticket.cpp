#include "display/Ticket.h"

#include "display/AccessibleViews.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr TColor BonusHighlightPen = 0xFF0000;
constexpr TColor DisabledGrey = 0x808080;
constexpr TColor Silver = 0xC0C0C0;
// The cell size a new ticket starts from.
constexpr int DefaultMinCell = 20;

// Restores a flag of the ticket when the scope ends, also on an exception.
template <typename F>
struct TOnExit {
    F f;
    ~TOnExit() { f(); }
};
template <typename F>
TOnExit(F) -> TOnExit<F>;

// The preferences' flag of a number in a list by number (missing: off).
bool InList(const TIntList &List, int Number)
{
    if (Number < 0 || Number > 65535 || List.Get(Number) == nullptr)
        return false;
    return const_cast<TIntList &>(List).GetValue(Number) != 0;
}

// Clamps a count read from the preferences into a byte without wrapping.
std::uint8_t ClampByte(int v, int hi = 255)
{
    return std::uint8_t(std::clamp(v, 0, hi));
}

} // namespace

TLotteryTicket::TLotteryTicket(QWidget *Owner) : TRetainedCanvas(Owner)
{
    InstallDisplayAccessibility();
    InitCanvas();
}

TLotteryTicket::~TLotteryTicket()
{
    ShutDownAnimation();
    DoneCanvas();
}

void TLotteryTicket::InitCanvas()
{
    // Several of the steps below redraw; the ticket is drawn once at the end.
    SetDrawEnabled(false);
    renderedBalls_ = std::make_unique<TRenderedBalls>();
    singleCell_ = false;
    autoResize_ = false;
    textEnabled_ = true;
    showText_ = true;
    camelotCellspacing_ = 3;
    minCellWidth_ = DefaultMinCell;
    minCellHeight_ = DefaultMinCell;
    bonusOverlapsNumbers_ = false;
    camelotLineThickness_ = 2;
    camelotLineColor_ = clRed;
    style_ = LtsColouredBalls;
    hideStyle_ = LthsHide;
    markOnClick_ = true;
    enableBonus_ = true;
    bonusColour_ = clBlue;
    bonusTextColour_ = clWhite;
    SetBorderVisible(false);
    columns_ = 5;
    CalcRows();
    // The starting cell size, not the one fitted to the text meanwhile.
    SetBounds(Left(), Top(), DefaultMinCell * columns_, DefaultMinCell * rows_);
    SetEnableAnimation(false);
    SetAnimationInterval(500);
    SetAnimatedComponent(true);
    SetDrawEnabled(true);
}

void TLotteryTicket::DoneCanvas()
{
    renderedBalls_.reset();
}

// ---------------------------------------------------------------------------
// Marks

void TLotteryTicket::ShowMarks(TTicketMarks *Marks)
{
    TTicketMarks *shown = Marks ? Marks : &ownMarks_;
    shown->Assign(*marks_);
    marks_ = shown;
    CalcRows();
    Redraw();
}

bool TLotteryTicket::IsHighlighted(int Number) const { return marks_->IsHighlighted(Number); }

bool TLotteryTicket::IsBonus(int Number) const { return marks_->IsBonus(Number); }

bool TLotteryTicket::IsAvailable(int Number) const { return marks_->IsAvailable(Number); }

void TLotteryTicket::SetHighlighted(int Number, bool On)
{
    if (marks_->SetHighlighted(Number, On))
        RedrawNumber(Number);
}

void TLotteryTicket::SetBonus(int Number, bool On)
{
    if (marks_->SetBonus(Number, On))
        RedrawNumber(Number);
}

void TLotteryTicket::SetAvailable(int Number, bool On)
{
    if (marks_->SetAvailable(Number, On))
        RedrawNumber(Number);
}

TIntList *TLotteryTicket::GetHighlightedList() const
{
    auto *list = new TIntList();
    list->Quiet = false;
    int index = 0;
    for (int n : marks_->HighlightedNumbers())
        list->SetValue(index++, n);
    return list;
}

void TLotteryTicket::ClearMarks()
{
    if (AnimationRunning())
        StopAnimation();
    marks_->ClearMarks();
    Redraw();
}

void TLotteryTicket::ResetTicket()
{
    marks_->MakeAllAvailable();
    ClearMarks();
    Redraw();
}

void TLotteryTicket::SetAvailableFrom(const TIntList &List)
{
    ResetTicket();
    // One redraw at the end instead of one per changed cell.
    if (DrawEnabled()) {
        SetDrawEnabled(false);
        TOnExit restore{[&] { SetDrawEnabled(true); }};
        for (int n = List.FirstIndex(); n <= List.LastIndex(); ++n)
            SetAvailable(n, InList(List, n));
    } else {
        for (int n = List.FirstIndex(); n <= List.LastIndex(); ++n)
            SetAvailable(n, InList(List, n));
        Redraw();
    }
}

void TLotteryTicket::ApplyPrefs(const TLotteryPrefs &Prefs)
{
    SetDrawEnabled(false);
    {
        TOnExit restore{[&] { SetDrawEnabled(true); }};
        SetAvailableFrom(*Prefs.Available);
        // Values from the settings file are not range-checked when read:
        // clamp them before they meet the byte-sized properties.
        SetMaxHighlighted(ClampByte(Prefs.PickCount, MaxBallNumber));
        SetMaxNumbers(std::uint16_t(std::clamp(Prefs.MaxNumbers, 0, MaxBallNumber)));
    }
    const int cols = Prefs.TicketColumns;
    SetColumns(cols >= 0 && cols <= 255 ? std::uint8_t(cols) : 0);
    SetStartAtZero(Prefs.StartAtZero);
    SetStyle(Prefs.Rendered ? LtsRendered : LtsColouredBalls);
}

void TLotteryTicket::RedrawNumber(int Number)
{
    if (Number < 0 || Number > MaxBallNumber)
        return;
    singleCell_ = true;
    targetNumber_ = std::uint8_t(Number);
    SetClearOnRedraw(false);
    TOnExit restore{[this] {
        SetClearOnRedraw(true);
        singleCell_ = false;
    }};
    Redraw();
}

// ---------------------------------------------------------------------------
// Properties

void TLotteryTicket::SetLocked(bool Value)
{
    if (Value == locked_)
        return;
    locked_ = Value;
    Redraw();
}

void TLotteryTicket::SetBonusColour(TColor Value)
{
    if (Value == bonusColour_)
        return;
    bonusColour_ = Value;
    Redraw();
}

void TLotteryTicket::SetBonusTextColour(TColor Value)
{
    if (Value == bonusTextColour_)
        return;
    bonusTextColour_ = Value;
    Redraw();
}

void TLotteryTicket::SetMaxBonusHighlighted(std::uint8_t Value)
{
    if (marks_->SetMaxBonus(Value))
        Redraw();
}

void TLotteryTicket::SetCamelotCellspacing(std::uint8_t Value)
{
    if (Value == 0 || Value == camelotCellspacing_)
        return;
    camelotCellspacing_ = Value;
    Redraw();
}

void TLotteryTicket::SetCamelotLineColor(TColor Value)
{
    if (Value == camelotLineColor_)
        return;
    camelotLineColor_ = Value;
    Redraw();
}

void TLotteryTicket::SetCamelotLineThickness(std::uint8_t Value)
{
    if (Value == 0 || Value == camelotLineThickness_)
        return;
    camelotLineThickness_ = Value;
    Redraw();
}

void TLotteryTicket::SetColumns(std::uint8_t Value)
{
    if (Value == columns_ || Value < 3 || Value > 10)
        return;
    columns_ = Value;
    CalcRows();
}

void TLotteryTicket::SetEnableAnimation(bool Value)
{
    enableAnimation_ = Value;
    if (!Value)
        StopAnimation();
}

void TLotteryTicket::SetEnableBonus(bool Value)
{
    if (Value == enableBonus_)
        return;
    enableBonus_ = Value;
    Redraw();
}

void TLotteryTicket::SetHideStyle(LotteryTicketHideStyle Value)
{
    if (Value == hideStyle_)
        return;
    hideStyle_ = Value;
    Redraw();
}

void TLotteryTicket::SetMaxHighlighted(std::uint8_t Value)
{
    if (marks_->SetMaxHighlighted(Value))
        ClearMarks();
}

void TLotteryTicket::SetMaxNumbers(std::uint16_t Value)
{
    if (!marks_->SetMaxNumbers(Value))
        return;
    CalcRows();
    ClearMarks();
}

void TLotteryTicket::SetTextEnabled(bool Value)
{
    if (Value == textEnabled_)
        return;
    textEnabled_ = Value;
    showText_ = Value;
    // Switching the text back on fits it to the cells again (the font may
    // have been shrunk, or may not fit at all).
    if (HasParent())
        FitText();
    Redraw();
}

void TLotteryTicket::SetStyle(LotteryTicketStyle Value)
{
    if (Value == style_)
        return;
    style_ = Value;
    renderedBalls_->SetRendered(Value == LtsRendered || Value == LtsMarkedRendered);
    Redraw();
}

// Clearing StartAtZero takes 0 off the ticket whatever the mark checking
// says: a number the grid no longer shows must not stay in play unseen.
void TLotteryTicket::SetStartAtZero(bool Value)
{
    if (!marks_->SetStartAtZero(Value))
        return;
    CalcRows();
    Redraw();
}

// ---------------------------------------------------------------------------
// Geometry

void TLotteryTicket::CalcRows()
{
    const int n = MaxNumbers() - StartNumber() + 1;
    if (columns_ == 0)
        return;
    rows_ = std::uint8_t(n / columns_ + (n % columns_ ? 1 : 0));
    if (autoResize_) {
        // The cells are in canvas pixels, the bounds in the control's.
        const double w = double((static_cast<long long>(columns_) * cellWidth_) >> 15) / SurfaceScale();
        const double h = double((static_cast<long long>(rows_) * cellHeight_) >> 15) / SurfaceScale();
        SetBounds(Left(), Top(), int(std::min(std::lround(w), 32767L)), int(std::min(std::lround(h), 32767L)));
    } else {
        SetBounds(Left(), Top(), Width(), Height());
    }
}

void TLotteryTicket::Resized()
{
    if (rows_ == 0 || columns_ == 0)
        return;
    // The cells share the canvas's pixels (the control's times the pixel
    // density). The cell size is held with 15 fraction bits, which caps it
    // below 65536.
    const double w = std::min(CanvasWidth(), 65535) / double(columns_);
    const double h = std::min(CanvasHeight(), 65535) / double(rows_);
    cellWidth_ = FloatToRealInt(w);
    cellHeight_ = FloatToRealInt(h);
    if (HasParent())
        FitText();
    renderedBalls_->SetBallSize(
        int(std::min(RealIntToInt(cellWidth_), RealIntToInt(cellHeight_))));
}

void TLotteryTicket::FontChanged()
{
    FitText();
}

TRect TLotteryTicket::CellRect(int Column, int Row) const
{
    const long long cw = cellWidth_, ch = cellHeight_;
    const int x1 = int((Column * cw) >> 15);
    const int x2 = int((Column * cw + cw) >> 15);
    const int y1 = int((Row * ch) >> 15);
    const int y2 = int((Row * ch + ch) >> 15);
    return TRect(x1, y1, x2, y2);
}

void TLotteryTicket::FitText()
{
    if (!textEnabled_) {
        minCellWidth_ = 2;
        minCellHeight_ = 2;
        return;
    }
    TCanvas &c = OffscreenCanvas();
    SetTextSize(WindowCanvasFontSize);
    // Measured in canvas pixels, kept in layout units.
    const int minHeight = c.TextHeight("1") + ToPixels(4);
    const int minWidth = c.TextWidth("99") + ToPixels(4);
    minCellHeight_ = ClampByte(int(std::lround(minHeight / PixelScale())));
    minCellWidth_ = ClampByte(int(std::lround(minWidth / PixelScale())));
    if (columns_ == 0 || rows_ == 0)
        return;
    if (CanvasWidth() / columns_ < minWidth || CanvasHeight() / rows_ < minHeight)
        showText_ = ShrinkFont();
    else
        showText_ = textEnabled_;
}

bool TLotteryTicket::ShrinkFont()
{
    TCanvas &c = OffscreenCanvas();
    const int w = CanvasWidth() / columns_;
    for (int size = WindowCanvasFontSize - 1; size >= 3; --size) {
        SetTextSize(size);
        if (c.TextWidth("99") + ToPixels(4) <= w)
            return true;
    }
    SetTextSize(WindowCanvasFontSize);
    return false;
}

void TLotteryTicket::SetTextSize(int Points)
{
    TFont &f = OffscreenCanvas().Font;
    f.SetSize(Points);
    f.Scale(PixelScale());
}

int TLotteryTicket::CanvasWidth() const
{
    return Width() > 0 ? SurfacePixels(Width()) : 0;
}

int TLotteryTicket::CanvasHeight() const
{
    return Height() > 0 ? SurfacePixels(Height()) : 0;
}

// ---------------------------------------------------------------------------
// Drawing

void TLotteryTicket::DrawCanvas()
{
    NotifyValueChanged(this);
    if (columns_ == 0)
        return;
    TCanvas &c = OffscreenCanvas();
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const int number = StartNumber() + row * columns_ + col;
            if (number > MaxNumbers())
                return;
            const TRect cell = CellRect(col, row);
            if (singleCell_) {
                if (number != targetNumber_)
                    continue;
                c.Pen.Color = Color();
                c.Brush.Color = Color();
                c.Brush.Style = bsSolid;
                c.Pen.Width = 1;
                c.Rectangle(cell);
            }
            SetCellColours(number);
            switch (style_) {
            case LtsNumbers:
            case LtsColouredNumbers:
                c.Rectangle(cell);
                break;
            case LtsCircles:
            case LtsColouredBalls:
            case LtsRendered:
            case LtsMarkedRendered:
                // A hidden number (on the serving ticket: a ball that has
                // dropped) leaves an empty ring where its ball was.
                if (hideStyle_ == LthsHide && !IsAvailable(number))
                    DrawEmptiedBall(number, cell);
                else
                    DrawCellBall(number, cell);
                break;
            case LtsCamelot:
                DrawCamelotCell(cell);
                break;
            }
            if (IsHighlighted(number))
                DrawMarkedBall(number, cell);
            if (showText_)
                DrawCellText(number, cell);
        }
    }
}

void TLotteryTicket::SetCellColours(int Number)
{
    TCanvas &c = OffscreenCanvas();
    const bool bonus = enableBonus_ && IsBonus(Number);
    const bool highlighted = IsHighlighted(Number);
    c.Pen.Width = UnitPixels();
    c.Brush.Style = bsSolid;
    if (highlighted && bonus) {
        c.Pen.Color = BonusHighlightPen;
        c.Pen.Width = ToPixels(4);
        c.Brush.Color = clBlack;
    } else if (highlighted) {
        c.Pen.Color = clBlack;
        c.Brush.Color = clBlack;
    } else if (bonus) {
        c.Pen.Color = bonusColour_;
        c.Brush.Color = bonusColour_;
    } else {
        c.Font.SetColor(clBlack);
        switch (style_) {
        case LtsNumbers:
        case LtsCircles:
            c.Pen.Color = clBlack;
            c.Brush.Color = clWhite;
            break;
        case LtsColouredNumbers:
        case LtsColouredBalls:
            c.Pen.Color = clBlack;
            c.Brush.Color = BallColour(Number);
            break;
        case LtsCamelot:
            c.Pen.Color = camelotLineColor_;
            c.Brush.Color = clWhite;
            break;
        case LtsRendered:
            c.Pen.Color = Color();
            c.Brush.Color = BallPaleColour(Number);
            break;
        case LtsMarkedRendered:
            break;
        }
    }
    if (!Enabled()) {
        c.Pen.Color = DisabledGrey;
        c.Brush.Color = DisabledGrey;
    }
}

void TLotteryTicket::DrawCellBall(int Number, const TRect &Cell)
{
    const int s = std::min(Cell.Width(), Cell.Height());
    const int l = (Cell.Left + Cell.Right - s) / 2;
    const int t = (Cell.Top + Cell.Bottom - s) / 2;
    renderedBalls_->DrawBall(Number, OffscreenCanvas(), BallColourIndex(Number), TRect(l, t, l + s, t + s));
}

void TLotteryTicket::DrawEmptiedBall(int Number, const TRect &Cell)
{
    const int s = std::min(Cell.Width(), Cell.Height());
    const int l = (Cell.Left + Cell.Right - s) / 2;
    const int t = (Cell.Top + Cell.Bottom - s) / 2;
    // The ring takes the ball's colour at two thirds of its brightness, so a
    // white ball's ring is a light grey and every ring shows on white.
    const int rgb = ColorToRGB(Enabled() ? BallColour(Number) : DisabledGrey);
    const auto dim = [&](int shift) { return (((rgb >> shift) & 0xFF) * 2 / 3) << shift; };
    TCanvas &c = OffscreenCanvas();
    c.Pen.Style = psSolid;
    c.Pen.Width = UnitPixels();
    c.Pen.Color = TColor(dim(0) | dim(8) | dim(16));
    c.Brush.Style = bsSolid;
    c.Brush.Color = Color();
    c.Ellipse(l, t, l + s, t + s);
}

void TLotteryTicket::DrawMarkedBall(int Number, const TRect &Cell)
{
    const int s = std::min(Cell.Width(), Cell.Height());
    const int l = (Cell.Left + Cell.Right - s) / 2;
    const int t = (Cell.Top + Cell.Bottom - s) / 2;
    renderedBalls_->DrawBall(Number, OffscreenCanvas(), 7, TRect(l, t, l + s, t + s));
}

void TLotteryTicket::DrawCamelotCell(const TRect &Cell)
{
    TCanvas &c = OffscreenCanvas();
    const int s = ToPixels(camelotCellspacing_);
    const int t = std::max(1, ToPixels(camelotLineThickness_));
    const TColor pen = c.Pen.Color;
    const int penWidth = c.Pen.Width;
    c.Pen.Color = c.Brush.Color;
    c.Pen.Width = UnitPixels();
    c.Rectangle(Cell.Left + s, Cell.Top + s, Cell.Right - s, Cell.Bottom - s);
    c.Pen.Color = pen;

    c.Pen.Width = t;
    const int h = t / 2;
    const int L = Cell.Left + s + h, T = Cell.Top + s + h;
    const int R = Cell.Right - s - h, B = Cell.Bottom - s - h;
    const int third = (B - T) / 3;
    c.Polyline({TPoint(L, T + third), TPoint(L, T), TPoint(R, T), TPoint(R, T + third)});
    c.Polyline({TPoint(L, B - third), TPoint(L, B), TPoint(R, B), TPoint(R, B - third)});
    c.Pen.Width = penWidth;
}

void TLotteryTicket::DrawCellText(int Number, const TRect &Cell)
{
    const bool available = IsAvailable(Number);
    if (!available && hideStyle_ == LthsHide)
        return;
    TCanvas &c = OffscreenCanvas();
    const std::string text = std::to_string(Number);
    const int tx = (Cell.Left + Cell.Right - c.TextWidth(text)) / 2;
    const int ty = (Cell.Top + Cell.Bottom - c.TextHeight(text)) / 2;
    c.Brush.Style = bsClear;

    const bool highlighted = IsHighlighted(Number);
    TColor colour = clBlack;
    TColor shadow = clWhite;
    if (!Enabled() && !locked_)
        colour = Silver;
    else if (!available && (hideStyle_ == LthsGrey || hideStyle_ == LthsGreyAndCross))
        colour = Silver;
    else if (highlighted) {
        colour = clWhite;
        shadow = clBlack;
    } else if (enableBonus_ && IsBonus(Number))
        colour = bonusTextColour_;

    const int d = UnitPixels();
    if (highlighted) {
        // The digits lie on the black ball of a picked number: the light
        // colour goes on top, its dark shadow one pixel down-right.
        c.Font.SetColor(shadow);
        c.TextOut(tx + d, ty + d, text);
        c.Font.SetColor(colour);
        c.TextOut(tx, ty, text);
    } else {
        if (style_ == LtsRendered) {
            c.Font.SetColor(Silver);
            c.TextOut(tx - d, ty - d, text);
        }
        c.Font.SetColor(colour);
        c.TextOut(tx, ty, text);
    }

    if (!available && (hideStyle_ == LthsCross || hideStyle_ == LthsGreyAndCross)) {
        const TColor pen = c.Pen.Color;
        c.Pen.Color = clRed;
        c.MoveTo(Cell.Left + d, Cell.Top + d);
        c.LineTo(Cell.Right - d, Cell.Bottom - d);
        c.MoveTo(Cell.Left + d, Cell.Bottom - d);
        c.LineTo(Cell.Right - d, Cell.Top + d);
        c.Pen.Color = pen;
    }
}

// ---------------------------------------------------------------------------
// Mouse

void TLotteryTicket::Clicked(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (locked_ || !Enabled())
        return;
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || rows_ == 0 || columns_ == 0)
        return;
    // The cells are in canvas pixels: the point's centre there. A release
    // outside the control still counts as a click on the nearest cell; keep
    // the point inside the range the fixed-point cells can hold.
    const auto canvas = [&](int v) { return int(std::clamp(std::floor((v + 0.5) * SurfaceScale()), 0.0, 65535.0)); };
    X = canvas(X);
    Y = canvas(Y);
    const int row = std::min<int>(IntToRealInt(Y) / cellHeight_, rows_ - 1);
    const int col = std::min<int>(IntToRealInt(X) / cellWidth_, columns_ - 1);
    const int number = row * columns_ + col + StartNumber();
    if (number > MaxNumbers())
        return;
    const bool shift = (Shift & ssShift) != 0;
    if (markOnClick_ && Button == mbLeft) {
        if (shift) {
            if (!bonusOverlapsNumbers_)
                SetHighlighted(number, false);
            SetBonus(number, !IsBonus(number));
        } else {
            if (!bonusOverlapsNumbers_)
                SetBonus(number, false);
            SetHighlighted(number, !IsHighlighted(number));
        }
    }
    if (OnClick)
        OnClick(std::uint8_t(number), shift);
}
