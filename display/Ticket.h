#pragma once
// TLotteryTicket: the numbers of a lottery game as a grid of cells, numbered
// row by row from StartNumber (0 or 1) to MaxNumbers, like the number field
// of a printed entry form. Every number carries three independent marks:
// available (in play), highlighted (picked or chosen) and bonus (set with
// Shift and a click); the ticket shows the marks it is given (the pick
// session's, see core/pick/TicketMarks.h) or keeps its own. Numbers are drawn in one of seven styles; numbers that
// are not available in one of four hide styles.
//
// The cell size is kept in fixed point (15 fraction bits) so that the cells
// share the canvas's width and height evenly: neighbouring cells share their
// edge coordinates. The cells are in canvas pixels (the control's times the
// pixel density); the text, the lines and the margins are sized in layout
// units (see LayoutScale), so the ticket looks the same at any size and is
// drawn at the screen's pixel density.
#include "display/Retained.h"
#include "core/geometry/RealInt.h"
#include "core/pick/TicketMarks.h"

#include <cstdint>
#include <functional>
#include <memory>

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

class TLotteryTicket : public TRetainedCanvas {
public:
    explicit TLotteryTicket(QWidget *Owner = nullptr);
    ~TLotteryTicket() override;

    // The largest number a ticket can show.
    static constexpr int MaxBallNumber = 200;
    // The font size of a control's own window canvas, from which the text
    // fitting starts.
    static constexpr int WindowCanvasFontSize = 8;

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
    // Draws one cell again without touching the others.
    void RedrawNumber(int Number);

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
    bool EnableAnimation() const { return enableAnimation_; }
    void SetEnableAnimation(bool Value);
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
    TRenderedBalls *RenderedBalls() const { return renderedBalls_.get(); }
    // The canvas pixel rectangle of the cell in column c and row r (from 0).
    TRect CellRect(int Column, int Row) const;

    TClickNumberEvent OnClick;

protected:
    void InitCanvas() override;
    void DoneCanvas() override;
    void DrawCanvas() override;
    void Resized() override;
    void FontChanged() override;
    void Clicked(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void AnimationStarting() override {}
    void AnimateFrame() override {}

private:
    void CalcRows();
    void FitText();
    bool ShrinkFont();
    // The text's font at a size in points, times the pixel scale.
    void SetTextSize(int Points);
    // The control's size in canvas pixels.
    int CanvasWidth() const;
    int CanvasHeight() const;
    void SetCellColours(int Number);
    void DrawCellBall(int Number, const TRect &Cell);
    void DrawEmptiedBall(int Number, const TRect &Cell);
    void DrawMarkedBall(int Number, const TRect &Cell);
    void DrawCamelotCell(const TRect &Cell);
    void DrawCellText(int Number, const TRect &Cell);

    TTicketMarks ownMarks_;
    TTicketMarks *marks_ = &ownMarks_;
    bool autoResize_ = false;
    LotteryTicketStyle style_ = LtsColouredBalls;
    bool bonusOverlapsNumbers_ = false;
    std::uint8_t columns_ = 5;
    LotteryTicketHideStyle hideStyle_ = LthsHide;
    bool enableAnimation_ = false;
    bool enableBonus_ = true;
    TColor bonusColour_ = clBlue;
    TColor bonusTextColour_ = clWhite;
    bool markOnClick_ = true;
    std::uint8_t camelotLineThickness_ = 2;
    TColor camelotLineColor_ = clRed;
    std::uint8_t camelotCellspacing_ = 3;
    bool textEnabled_ = true;
    bool locked_ = false;
    std::unique_ptr<TRenderedBalls> renderedBalls_;
    RealInteger cellWidth_ = 0;
    RealInteger cellHeight_ = 0;
    std::uint8_t rows_ = 0;
    std::uint8_t minCellWidth_ = 20;
    std::uint8_t minCellHeight_ = 20;
    bool showText_ = true;
    bool singleCell_ = false;
    std::uint8_t targetNumber_ = 0;
};
