#pragma once
// TLotteryTicket: the numbers of a lottery game as a grid of cells, numbered
// row by row from StartNumber (0 or 1) to MaxNumbers, like the number field
// of a printed entry form. Every number carries three independent marks:
// available (in play), highlighted (picked or chosen) and bonus (set with
// Shift and a click); the ticket shows the marks it is given (the pick
// session's, see core/pick/TicketMarks.h) or keeps its own. Numbers are drawn
// in one of seven styles; numbers that are not available in one of four hide
// styles.
//
// A plain view: the grid with its marks is a cached picture (see
// StaticPicture.h) at the screen's pixel density, painted again as a whole
// when a property changes and cell by cell when one number's marks change;
// paintEvent shows it and, while the ticket has the keyboard, a dotted frame
// round the focused cell.
//
// The cell size is kept in fixed point (15 fraction bits) so that the cells
// share the picture's width and height evenly: neighbouring cells share their
// edge coordinates. The cells are in device pixels (the widget's times the
// pixel density); the text, the lines and the margins are sized in layout
// units (see LayoutScale), so the ticket looks the same at any size.
//
// Input: a click on a cell (press and release within 250 ms; Shift for a
// bonus mark). A ticket that takes input (SetTakesInput) is also a Tab stop:
// the arrows, Home and End move the focused cell, Space acts as a click on it
// (Shift+Space as a Shift click where bonus marks are enabled).
#include "core/geometry/RealInt.h"
#include "core/pick/TicketMarks.h"
#include "core/platform/Colors.h"
#include "core/platform/Types.h"
#include "display/StaticPicture.h"

#include <QElapsedTimer>
#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QImage;
class QPainter;
class TIntList;
class TLotteryPrefs;
class TRenderedBalls;

enum LotteryTicketStyle {
    LtsNumbers,
    LtsColouredNumbers,
    LtsCircles,
    LtsColouredBalls,
    LtsCamelot,
    LtsRendered,
    LtsMarkedRendered
};

enum LotteryTicketHideStyle { LthsHide, LthsCross, LthsGrey, LthsGreyAndCross };

// A click on a number cell: the number and whether Shift was held.
using TClickNumberEvent = std::function<void(std::uint8_t number, bool bonus)>;

class TLotteryTicket : public QWidget {
public:
    explicit TLotteryTicket(QWidget *Owner = nullptr);
    ~TLotteryTicket() override;

    // The largest number a ticket can show.
    static constexpr int MaxBallNumber = 200;
    // The size in points (at 96 dots per inch) the numbers' text starts from
    // when it is fitted to the cells.
    static constexpr int DefaultTextPoints = 8;

    // --- marks
    // Shows Marks (which must outlive the ticket or be replaced first), or
    // the ticket's own with null. Marks first take every mark, the range
    // and the limits the ticket showed; the ticket's setters change them
    // from then on.
    void ShowMarks(TTicketMarks *Marks);
    const TTicketMarks &Marks() const { return *marks_; }
    void SetHighlighted(int Number, bool On);
    void SetBonus(int Number, bool On);
    void SetAvailable(int Number, bool On);
    bool IsHighlighted(int Number) const;
    bool IsBonus(int Number) const;
    bool IsAvailable(int Number) const;
    // The ticket's own list (not a copy).
    TIntList *AvailableNumbers() const { return &marks_->Available(); }
    // A new list the caller owns: the highlighted numbers in ascending order
    // at indexes 0, 1, 2, ...
    TIntList *GetHighlightedList() const;
    void ClearMarks();
    void ResetTicket();
    void SetAvailableFrom(const TIntList &List);
    void ApplyPrefs(const TLotteryPrefs &Prefs);
    // Paints one cell again without touching the others (after its marks
    // were changed elsewhere, in the marks shown).
    void RedrawNumber(int Number);
    // Paints the whole picture again (after the marks shown were changed
    // elsewhere).
    void Redraw();

    // --- properties
    bool AutoResize() const { return autoResize_; }
    void SetAutoResize(bool Value) { autoResize_ = Value; }
    bool Locked() const { return locked_; }
    void SetLocked(bool Value);
    TColor BonusColour() const { return bonusColour_; }
    void SetBonusColour(TColor Value);
    TColor BonusTextColour() const { return bonusTextColour_; }
    void SetBonusTextColour(TColor Value);
    std::uint8_t MaxBonusHighlighted() const { return std::uint8_t(marks_->MaxBonus()); }
    void SetMaxBonusHighlighted(std::uint8_t Value);
    std::uint8_t CamelotCellspacing() const { return camelotCellspacing_; }
    void SetCamelotCellspacing(std::uint8_t Value);
    TColor CamelotLineColor() const { return camelotLineColor_; }
    void SetCamelotLineColor(TColor Value);
    std::uint8_t CamelotLineThickness() const { return camelotLineThickness_; }
    void SetCamelotLineThickness(std::uint8_t Value);
    std::uint8_t Columns() const { return columns_; }
    void SetColumns(std::uint8_t Value);
    bool EnableBonus() const { return enableBonus_; }
    void SetEnableBonus(bool Value);
    LotteryTicketHideStyle HideStyle() const { return hideStyle_; }
    void SetHideStyle(LotteryTicketHideStyle Value);
    bool MarkOnClick() const { return markOnClick_; }
    void SetMarkOnClick(bool Value) { markOnClick_ = Value; }
    bool MarkCheckingEnabled() const { return marks_->Checking(); }
    void SetMarkCheckingEnabled(bool Value) { marks_->SetChecking(Value); }
    std::uint8_t MaxHighlighted() const { return std::uint8_t(marks_->MaxHighlighted()); }
    void SetMaxHighlighted(std::uint8_t Value);
    std::uint16_t MaxNumbers() const { return std::uint16_t(marks_->MaxNumbers()); }
    void SetMaxNumbers(std::uint16_t Value);
    std::uint8_t StartNumber() const { return std::uint8_t(marks_->StartNumber()); }
    bool TextEnabled() const { return textEnabled_; }
    void SetTextEnabled(bool Value);
    LotteryTicketStyle Style() const { return style_; }
    void SetStyle(LotteryTicketStyle Value);
    bool StartAtZero() const { return marks_->StartAtZero(); }
    void SetStartAtZero(bool Value);
    std::uint8_t Rows() const { return rows_; }
    bool BonusOverlapsNumbers() const { return bonusOverlapsNumbers_; }
    void SetBonusOverlapsNumbers(bool Value) { bonusOverlapsNumbers_ = Value; }
    // A line one layout unit wide round the ticket (off unless set).
    bool BorderVisible() const { return borderVisible_; }
    void SetBorderVisible(bool Value);
    // The background.
    TColor Color() const { return colour_; }
    void SetColor(TColor Value);
    // The tooltip, also the accessible name when there is no other.
    const std::string &Hint() const { return hint_; }
    void SetHint(const std::string &Value);
    // The ticket takes the keyboard (a Tab stop with a focused cell).
    bool TakesInput() const { return takesInput_; }
    void SetTakesInput(bool Value);

    // --- the view
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int Left, int Top, int Width, int Height);
    // Puts the ticket into a window (shown) or takes it out.
    void SetParent(QWidget *Parent);
    void SetEnabled(bool Value) { setEnabled(Value); }
    bool Enabled() const { return isEnabled(); }
    // Widget pixels per layout unit (1 as designed; clamped to 0.25-8).
    double LayoutScale() const { return layoutScale_; }
    void SetLayoutScale(double Value);
    // Device pixels per widget pixel: the screen's, taken again at each
    // paint; set for pictures made off the screen.
    double PixelDensity() const { return pixelDensity_; }
    void SetPixelDensity(double Value);
    // Device pixels per layout unit.
    double PixelScale() const { return layoutScale_ * pixelDensity_; }
    // What the ticket shows now (without the focus frame), at its density.
    QImage Picture() const;
    // How often the whole picture was painted for the window.
    int StillPaints() const { return still_.Paints(); }

    // --- state that the drawing works from (read-only)
    std::uint8_t AvailableCount() const { return std::uint8_t(marks_->AvailableCount()); }
    std::uint8_t HighlightCount() const { return std::uint8_t(marks_->HighlightCount()); }
    std::uint8_t BonusCount() const { return std::uint8_t(marks_->BonusCount()); }
    RealInteger CellWidth() const { return cellWidth_; }
    RealInteger CellHeight() const { return cellHeight_; }
    // The least cell size that shows the text, in layout units.
    std::uint8_t MinCellWidth() const { return minCellWidth_; }
    std::uint8_t MinCellHeight() const { return minCellHeight_; }
    bool ShowText() const { return showText_; }
    // The size in points the numbers are drawn at, and the ticket's font at
    // a size in points, in device pixels.
    int TextPoints() const { return textPoints_; }
    QFont TextFont(int Points) const;
    TRenderedBalls *RenderedBalls() const { return renderedBalls_.get(); }
    // The device pixel rectangle of the cell in column c and row r (from 0).
    TRect CellRect(int Column, int Row) const;
    // The number the keyboard is on.
    int FocusedNumber() const;

    TClickNumberEvent OnClick;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    // A click, or Space, on a number.
    void Activate(int Number, bool Shift);
    // Tells OnClick.
    void Report(int Number, bool Shift);
    void Clicked(Qt::MouseButton Button, bool Shift, QPointF Position);
    void CalcRows();
    // The cells and the text fitted to the widget's size and density.
    void Resized();
    void FitText();
    bool ShrinkFont();
    // The picture's size in device pixels.
    int CanvasWidth() const;
    int CanvasHeight() const;
    // A length in layout units in device pixels (rounded, halves to even),
    // and one layout unit, at least one pixel.
    int ToPixels(double Units) const;
    int UnitPixels() const;
    QColor QtColour(TColor Colour) const;
    // The cell of a number, or an empty one when it is not on the ticket.
    TRect NumberCell(int Number) const;
    // Every part paints in device pixels (the painter is scaled to them).
    void PaintStill(QPainter &Painter) const;
    void PaintCell(QPainter &Painter, int Number, const TRect &Cell) const;
    void PaintBorder(QPainter &Painter) const;
    void PaintBonusMark(QPainter &Painter, bool Highlighted, const TRect &Cell) const;
    void PaintBall(QPainter &Painter, int Number, int Kind, const TRect &Cell) const;
    void PaintEmptiedBall(QPainter &Painter, int Number, const TRect &Cell) const;
    void PaintCamelotCell(QPainter &Painter, const TRect &Cell, TColor Line, TColor Fill) const;
    void PaintCellText(QPainter &Painter, int Number, const TRect &Cell) const;
    void PaintFocusFrame(QPainter &Painter) const;
    // A changed mark of one number: its cell painted again.
    void CellChanged(int Number);
    void NotifyFocusedCell();

    TTicketMarks ownMarks_;
    TTicketMarks *marks_ = &ownMarks_;
    TStaticPicture still_;
    bool autoResize_ = false;
    LotteryTicketStyle style_ = LtsColouredBalls;
    bool bonusOverlapsNumbers_ = false;
    std::uint8_t columns_ = 5;
    LotteryTicketHideStyle hideStyle_ = LthsHide;
    bool enableBonus_ = true;
    TColor bonusColour_ = clBlue;
    TColor bonusTextColour_ = clWhite;
    bool markOnClick_ = true;
    std::uint8_t camelotLineThickness_ = 2;
    TColor camelotLineColor_ = clRed;
    std::uint8_t camelotCellspacing_ = 3;
    bool textEnabled_ = true;
    bool locked_ = false;
    bool borderVisible_ = false;
    TColor colour_ = clWindow;
    std::string hint_;
    bool takesInput_ = false;
    int focusNumber_ = 1;
    double layoutScale_ = 1.0;
    double pixelDensity_ = 1.0;
    std::unique_ptr<TRenderedBalls> renderedBalls_;
    RealInteger cellWidth_ = 0;
    RealInteger cellHeight_ = 0;
    std::uint8_t rows_ = 0;
    std::uint8_t minCellWidth_ = 20;
    std::uint8_t minCellHeight_ = 20;
    bool showText_ = true;
    int textPoints_ = DefaultTextPoints;
    // The size and density the cells were laid out for.
    QSize laidOutSize_;
    double laidOutDensity_ = 0;
    // The press a release completes as a click.
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    QElapsedTimer pressTime_;
};
