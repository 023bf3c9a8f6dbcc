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
// device pixels per unit, at the screen's pixel density. The numbers on the
// balls are in the rack's own font.
//
// A plain view: the still part (markers, the balls in their slots, the group
// lines, the frame) is a cached picture, painted again only when it changes;
// the moving part (the spinner, a ball rolling in, the two balls of an
// exchange) is painted on top of it. Advance() moves the rack on by one
// frame. In the main window the animation clock calls it at the mode's
// interval (SetDriver); a rack without a driver (the shots tool, the bench)
// runs a timer of its own.
#include "core/pick/RackContents.h"
#include "core/platform/Colors.h"
#include "display/StaticPicture.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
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

class TBallRack : public QWidget {
public:
    explicit TBallRack(QWidget *Owner = nullptr);
    ~TBallRack() override;

    static constexpr int MaxSlots = TRackGroups::MaxSlots;
    // The bar under the slots of a bonus pool: the receiving ticket's bonus
    // colour (blue).
    static constexpr TColor BonusBarColour = clBlue;

    // --- operations of a pick
    void ClearRack();
    void SetMode(RackMode Value);
    RackMode Mode() const { return mode_; }
    RackMode PrevMode() const { return prevMode_; }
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
    // The pick's groups by their sizes, in slot order (TRackGroups): a sort
    // keeps every group in its own slots, and a line stands between two
    // groups.
    void SetGroupSizes(const std::vector<int> &Sizes);
    // The group (from 0) of a slot (from 1).
    int GroupOf(int Slot) const { return groups_.GroupOf(Slot); }
    // The sizes of the groups, as given (cut to the slots).
    std::vector<int> GroupSizes() const { return groups_.Sizes(nSlots_); }
    // The numbers of the filled slots, in slot order.
    std::vector<int> Numbers() const;

    // --- properties
    int NSlots() const { return nSlots_; }
    void SetNSlots(int Value);
    TColor MarkerColourOff() const { return markerColourOff_; }
    void SetMarkerColourOff(TColor Value);
    TColor MarkerColourLit() const { return markerColourLit_; }
    void SetMarkerColourLit(TColor Value);
    int MarkerHeight() const { return markerHeight_; }
    void SetMarkerHeight(int Value);
    int MarkerWidth() const { return markerWidth_; }
    void SetMarkerWidth(int Value);
    BallRackStyle Style() const { return style_; }
    void SetStyle(BallRackStyle Value);

    // --- the view
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    // Places the rack; it is at least 200 x 50 layout units (a smaller size
    // makes it exactly that).
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetWidth(int Value) { SetBounds(x(), y(), Value, height()); }
    TColor Color() const { return colour_; }
    void SetColor(TColor Value);
    bool BorderVisible() const { return borderVisible_; }
    void SetBorderVisible(bool Value);
    // The tooltip, also the accessible name when there is no other.
    const std::string &Hint() const { return hint_; }
    void SetHint(const std::string &Value);
    // Widget pixels per layout unit (1 as designed; clamped to 0.25-8).
    double LayoutScale() const { return layoutScale_; }
    void SetLayoutScale(double Value);
    // Device pixels per widget pixel: the screen's, taken again at each
    // paint; set for pictures made off the screen.
    double PixelDensity() const { return pixelDensity_; }
    void SetPixelDensity(double Value);
    // Paints the still picture again.
    void Redraw();
    // What the rack shows now, at its pixel density.
    QImage Picture() const;
    // How often the still picture was painted for the window.
    int StillPaints() const { return still_.Paints(); }

    // --- animation
    // One frame of the current mode's motion: the spinner turns, a ball rolls
    // in by the steps the frame's time holds, or a sort moves on.
    void Advance();
    bool AnimationRunning() const { return running_; }
    // The ms between frames of the current mode.
    std::uint16_t AnimationInterval() const { return animationInterval_; }
    void SetAnimationInterval(std::uint16_t Value);
    double FrameInterval() const { return animationInterval_; }
    // Something else calls Advance at the mode's interval: the rack's own
    // timer stops, and Wake is called whenever the rack starts or stops
    // moving or its interval changes. An empty function gives the rack its
    // own timer back.
    void SetDriver(std::function<void()> Wake);
    bool Driven() const { return bool(wakeDriver_); }
    // The rack's own timer runs (never while driven).
    bool OwnTimerActive() const { return timer_.isActive(); }

    // --- layout and animation state (read-only), in layout units
    int BallSize() const { return ballSize_; }
    int BallTop() const { return ballTop_; }
    double SlotWidth() const { return slotWidth_; }
    const RackBall &Slot(int Index) const { return rackSlots_.at(std::size_t(Index)); }
    const RackBall &AddingBall() const { return addingBall_; }
    int AddSlot() const { return addSlot_; }
    int SortPos() const { return sortPos_; }
    const RackBall &SwapA() const { return swapA_; }
    const RackBall &SwapB() const { return swapB_; }
    TBallRackSpinner *Spinner() const { return spinner_.get(); }
    TRenderedBalls *RenderedBalls() const { return renderedBalls_.get(); }

    // A click (mouse, Space, Enter, or the accessible press).
    std::function<void()> OnClick;
    std::function<void(TBallRack *Sender)> OnSortingFinished;
    std::function<void(TBallRack *Sender)> OnAddingFinished;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    // Takes the widget's size: at least the smallest rack, then the slots
    // laid out again.
    void Fit();
    void LayoutSlots();
    // Both parts paint in device pixels (the painter is scaled to them).
    void PaintStill(QPainter &Painter) const;
    void PaintMoving(QPainter &Painter) const;
    void PaintRackBall(QPainter &Painter, int Number, int X, int Y) const;
    // The dividers between groups, and the bar under a bonus pool's slots.
    void PaintGroupLines(QPainter &Painter, int Height) const;
    // A length in layout units in device pixels (rounded, halves to even),
    // and one layout unit, at least one pixel.
    int ToPixels(double Units) const;
    int UnitPixels() const;
    QFont PixelFont() const;
    QColor QtColour(TColor Colour) const;
    void StartAnimation();
    void StopAnimation();
    // Runs the own timer at the mode's interval while moving, or tells the
    // driver.
    void FollowAnimation();
    void AnimationStopped();
    void SpinnerFrame();
    // The spinner's top-left corner, in device pixels.
    QPoint SpinnerTopLeft() const;
    // A square of Side device pixels from TopLeft, in widget pixels with a
    // pixel more each side (for a fractional pixel density): what to repaint
    // when only that square changed.
    QRect SquareToRepaint(QPoint TopLeft, int Side) const;
    void AddingFrame();
    // One 11 ms step of a ball rolling in: down, left, or into its slot.
    void AddingStep();
    void SortingFrame();
    void FindNextSwap();
    int MinIndexFrom(int B) const;
    void ExchangeSlots(int A, int B);
    void EmptySlots();

    int nSlots_ = 0;
    RackMode mode_ = rmNone;
    RackMode prevMode_ = rmNone;
    TColor colour_ = clBtnFace;
    TColor borderColour_ = clBlack;
    bool borderVisible_ = true;
    std::string hint_;
    double layoutScale_ = 1.0;
    double pixelDensity_ = 1.0;
    bool running_ = false;
    std::uint16_t animationInterval_ = 83;
    QTimer timer_;
    std::function<void()> wakeDriver_;
    bool pressed_ = false;
    TStaticPicture still_;
    BallRackStyle style_ = brPlain;
    TColor markerColourOff_ = 0x808080;
    TColor markerColourLit_ = 0x80FFFF;
    int markerHeight_ = 0;
    int markerWidth_ = 9;
    std::unique_ptr<TRenderedBalls> renderedBalls_;
    std::unique_ptr<TBallRackSpinner> spinner_;
    // Slots 1 to 200; index 0 is not used.
    std::array<RackBall, 201> rackSlots_{};
    TRackGroups groups_;
    int ballSize_ = 0;
    // The rack's size in layout units, and a ball's in device pixels.
    int layoutWidth_ = 0;
    int layoutHeight_ = 0;
    int ballPixels_ = 0;
    std::uint8_t addSlot_ = 0;
    RackBall addingBall_;
    // Steps of the ball rolling in that the frames so far held and did not
    // take yet (less than one).
    double addingSteps_ = 0;
    double slotWidth_ = 0;
    int ballTop_ = 0;
    std::uint8_t sortPos_ = NoBall;
    RackBall swapA_;
    RackBall swapB_;
};
