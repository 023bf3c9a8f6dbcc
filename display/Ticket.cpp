#include "display/Ticket.h"

#include "display/AccessibleViews.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "platform/Graphics.h"
#include "platform/Guard.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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
// The longest press that still counts as a click.
constexpr qint64 ClickMs = 250;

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

// A font size in points as a character height in pixels at 96 dots per
// inch, rounded as the sizes of the settings files are.
int PointsToPixels(int Points)
{
    return (Points * 96 + 36) / 72;
}

QRect ToQRect(const TRect &r)
{
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// A box with its outline centred on the one-pixel frame of l..r-1, t..b-1
// (Width pixels wide, at least one) and its inside in Fill, when given.
void PaintBox(QPainter &Painter, const TRect &Box, int Width, const QColor &Line, const QColor *Fill)
{
    if (Box.Right <= Box.Left || Box.Bottom <= Box.Top)
        return;
    const int w = std::max(1, Width);
    const int l = Box.Left - (w - 1) / 2, t = Box.Top - (w - 1) / 2;
    const int r = Box.Right - 1 + w / 2, b = Box.Bottom - 1 + w / 2;
    const auto block = [&](int x0, int y0, int x1, int y1, const QColor &c) {
        if (x1 >= x0 && y1 >= y0)
            Painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), c);
    };
    if (r - l + 1 <= 2 * w || b - t + 1 <= 2 * w) {
        block(l, t, r, b, Line);
        return;
    }
    if (Fill)
        block(l + w, t + w, r - w, b - w, *Fill);
    block(l, t, r, t + w - 1, Line);
    block(l, b - w + 1, r, b, Line);
    block(l, t + w, l + w - 1, b - w, Line);
    block(r - w + 1, t + w, r, b - w, Line);
}

// A pen for lines through pixel centres: one pixel (cosmetic) or wider with
// round ends.
QPen LinePen(const QColor &Colour, int Width)
{
    QPen pen(Colour);
    pen.setWidth(Width <= 1 ? 0 : Width);
    pen.setCapStyle(Width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A line from pixel to pixel: one pixel wide, every pixel from From on
// toward To with To itself left out; wider, a round-ended pen through the
// pixels' middles.
void PaintLine(QPainter &Painter, QPoint From, QPoint To, int Width, const QColor &Colour)
{
    if (Width > 1) {
        Painter.save();
        Painter.setPen(LinePen(Colour, Width));
        Painter.drawLine(QPointF(From.x() + 0.5, From.y() + 0.5), QPointF(To.x() + 0.5, To.y() + 0.5));
        Painter.restore();
        return;
    }
    int x = From.x(), y = From.y();
    const int dx = std::abs(To.x() - x), sx = x < To.x() ? 1 : -1;
    const int dy = -std::abs(To.y() - y), sy = y < To.y() ? 1 : -1;
    int err = dx + dy;
    while (x != To.x() || y != To.y()) {
        Painter.fillRect(x, y, 1, 1, Colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

TLotteryTicket::TLotteryTicket(QWidget *Owner)
    : QWidget(Owner), still_([this](QPainter &Painter, const QSize &) { PaintStill(Painter); })
{
    InstallDisplayAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(PointsToPixels(DefaultTextPoints));
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    pixelDensity_ = devicePixelRatioF();
    renderedBalls_ = std::make_unique<TRenderedBalls>();
    CalcRows();
    // The starting cell size, not the one fitted to the text meanwhile.
    SetBounds(x(), y(), DefaultMinCell * columns_, DefaultMinCell * rows_);
}

TLotteryTicket::~TLotteryTicket() = default;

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
        CellChanged(Number);
}

void TLotteryTicket::SetBonus(int Number, bool On)
{
    if (marks_->SetBonus(Number, On))
        CellChanged(Number);
}

void TLotteryTicket::SetAvailable(int Number, bool On)
{
    if (marks_->SetAvailable(Number, On))
        CellChanged(Number);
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
    marks_->ClearMarks();
    Redraw();
}

void TLotteryTicket::ResetTicket()
{
    marks_->MakeAllAvailable();
    ClearMarks();
}

void TLotteryTicket::SetAvailableFrom(const TIntList &List)
{
    marks_->MakeAllAvailable();
    marks_->ClearMarks();
    for (int n = List.FirstIndex(); n <= List.LastIndex(); ++n)
        marks_->SetAvailable(n, InList(List, n));
    Redraw();
}

void TLotteryTicket::ApplyPrefs(const TLotteryPrefs &Prefs)
{
    SetAvailableFrom(*Prefs.Available);
    // Values from the settings file are not range-checked when read: clamp
    // them before they meet the byte-sized properties.
    SetMaxHighlighted(ClampByte(Prefs.PickCount, MaxBallNumber));
    SetMaxNumbers(std::uint16_t(std::clamp(Prefs.MaxNumbers, 0, MaxBallNumber)));
    const int cols = Prefs.TicketColumns;
    SetColumns(cols >= 0 && cols <= 255 ? std::uint8_t(cols) : 0);
    SetStartAtZero(Prefs.StartAtZero);
    SetStyle(Prefs.Rendered ? LtsRendered : LtsColouredBalls);
}

void TLotteryTicket::RedrawNumber(int Number)
{
    if (Number < 0 || Number > MaxBallNumber)
        return;
    CellChanged(Number);
}

void TLotteryTicket::Redraw()
{
    still_.Invalidate();
    NotifyValueChanged(this);
    update();
}

void TLotteryTicket::CellChanged(int Number)
{
    NotifyValueChanged(this);
    const TRect cell = NumberCell(Number);
    if (cell.Right <= cell.Left)
        return;
    // The kept picture gets the one cell (and the border, which a wide
    // outline may cross); a picture not painted yet is painted whole anyway.
    const bool painted = still_.PaintOver(*this, [&](QPainter &Painter, const QSize &) {
        Painter.save();
        Painter.scale(1 / pixelDensity_, 1 / pixelDensity_);
        Painter.fillRect(ToQRect(cell), QtColour(colour_));
        PaintCell(Painter, Number, cell);
        PaintBorder(Painter);
        Painter.restore();
    });
    if (!painted) {
        update();
        return;
    }
    // The cell in widget pixels, with the outline a marked cell may spread
    // into its neighbours.
    const int spread = ToPixels(4);
    const QRect device = ToQRect(cell).adjusted(-spread, -spread, spread, spread);
    const QRect area(QPoint(int(std::floor(device.left() / pixelDensity_)), int(std::floor(device.top() / pixelDensity_))),
                     QPoint(int(std::ceil((device.right() + 1) / pixelDensity_)),
                            int(std::ceil((device.bottom() + 1) / pixelDensity_))));
    if (borderVisible_)
        update();
    else
        update(area);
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

void TLotteryTicket::SetBorderVisible(bool Value)
{
    if (Value == borderVisible_)
        return;
    borderVisible_ = Value;
    Redraw();
}

void TLotteryTicket::SetColor(TColor Value)
{
    if (Value == colour_)
        return;
    colour_ = Value;
    Redraw();
}

void TLotteryTicket::SetHint(const std::string &Value)
{
    hint_ = Value;
    setToolTip(QString::fromStdString(Value));
}

void TLotteryTicket::SetTakesInput(bool Value)
{
    takesInput_ = Value;
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
    if (!Value && hasFocus())
        clearFocus();
    update();
}

// ---------------------------------------------------------------------------
// Geometry

void TLotteryTicket::SetBounds(int Left, int Top, int Width, int Height)
{
    setGeometry(Left, Top, std::max(0, Width), std::max(0, Height));
    Resized();
    Redraw();
}

void TLotteryTicket::SetParent(QWidget *Parent)
{
    if (Parent == parentWidget())
        return;
    setParent(Parent);
    if (Parent)
        show();
}

void TLotteryTicket::SetLayoutScale(double Value)
{
    Value = std::clamp(Value, 0.25, 8.0);
    if (Value == layoutScale_)
        return;
    layoutScale_ = Value;
    Resized();
    Redraw();
}

void TLotteryTicket::SetPixelDensity(double Value)
{
    if (Value <= 0 || Value == pixelDensity_)
        return;
    pixelDensity_ = Value;
    Resized();
    Redraw();
}

void TLotteryTicket::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    if (size() != laidOutSize_ || pixelDensity_ != laidOutDensity_) {
        Resized();
        Redraw();
    }
}

void TLotteryTicket::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
        FitText();
        Redraw();
    } else if (Event->type() == QEvent::EnabledChange) {
        Redraw();
    }
}

void TLotteryTicket::CalcRows()
{
    const int n = MaxNumbers() - StartNumber() + 1;
    if (columns_ == 0)
        return;
    rows_ = std::uint8_t(n / columns_ + (n % columns_ ? 1 : 0));
    if (autoResize_) {
        // The cells are in device pixels, the bounds in the widget's.
        const double w = double((static_cast<long long>(columns_) * cellWidth_) >> 15) / pixelDensity_;
        const double h = double((static_cast<long long>(rows_) * cellHeight_) >> 15) / pixelDensity_;
        SetBounds(x(), y(), int(std::min(std::lround(w), 32767L)), int(std::min(std::lround(h), 32767L)));
    } else {
        Resized();
        Redraw();
    }
}

void TLotteryTicket::Resized()
{
    laidOutSize_ = size();
    laidOutDensity_ = pixelDensity_;
    if (rows_ == 0 || columns_ == 0)
        return;
    // The cells share the picture's device pixels. The cell size is held
    // with 15 fraction bits, which caps it below 65536.
    const double w = std::min(CanvasWidth(), 65535) / double(columns_);
    const double h = std::min(CanvasHeight(), 65535) / double(rows_);
    cellWidth_ = FloatToRealInt(w);
    cellHeight_ = FloatToRealInt(h);
    FitText();
    renderedBalls_->SetBallSize(int(std::min(RealIntToInt(cellWidth_), RealIntToInt(cellHeight_))));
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

TRect TLotteryTicket::NumberCell(int Number) const
{
    if (columns_ == 0 || Number < StartNumber() || Number > MaxNumbers())
        return TRect(0, 0, 0, 0);
    const int index = Number - StartNumber();
    return CellRect(index % columns_, index / columns_);
}

QFont TLotteryTicket::TextFont(int Points) const
{
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(PointsToPixels(Points) * PixelScale()))));
    return f;
}

void TLotteryTicket::FitText()
{
    if (!textEnabled_) {
        minCellWidth_ = 2;
        minCellHeight_ = 2;
        return;
    }
    textPoints_ = DefaultTextPoints;
    const QFontMetrics metrics(TextFont(textPoints_));
    // Measured in device pixels, kept in layout units.
    const int minHeight = metrics.height() + ToPixels(4);
    const int minWidth = metrics.horizontalAdvance(QStringLiteral("99")) + ToPixels(4);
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
    const int w = CanvasWidth() / columns_;
    for (int size = DefaultTextPoints - 1; size >= 3; --size) {
        if (QFontMetrics(TextFont(size)).horizontalAdvance(QStringLiteral("99")) + ToPixels(4) <= w) {
            textPoints_ = size;
            return true;
        }
    }
    textPoints_ = DefaultTextPoints;
    return false;
}

int TLotteryTicket::CanvasWidth() const
{
    return width() > 0 ? std::max(1, int(std::lround(width() * pixelDensity_))) : 0;
}

int TLotteryTicket::CanvasHeight() const
{
    return height() > 0 ? std::max(1, int(std::lround(height() * pixelDensity_))) : 0;
}

int TLotteryTicket::ToPixels(double Units) const
{
    return int(std::lrint(Units * PixelScale()));
}

int TLotteryTicket::UnitPixels() const
{
    return std::max(1, ToPixels(1));
}

QColor TLotteryTicket::QtColour(TColor Colour) const
{
    return ColorToQColor(Colour);
}

// ---------------------------------------------------------------------------
// Drawing

void TLotteryTicket::paintEvent(QPaintEvent *)
{
    // The window may have moved to a screen of another density.
    if (devicePixelRatioF() != pixelDensity_) {
        pixelDensity_ = devicePixelRatioF();
        Resized();
        still_.Invalidate();
    }
    QPainter p(this);
    p.drawPixmap(0, 0, still_.For(*this));
    if (takesInput_ && hasFocus()) {
        p.scale(1 / pixelDensity_, 1 / pixelDensity_);
        PaintFocusFrame(p);
    }
}

QImage TLotteryTicket::Picture() const
{
    QImage image(QSize(CanvasWidth(), CanvasHeight()), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelDensity_);
    QPainter p(&image);
    PaintStill(p);
    return image;
}

void TLotteryTicket::PaintStill(QPainter &Painter) const
{
    if (!renderedBalls_)
        return;
    Painter.save();
    Painter.scale(1 / pixelDensity_, 1 / pixelDensity_);
    Painter.fillRect(QRect(0, 0, CanvasWidth(), CanvasHeight()), QtColour(colour_));
    if (columns_ != 0) {
        for (int number = StartNumber(); number <= MaxNumbers(); ++number)
            PaintCell(Painter, number, NumberCell(number));
    }
    PaintBorder(Painter);
    Painter.restore();
}

void TLotteryTicket::PaintBorder(QPainter &Painter) const
{
    if (!borderVisible_)
        return;
    // A line one layout unit wide, inside the widget's edge.
    const int w = UnitPixels();
    PaintBox(Painter, TRect((w - 1) / 2, (w - 1) / 2, CanvasWidth() - w / 2, CanvasHeight() - w / 2), w,
             QtColour(clBlack), nullptr);
}

void TLotteryTicket::PaintCell(QPainter &Painter, int Number, const TRect &Cell) const
{
    // The cell's colours: a marked cell is black, a bonus cell in the bonus
    // colour, any other by the style; all grey while disabled.
    const bool bonus = enableBonus_ && IsBonus(Number);
    const bool highlighted = IsHighlighted(Number);
    int penWidth = UnitPixels();
    TColor line = clBlack, fill = clWhite;
    if (highlighted && bonus) {
        line = BonusHighlightPen;
        penWidth = ToPixels(4);
        fill = clBlack;
    } else if (highlighted) {
        line = fill = clBlack;
    } else if (bonus) {
        line = fill = bonusColour_;
    } else {
        switch (style_) {
        case LtsNumbers:
        case LtsCircles:
            break;
        case LtsColouredNumbers:
        case LtsColouredBalls:
            fill = BallColour(Number);
            break;
        case LtsCamelot:
            line = camelotLineColor_;
            break;
        case LtsRendered:
            line = colour_;
            fill = BallPaleColour(Number);
            break;
        case LtsMarkedRendered:
            break;
        }
    }
    if (!isEnabled())
        line = fill = DisabledGrey;

    switch (style_) {
    case LtsNumbers:
    case LtsColouredNumbers: {
        const QColor inside = QtColour(fill);
        PaintBox(Painter, Cell, penWidth, QtColour(line), &inside);
        break;
    }
    case LtsCircles:
    case LtsColouredBalls:
    case LtsRendered:
    case LtsMarkedRendered:
        // A hidden number (on the serving ticket: a ball that has dropped)
        // leaves an empty ring where its ball was.
        if (hideStyle_ == LthsHide && !IsAvailable(Number))
            PaintEmptiedBall(Painter, Number, Cell);
        else
            PaintBall(Painter, Number, BallColourIndex(Number), Cell);
        break;
    case LtsCamelot:
        PaintCamelotCell(Painter, Cell, line, fill);
        break;
    }
    if (highlighted)
        PaintBall(Painter, Number, 7, Cell);
    if (bonus && isEnabled())
        PaintBonusMark(Painter, highlighted, Cell);
    if (showText_)
        PaintCellText(Painter, Number, Cell);
}

void TLotteryTicket::PaintBonusMark(QPainter &Painter, bool Highlighted, const TRect &Cell) const
{
    // The boxed styles show a bonus number by their fill; on a ball a bonus
    // number is a ball of the bonus colour, and a number that is both a main
    // and a bonus pick keeps its black ball inside a ring of that colour.
    if (style_ == LtsNumbers || style_ == LtsColouredNumbers || style_ == LtsCamelot)
        return;
    const int s = std::min(Cell.Width(), Cell.Height());
    const int w = UnitPixels();
    const QRectF ball((Cell.Left + Cell.Right - s) / 2.0, (Cell.Top + Cell.Bottom - s) / 2.0, s, s);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    if (Highlighted) {
        QPen pen(QtColour(bonusColour_));
        pen.setWidthF(2.0 * w);
        Painter.setPen(pen);
        Painter.setBrush(Qt::NoBrush);
        Painter.drawEllipse(ball.adjusted(w, w, -w, -w));
    } else {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QtColour(bonusColour_));
        Painter.drawEllipse(ball.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
    }
    Painter.restore();
}

void TLotteryTicket::PaintBall(QPainter &Painter, int Number, int Kind, const TRect &Cell) const
{
    const int s = std::min(Cell.Width(), Cell.Height());
    const int l = (Cell.Left + Cell.Right - s) / 2;
    const int t = (Cell.Top + Cell.Bottom - s) / 2;
    renderedBalls_->DrawBall(Number, Painter, Kind, QPoint(l, t));
}

void TLotteryTicket::PaintEmptiedBall(QPainter &Painter, int Number, const TRect &Cell) const
{
    const int s = std::min(Cell.Width(), Cell.Height());
    const int l = (Cell.Left + Cell.Right - s) / 2;
    const int t = (Cell.Top + Cell.Bottom - s) / 2;
    // The ring takes the ball's colour at two thirds of its brightness, so a
    // white ball's ring is a light grey and every ring shows on white.
    const QColor ball = QtColour(isEnabled() ? BallColour(Number) : DisabledGrey);
    const QColor ring(ball.red() * 2 / 3, ball.green() * 2 / 3, ball.blue() * 2 / 3);
    const int w = UnitPixels();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // The ring lies inside the ball's edge; the background fills it.
    QPen pen(ring);
    pen.setWidthF(w);
    Painter.setPen(pen);
    Painter.setBrush(QtColour(colour_));
    Painter.drawEllipse(QRectF(l + w / 2.0, t + w / 2.0, s - w, s - w));
    Painter.restore();
}

void TLotteryTicket::PaintCamelotCell(QPainter &Painter, const TRect &Cell, TColor Line, TColor Fill) const
{
    const int s = ToPixels(camelotCellspacing_);
    const int t = std::max(1, ToPixels(camelotLineThickness_));
    // The box inside the spacing, then a bracket over its top and one under
    // its bottom, each reaching down (or up) a third of the box.
    const QColor inside = QtColour(Fill);
    PaintBox(Painter, TRect(Cell.Left + s, Cell.Top + s, Cell.Right - s, Cell.Bottom - s), UnitPixels(), inside,
             &inside);
    const int h = t / 2;
    const int L = Cell.Left + s + h, T = Cell.Top + s + h;
    const int R = Cell.Right - s - h, B = Cell.Bottom - s - h;
    const int third = (B - T) / 3;
    const QPoint top[] = {{L, T + third}, {L, T}, {R, T}, {R, T + third}};
    const QPoint bottom[] = {{L, B - third}, {L, B}, {R, B}, {R, B - third}};
    for (const QPoint *bracket : {top, bottom})
        for (int i = 0; i < 3; ++i)
            PaintLine(Painter, bracket[i], bracket[i + 1], t, QtColour(Line));
}

void TLotteryTicket::PaintCellText(QPainter &Painter, int Number, const TRect &Cell) const
{
    const bool available = IsAvailable(Number);
    if (!available && hideStyle_ == LthsHide)
        return;
    const QString text = QString::number(Number);
    Painter.save();
    Painter.setFont(TextFont(textPoints_));
    const QFontMetrics metrics = Painter.fontMetrics();
    const int tx = (Cell.Left + Cell.Right - metrics.horizontalAdvance(text)) / 2;
    const int ty = (Cell.Top + Cell.Bottom - metrics.height()) / 2 + metrics.ascent();

    const bool highlighted = IsHighlighted(Number);
    TColor colour = clBlack;
    TColor shadow = clWhite;
    if (!isEnabled() && !locked_)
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
        // colour goes on top, its dark shadow one unit down-right.
        Painter.setPen(QtColour(shadow));
        Painter.drawText(tx + d, ty + d, text);
    } else if (style_ == LtsRendered) {
        Painter.setPen(QtColour(Silver));
        Painter.drawText(tx - d, ty - d, text);
    }
    Painter.setPen(QtColour(colour));
    Painter.drawText(tx, ty, text);

    if (!available && (hideStyle_ == LthsCross || hideStyle_ == LthsGreyAndCross)) {
        // A red cross corner to corner.
        PaintLine(Painter, QPoint(Cell.Left + d, Cell.Top + d), QPoint(Cell.Right - d, Cell.Bottom - d), d,
                  QtColour(clRed));
        PaintLine(Painter, QPoint(Cell.Left + d, Cell.Bottom - d), QPoint(Cell.Right - d, Cell.Top + d), d,
                  QtColour(clRed));
    }
    Painter.restore();
}

void TLotteryTicket::PaintFocusFrame(QPainter &Painter) const
{
    const TRect cell = NumberCell(FocusedNumber());
    if (cell.Right <= cell.Left)
        return;
    const int d = UnitPixels();
    QPen pen(QtColour(clBlack));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(d <= 1 ? 0 : d);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(QRect(QPoint(cell.Left + d, cell.Top + d), QPoint(cell.Right - 1 - d, cell.Bottom - 1 - d)));
}

// ---------------------------------------------------------------------------
// Input

void TLotteryTicket::Activate(int Number, bool Shift)
{
    if (locked_ || !isEnabled())
        return;
    if (Number < StartNumber() || Number > MaxNumbers())
        return;
    if (markOnClick_) {
        if (Shift) {
            if (!bonusOverlapsNumbers_)
                SetHighlighted(Number, false);
            SetBonus(Number, !IsBonus(Number));
        } else {
            if (!bonusOverlapsNumbers_)
                SetBonus(Number, false);
            SetHighlighted(Number, !IsHighlighted(Number));
        }
    }
    Report(Number, Shift);
}

void TLotteryTicket::Report(int Number, bool Shift)
{
    // Called from Qt's input events: a failing handler is reported there and
    // goes no further.
    if (OnClick)
        Guarded([&] { OnClick(std::uint8_t(Number), Shift); });
}

void TLotteryTicket::Clicked(Qt::MouseButton Button, bool Shift, QPointF Position)
{
    if (locked_ || !isEnabled())
        return;
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || rows_ == 0 || columns_ == 0)
        return;
    // The cells are in device pixels: the point's pixel centre there. A
    // release outside the widget still counts as a click on the nearest
    // cell; keep the point inside the range the fixed-point cells can hold.
    const auto device = [&](double v) {
        return int(std::clamp(std::floor((std::floor(v) + 0.5) * pixelDensity_), 0.0, 65535.0));
    };
    const int X = device(Position.x());
    const int Y = device(Position.y());
    const int row = std::min<int>(IntToRealInt(Y) / cellHeight_, rows_ - 1);
    const int col = std::min<int>(IntToRealInt(X) / cellWidth_, columns_ - 1);
    const int number = row * columns_ + col + StartNumber();
    if (number > MaxNumbers())
        return;
    if (Button == Qt::LeftButton) {
        Activate(number, Shift);
    } else {
        // Other buttons mark nothing but are still reported.
        Report(number, Shift);
    }
}

void TLotteryTicket::mousePressEvent(QMouseEvent *Event)
{
    pressedButton_ = Event->button();
    pressTime_.start();
    QWidget::mousePressEvent(Event);
}

void TLotteryTicket::mouseReleaseEvent(QMouseEvent *Event)
{
    const bool click = pressedButton_ == Event->button() && pressTime_.isValid() && pressTime_.elapsed() <= ClickMs;
    pressedButton_ = Qt::NoButton;
    QWidget::mouseReleaseEvent(Event);
    if (click)
        Clicked(Event->button(), Event->modifiers() & Qt::ShiftModifier, Event->position());
}

int TLotteryTicket::FocusedNumber() const
{
    return std::clamp(focusNumber_, int(StartNumber()), std::max(int(StartNumber()), int(MaxNumbers())));
}

void TLotteryTicket::keyPressEvent(QKeyEvent *Event)
{
    if (!takesInput_) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const int first = StartNumber(), last = MaxNumbers(), at = FocusedNumber();
    const int column = columns_ ? (at - first) % columns_ : 0;
    int to = at;
    switch (Event->key()) {
    case Qt::Key_Left:
        if (column > 0)
            to = at - 1;
        break;
    case Qt::Key_Right:
        if (column < columns_ - 1)
            to = at + 1;
        break;
    case Qt::Key_Up:
        to = at - columns_;
        break;
    case Qt::Key_Down:
        to = at + columns_;
        break;
    case Qt::Key_Home:
        to = first;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_Space:
        if (!Event->isAutoRepeat())
            Activate(at, enableBonus_ && (Event->modifiers() & Qt::ShiftModifier));
        return;
    default:
        QWidget::keyPressEvent(Event);
        return;
    }
    // A step off the grid stays where it is.
    if (to >= first && to <= last && to != at) {
        focusNumber_ = to;
        NotifyFocusedCell();
        update();
    }
}

void TLotteryTicket::focusInEvent(QFocusEvent *Event)
{
    QWidget::focusInEvent(Event);
    NotifyFocusedCell();
    update();
}

void TLotteryTicket::focusOutEvent(QFocusEvent *Event)
{
    QWidget::focusOutEvent(Event);
    update();
}

void TLotteryTicket::NotifyFocusedCell()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}
