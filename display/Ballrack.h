#pragma once
// TBallRack: the strip under the machine that shows the balls picked so far,
// one slot per ball to pick, each with a small triangular marker at the top
// that lights up when the slot holds a ball. It has room for one slot more
// than it uses: the spare slot at the right end is where the selecting
// spinner turns and where added balls drop in.
//
// Modes: rmSelecting (the spinner turns), rmAdding (a picked ball drops in at
// the right and rolls left into the first empty slot), rmSorting (the balls
// are put in ascending order, one exchange of two balls at a time, shown as
// the two balls sliding past each other) and rmNone (still). Switching to
// rmNone completes an add or a sort in progress at once.
//
// The slots are laid out in layout units (control pixels at the designed
// size; see LayoutScale), so the positions, the marker sizes and the steps of
// a ball rolling in or of a sort are the same numbers at any size, and a
// ball takes the same frames to roll in; everything is drawn PixelScale
// canvas pixels per unit, at the screen's pixel density. The numbers on the
// balls are in the rack's own font.
#include "display/Retained.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBallRackSpinner;
class TLotteryPrefs;
class TRenderedBalls;

enum RackMode { rmSelecting, rmAdding, rmSorting, rmNone };
enum BallRackStyle { brPlain, brRendered };

// The number of an empty slot.
constexpr std::uint8_t NoBall = 201;

struct RackBall {
    std::uint8_t Dest = 0;       // the slot a sorting traveller heads for
    std::uint8_t Number = NoBall; // 0 to 200, or NoBall
    int X = 0;                   // top-left corner in layout units
    int Y = 0;
};

class TBallRack : public TRetainedCanvas {
public:
    explicit TBallRack(QWidget *Owner = nullptr);
    ~TBallRack() override;

    static constexpr int MaxSlots = 199;

    // --- operations of a pick
    void ClearRack();
    void SetMode(RackMode Value);
    RackMode Mode() const { return FMode; }
    RackMode PrevMode() const { return FPrevMode; }
    void AddBall(int Number);
    // Puts a ball into the first free slot at once, without rolling it in
    // (a quick pick); ignored while a ball is rolling in or the rack is full.
    void PutBall(int Number);
    void SortRack() { SetMode(rmSorting); }
    // Puts the slots in ascending order at once, without drawing.
    void SortNow();
    // The number in a slot (from 1); NoBall outside 1 to NSlots.
    int GetSlotNumber(int Slot) const;
    void ApplyPrefs(const TLotteryPrefs &Prefs);
    // The pick's groups by their sizes, in slot order (the main numbers, then
    // each bonus pool): a sort keeps every group in its own slots, and a line
    // stands between two groups. Slots past the sizes join the last group.
    void SetGroupSizes(const std::vector<int> &Sizes);
    // The group (from 0) of a slot (from 1).
    int GroupOf(int Slot) const;
    // The sizes of the groups, as given (cut to the slots).
    std::vector<int> GroupSizes() const;
    // The numbers of the filled slots, in slot order.
    std::vector<int> Numbers() const;

    // --- properties
    int NSlots() const { return FNSlots; }
    void SetNSlots(int Value);
    TColor MarkerColourOff() const { return FMarkerColourOff; }
    void SetMarkerColourOff(TColor Value);
    TColor MarkerColourLit() const { return FMarkerColourLit; }
    void SetMarkerColourLit(TColor Value);
    int MarkerHeight() const { return FMarkerHeight; }
    void SetMarkerHeight(int Value);
    int MarkerWidth() const { return FMarkerWidth; }
    void SetMarkerWidth(int Value);
    BallRackStyle Style() const { return FStyle; }
    void SetStyle(BallRackStyle Value);

    // --- layout and animation state (read-only), in layout units
    int BallSize() const { return FBallSize; }
    int BallTop() const { return FBallTop; }
    double SlotWidth() const { return FSlotWidth; }
    const RackBall &Slot(int Index) const { return FRackSlots.at(std::size_t(Index)); }
    const RackBall &AddingBall() const { return FAddingBall; }
    int AddSlot() const { return FAddSlot; }
    int SortPos() const { return FSortPos; }
    const RackBall &SwapA() const { return FSwapA; }
    const RackBall &SwapB() const { return FSwapB; }
    TBallRackSpinner *Spinner() const { return FSpinner.get(); }
    TRenderedBalls *RenderedBalls() const { return FRenderedBalls.get(); }

    // The base control's OnClick is the rack's click event.
    std::function<void(TBallRack *Sender)> OnSortingFinished;
    std::function<void(TBallRack *Sender)> OnAddingFinished;

protected:
    void DrawCanvas() override;
    void ColourChanged() override;
    void Resized() override;
    void AnimateFrame() override;
    void AnimationStopped() override;
    TRect FrameArea() const override;

private:
    void LayoutSlots();
    void DrawRack();
    void DrawRackBall(TCanvas &Canvas, int Number, int X, int Y);
    void DrawGroupLines(TCanvas &Canvas);
    // The control pixels a rectangle in layout units covers.
    TRect ControlBounds(int X, int Y, int W, int H) const;
    void SpinnerFrame();
    void AddingFrame();
    void SortingFrame();
    void FindNextSwap();
    int MinIndexFrom(int B) const;
    void ExchangeSlots(int A, int B);
    void EmptySlots();

    int FNSlots = 0;
    RackMode FMode = rmNone;
    RackMode FPrevMode = rmNone;
    // Where the spinner's last frame was drawn; empty until a frame of the
    // current selecting mode was shown in full.
    TRect FSpinnerArea;
    bool FSpinnerDrawn = false;
    BallRackStyle FStyle = brPlain;
    TColor FMarkerColourOff = 0x808080;
    TColor FMarkerColourLit = 0x80FFFF;
    int FMarkerHeight = 0;
    int FMarkerWidth = 9;
    std::unique_ptr<TRenderedBalls> FRenderedBalls;
    std::unique_ptr<TBallRackSpinner> FSpinner;
    // Slots 1 to 200; index 0 is not used.
    std::array<RackBall, 201> FRackSlots{};
    // The group of each slot; index 0 is not used.
    std::array<std::uint8_t, 201> FGroupOf{};
    int FBallSize = 0;
    // The rack's size in layout units, and a ball's in canvas pixels.
    int FLayoutWidth = 0;
    int FLayoutHeight = 0;
    int FBallPixels = 0;
    std::uint8_t FAddSlot = 0;
    RackBall FAddingBall;
    double FSlotWidth = 0;
    int FBallTop = 0;
    std::uint8_t FSortPos = NoBall;
    RackBall FSwapA;
    RackBall FSwapB;
};
