#pragma once
// TLotteryTicket: the numbers of a lottery game as a grid of cells, numbered
// row by row from StartNumber (0 or 1) to MaxNumbers, like the number field
// of a printed entry form. Every number carries three independent marks:
// available (in play), highlighted (picked or chosen) and bonus (set with
// Shift and a click). Numbers are drawn in one of seven styles; numbers that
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
    void SetHighlighted(int Number, bool On);
    void SetBonus(int Number, bool On);
    void SetAvailable(int Number, bool On);
    bool IsHighlighted(int Number) const;
    bool IsBonus(int Number) const;
    bool IsAvailable(int Number) const;
    // The ticket's own list (not a copy).
    TIntList *AvailableNumbers() const { return FAvailableNumbers.get(); }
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
    bool AutoResize() const { return FAutoResize; }
    void SetAutoResize(bool Value) { FAutoResize = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value);
    TColor BonusColour() const { return FBonusColour; }
    void SetBonusColour(TColor Value);
    TColor BonusTextColour() const { return FBonusTextColour; }
    void SetBonusTextColour(TColor Value);
    std::uint8_t MaxBonusHighlighted() const { return FMaxBonusHighlighted; }
    void SetMaxBonusHighlighted(std::uint8_t Value);
    std::uint8_t CamelotCellspacing() const { return FCamelotCellspacing; }
    void SetCamelotCellspacing(std::uint8_t Value);
    TColor CamelotLineColor() const { return FCamelotLineColor; }
    void SetCamelotLineColor(TColor Value);
    std::uint8_t CamelotLineThickness() const { return FCamelotLineThickness; }
    void SetCamelotLineThickness(std::uint8_t Value);
    std::uint8_t Columns() const { return FColumns; }
    void SetColumns(std::uint8_t Value);
    bool EnableAnimation() const { return FEnableAnimation; }
    void SetEnableAnimation(bool Value);
    bool EnableBonus() const { return FEnableBonus; }
    void SetEnableBonus(bool Value);
    LotteryTicketHideStyle HideStyle() const { return FHideStyle; }
    void SetHideStyle(LotteryTicketHideStyle Value);
    bool MarkOnClick() const { return FMarkOnClick; }
    void SetMarkOnClick(bool Value) { FMarkOnClick = Value; }
    bool MarkCheckingEnabled() const { return FMarkCheckingEnabled; }
    void SetMarkCheckingEnabled(bool Value) { FMarkCheckingEnabled = Value; }
    std::uint8_t MaxHighlighted() const { return FMaxHighlighted; }
    void SetMaxHighlighted(std::uint8_t Value);
    std::uint16_t MaxNumbers() const { return FMaxNumbers; }
    void SetMaxNumbers(std::uint16_t Value);
    std::uint8_t StartNumber() const { return FStartNumber; }
    bool TextEnabled() const { return FTextEnabled; }
    void SetTextEnabled(bool Value);
    LotteryTicketStyle Style() const { return FStyle; }
    void SetStyle(LotteryTicketStyle Value);
    bool StartAtZero() const { return FStartAtZero; }
    void SetStartAtZero(bool Value);
    std::uint8_t Rows() const { return FRows; }
    bool BonusOverlapsNumbers() const { return FBonusOverlapsNumbers; }
    void SetBonusOverlapsNumbers(bool Value) { FBonusOverlapsNumbers = Value; }

    // --- state that the drawing works from (read-only)
    std::uint8_t AvailableCount() const { return FAvailableCount; }
    std::uint8_t HighlightCount() const { return FHighlightCount; }
    std::uint8_t BonusCount() const { return FBonusCount; }
    RealInteger CellWidth() const { return FCellWidth; }
    RealInteger CellHeight() const { return FCellHeight; }
    // The least cell size that shows the text, in layout units.
    std::uint8_t MinCellWidth() const { return FMinCellWidth; }
    std::uint8_t MinCellHeight() const { return FMinCellHeight; }
    bool ShowText() const { return FShowText; }
    TRenderedBalls *RenderedBalls() const { return FRenderedBalls.get(); }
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
    void MakeAllAvailable();
    void RecountAvailable();
    void SetCellColours(int Number);
    void DrawCellBall(int Number, const TRect &Cell);
    void DrawEmptiedBall(int Number, const TRect &Cell);
    void DrawMarkedBall(int Number, const TRect &Cell);
    void DrawCamelotCell(const TRect &Cell);
    void DrawCellText(int Number, const TRect &Cell);
    static bool ListFlag(const TIntList &List, int Number);

    bool FStartAtZero = false;
    std::uint8_t FStartNumber = 1;
    bool FAutoResize = false;
    LotteryTicketStyle FStyle = LtsColouredBalls;
    std::unique_ptr<TIntList> FHighlightedNumbers;
    std::unique_ptr<TIntList> FBonusNumbers;
    std::unique_ptr<TIntList> FAvailableNumbers;
    std::uint16_t FMaxNumbers = 200;
    std::uint8_t FMaxHighlighted = 6;
    std::uint8_t FMaxBonusHighlighted = 1;
    bool FBonusOverlapsNumbers = false;
    std::uint8_t FColumns = 5;
    std::uint8_t FAvailableCount = 0;
    LotteryTicketHideStyle FHideStyle = LthsHide;
    bool FEnableAnimation = false;
    bool FEnableBonus = true;
    TColor FBonusColour = clBlue;
    TColor FBonusTextColour = clWhite;
    bool FMarkOnClick = true;
    std::uint8_t FCamelotLineThickness = 2;
    TColor FCamelotLineColor = clRed;
    std::uint8_t FCamelotCellspacing = 3;
    bool FTextEnabled = true;
    bool FLocked = false;
    bool FMarkCheckingEnabled = true;
    std::unique_ptr<TRenderedBalls> FRenderedBalls;
    RealInteger FCellWidth = 0;
    RealInteger FCellHeight = 0;
    std::uint8_t FHighlightCount = 0;
    std::uint8_t FBonusCount = 0;
    std::uint8_t FRows = 0;
    std::uint8_t FMinCellWidth = 20;
    std::uint8_t FMinCellHeight = 20;
    bool FShowText = true;
    bool FSingleCell = false;
    std::uint8_t FTargetNumber = 0;
};
