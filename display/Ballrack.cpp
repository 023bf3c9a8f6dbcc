#include "display/Ballrack.h"

#include "display/AccessibleViews.h"
#include "display/Ballrack_spinner.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "core/geometry/Sine.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return int(std::lrint(v));
}

// The spinner turns on the machine's default 89 ms frames, 15 degrees a
// frame. A ball rolling in has 22 ms frames. Both move by their speed times
// the time between their frames: the spinner 15 degrees per 89 ms, a ball by
// steps of 11 ms (2 units down, then 5 to the left), as many a frame as the
// frame's time holds, so it takes the same path in the same time. A sort
// runs on 25 ms frames.
constexpr std::uint16_t AddingInterval = 22;
constexpr double AddingStepMs = 11;
constexpr std::uint16_t SpinnerInterval = 89;
constexpr double SpinnerDegreesPerMs = 15.0 / 89;
constexpr std::uint16_t SortingInterval = 25;
} // namespace

TBallRack::TBallRack(QWidget *Owner)
    : QWidget(Owner), still_([this](QPainter &Painter, const QSize &) { PaintStill(Painter); })
{
    InstallDisplayAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    pixelDensity_ = devicePixelRatioF();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
    // A click copies the numbers or picks at once: Tab reaches the rack and
    // Space or Enter clicks it.
    setFocusPolicy(Qt::StrongFocus);
    spinner_ = std::make_unique<TBallRackSpinner>(false);
    renderedBalls_ = std::make_unique<TRenderedBalls>();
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
    SetBounds(x(), y(), 200, 50);
    SetMarkerHeight(5);
    SetNSlots(6);
}

TBallRack::~TBallRack()
{
    // The owner is going away: stopping completes an add or a sort, but must
    // not call back into handlers of a window that is being destroyed.
    OnSortingFinished = nullptr;
    OnAddingFinished = nullptr;
    StopAnimation();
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
    if (groups_.SetSizes(Sizes) && !AnimationRunning())
        Redraw();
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
        if (groups_.GroupOf(i) == groups_.GroupOf(B) &&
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

void TBallRack::SetBounds(int Left, int Top, int Width, int Height)
{
    setGeometry(Left, Top, Width, Height);
    // A hidden widget gets its resize event only when shown.
    Fit();
}

void TBallRack::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    Fit();
}

void TBallRack::Fit()
{
    // At least 200 x 50 layout units.
    const int minWidth = int(std::lround(200 * layoutScale_));
    const int minHeight = int(std::lround(50 * layoutScale_));
    if (width() < minWidth || height() < minHeight) {
        resize(minWidth, minHeight);
        if (width() < minWidth || height() < minHeight)
            return;
    }
    LayoutSlots();
    Redraw();
}

void TBallRack::SetColor(TColor Value)
{
    if (Value == colour_)
        return;
    colour_ = Value;
    spinner_->SetBackground(Value);
    Redraw();
}

void TBallRack::SetBorderVisible(bool Value)
{
    if (Value == borderVisible_)
        return;
    borderVisible_ = Value;
    Redraw();
}

void TBallRack::SetHint(const std::string &Value)
{
    hint_ = Value;
    setToolTip(QString::fromStdString(Value));
}

void TBallRack::SetLayoutScale(double Value)
{
    Value = std::clamp(Value, 0.25, 8.0);
    if (Value == layoutScale_)
        return;
    layoutScale_ = Value;
    LayoutSlots();
    Redraw();
}

void TBallRack::SetPixelDensity(double Value)
{
    if (Value <= 0 || Value == pixelDensity_)
        return;
    pixelDensity_ = Value;
    LayoutSlots();
    Redraw();
}

void TBallRack::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        Redraw();
}

int TBallRack::ToPixels(double Units) const
{
    return RoundEven(Units * layoutScale_ * pixelDensity_);
}

int TBallRack::UnitPixels() const
{
    return std::max(1, ToPixels(1));
}

QFont TBallRack::PixelFont() const
{
    // The rack's font at the device pixels' size.
    QFont f = font();
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * pixelDensity_))));
    else
        f.setPointSizeF(f.pointSizeF() * pixelDensity_);
    return f;
}

QColor TBallRack::QtColour(TColor Colour) const
{
    return ColorToQColor(Colour);
}

void TBallRack::LayoutSlots()
{
    // The rack's size in layout units is a whole number: the window lays
    // it out as its designed size times the scale.
    layoutWidth_ = std::max(1, int(std::lround(width() / layoutScale_)));
    layoutHeight_ = std::max(1, int(std::lround(height() / layoutScale_)));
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

void TBallRack::Redraw()
{
    still_.Invalidate();
    NotifyValueChanged(this);
    update();
}

void TBallRack::paintEvent(QPaintEvent *)
{
    // The window may have moved to a screen of another density.
    if (devicePixelRatioF() != pixelDensity_) {
        pixelDensity_ = devicePixelRatioF();
        LayoutSlots();
        still_.Invalidate();
    }
    QPainter p(this);
    p.drawPixmap(0, 0, still_.For(*this));
    p.scale(1 / pixelDensity_, 1 / pixelDensity_);
    PaintMoving(p);
}

QImage TBallRack::Picture() const
{
    QImage image(size() * pixelDensity_, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelDensity_);
    QPainter p(&image);
    PaintStill(p);
    p.resetTransform();
    p.scale(1 / pixelDensity_, 1 / pixelDensity_);
    PaintMoving(p);
    return image;
}

void TBallRack::PaintStill(QPainter &Painter) const
{
    if (!renderedBalls_)
        return;
    Painter.save();
    Painter.scale(1 / pixelDensity_, 1 / pixelDensity_);
    const int w = int(std::lround(width() * pixelDensity_));
    const int h = int(std::lround(height() * pixelDensity_));
    Painter.fillRect(QRect(0, 0, w, h), QtColour(colour_));
    const int slot = RoundEven(slotWidth_);
    const int half = slot / 2;
    const int markerLeft = (slot - markerWidth_) / 2;
    const int apexY = ToPixels(markerHeight_);
    const int line = UnitPixels();
    QPen pen(Qt::black);
    pen.setWidth(line <= 1 ? 0 : line);
    pen.setCapStyle(line <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    double x = 0;
    for (int i = 1; i <= nSlots_; ++i) {
        const RackBall &b = rackSlots_[std::size_t(i)];
        const int leftX = ToPixels(markerLeft + RoundEven(x));
        const int rightX = leftX + ToPixels(markerWidth_);
        const int apexX = ToPixels(RoundEven(x) + half);
        Painter.setPen(pen);
        Painter.setBrush(QtColour(b.Number != NoBall ? markerColourLit_ : markerColourOff_));
        Painter.drawPolygon(QPolygon({QPoint(leftX, 0), QPoint(rightX, 0), QPoint(apexX, apexY)}));
        if (b.Number != NoBall)
            PaintRackBall(Painter, b.Number, b.X, b.Y);
        x += slotWidth_;
    }
    PaintGroupLines(Painter, h);
    if (borderVisible_) {
        // A line one layout unit wide, inside the rack's edge.
        const QColor c = QtColour(borderColour_);
        Painter.fillRect(QRect(0, 0, w, line), c);
        Painter.fillRect(QRect(0, h - line, w, line), c);
        Painter.fillRect(QRect(0, 0, line, h), c);
        Painter.fillRect(QRect(w - line, 0, line, h), c);
    }
    Painter.restore();
}

void TBallRack::PaintMoving(QPainter &Painter) const
{
    switch (mode_) {
    case rmSelecting:
    case rmAdding: {
        // The spinner stands still while a ball rolls in.
        if (mode_ == rmAdding && prevMode_ != rmSelecting)
            break;
        spinner_->Draw(Painter, SpinnerTopLeft(), 0);
        break;
    }
    case rmSorting:
        if (sortPos_ != NoBall) {
            PaintRackBall(Painter, swapA_.Number, swapA_.X, swapA_.Y);
            PaintRackBall(Painter, swapB_.Number, swapB_.X, swapB_.Y);
        }
        break;
    case rmNone:
        break;
    }
    if (mode_ == rmAdding)
        PaintRackBall(Painter, addingBall_.Number, addingBall_.X, addingBall_.Y);
}

void TBallRack::PaintGroupLines(QPainter &Painter, int Height) const
{
    const int line = UnitPixels();
    for (const int i : groups_.Dividers(nSlots_)) {
        const int x = ToPixels(RoundEven((i - 1) * slotWidth_));
        Painter.fillRect(QRect(QPoint(x - line, ToPixels(markerHeight_ + 1)), QPoint(x + line - 1, Height - line - 1)),
                         QtColour(clNavy));
    }
    // The slots of a bonus pool stand on a bar of the bonus colour (the
    // receiving ticket's), as a play slip marks its bonus box.
    for (int slot = 1; slot <= nSlots_; ++slot) {
        if (groups_.GroupOf(slot) == 0)
            continue;
        const int left = ToPixels(RoundEven((slot - 1) * slotWidth_)) + line;
        const int right = ToPixels(RoundEven(slot * slotWidth_)) - line;
        Painter.fillRect(QRect(QPoint(left, Height - 3 * line), QPoint(right - 1, Height - line - 1)),
                         QtColour(BonusBarColour));
    }
}

void TBallRack::PaintRackBall(QPainter &Painter, int Number, int X, int Y) const
{
    // An empty slot travelling in a sort has no ball to show.
    if (Number == NoBall)
        return;
    const int left = ToPixels(X), top = ToPixels(Y);
    renderedBalls_->DrawBall(Number, Painter, BallColourIndex(Number), QPoint(left, top));
    const QString text = QString::number(Number);
    Painter.save();
    Painter.setFont(PixelFont());
    const QFontMetrics metrics = Painter.fontMetrics();
    const int tx = left + (ballPixels_ - metrics.horizontalAdvance(text)) / 2;
    const int ty = top + (ballPixels_ - metrics.height()) / 2 + metrics.ascent();
    if (style_ == brRendered) {
        const int d = UnitPixels();
        Painter.setPen(Qt::white);
        Painter.drawText(tx - d, ty - d, text);
        Painter.setPen(QColor(0x80, 0x80, 0x80));
        Painter.drawText(tx + d, ty + d, text);
    }
    Painter.setPen(Qt::black);
    Painter.drawText(tx, ty, text);
    Painter.restore();
}

void TBallRack::keyPressEvent(QKeyEvent *Event)
{
    const int key = Event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !Event->isAutoRepeat()) {
        if (OnClick)
            OnClick();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TBallRack::mousePressEvent(QMouseEvent *Event)
{
    pressed_ = Event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(Event);
}

void TBallRack::mouseReleaseEvent(QMouseEvent *Event)
{
    const bool click = pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(Event);
    if (click && OnClick)
        OnClick();
}

void TBallRack::focusInEvent(QFocusEvent *Event)
{
    // The frame shows where the keyboard is.
    borderColour_ = clHighlight;
    Redraw();
    QWidget::focusInEvent(Event);
}

void TBallRack::focusOutEvent(QFocusEvent *Event)
{
    borderColour_ = clBlack;
    Redraw();
    QWidget::focusOutEvent(Event);
}

// ---------------------------------------------------------------------------
// Modes and animation

void TBallRack::SetMode(RackMode Value)
{
    if (Value == mode_)
        return;
    prevMode_ = mode_;
    mode_ = Value;
    update();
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

void TBallRack::SetAnimationInterval(std::uint16_t Value)
{
    animationInterval_ = std::max<std::uint16_t>(1, Value);
    if (running_)
        FollowAnimation();
}

void TBallRack::SetDriver(std::function<void()> Wake)
{
    wakeDriver_ = std::move(Wake);
    if (wakeDriver_)
        timer_.stop();
    FollowAnimation();
}

void TBallRack::FollowAnimation()
{
    if (wakeDriver_) {
        wakeDriver_();
    } else if (running_) {
        timer_.start(animationInterval_);
    } else {
        timer_.stop();
    }
}

void TBallRack::StartAnimation()
{
    if (running_)
        return;
    running_ = true;
    FollowAnimation();
}

void TBallRack::StopAnimation()
{
    if (!running_)
        return;
    running_ = false;
    FollowAnimation();
    AnimationStopped();
}

void TBallRack::Advance()
{
    if (!running_)
        return;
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

QPoint TBallRack::SpinnerTopLeft() const
{
    const int slot = RoundEven(slotWidth_);
    const int sx = (layoutWidth_ - slot - 2) + (slot - ballSize_) / 2;
    const int sy = (layoutHeight_ - markerHeight_ - ballSize_) / 2 + markerHeight_;
    return QPoint(ToPixels(sx), ToPixels(sy));
}

void TBallRack::SpinnerFrame()
{
    spinner_->Turn(SpinnerDegreesPerMs * FrameInterval());
    // Only the spinner moves: its square is painted again, not the whole
    // rack.
    update(SquareToRepaint(SpinnerTopLeft(), spinner_->Size()));
}

QRect TBallRack::SquareToRepaint(QPoint TopLeft, int Side) const
{
    const QPointF topLeft = QPointF(TopLeft) / pixelDensity_;
    const double side = Side / pixelDensity_;
    return QRectF(topLeft, QSizeF(side, side)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TBallRack::AddingFrame()
{
    // The steps this frame's time holds; what is left over counts towards
    // the next frame.
    addingSteps_ += FrameInterval() / AddingStepMs;
    // Only the rolling ball moves: where it was and where it is now are
    // painted again (its landing repaints the whole rack anyway).
    const auto ballSquare = [this] {
        return SquareToRepaint(QPoint(ToPixels(addingBall_.X), ToPixels(addingBall_.Y)), ballPixels_);
    };
    const QRect from = ballSquare();
    while (addingSteps_ >= 1 - 1e-9 && mode_ == rmAdding) {
        addingSteps_ -= 1;
        AddingStep();
    }
    update(from.united(ballSquare()));
    if (mode_ != rmAdding && OnAddingFinished) {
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
        SetMode(addSlot_ == nSlots_ ? rmNone : rmSelecting);
    }
}

void TBallRack::SortingFrame()
{
    update();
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
    // The completed picture.
    Redraw();
}
