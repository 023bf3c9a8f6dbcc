// The lottery ball machine's view: paints the model with QPainter. See
// Machine.h.
#include "machine/Machine.h"

#include "core/geometry/Sine.h"
#include "core/machine/MachineModel.h"
#include "core/text/miscio.h"
#include "display/AccessibleViews.h"
#include "display/DrawHelpers.h"
#include "display/RenderedBalls.h"
#include "display/ballgroups.h"
#include "images/PictureFiles.h"
#include "images/PictureReader.h"
#include "platform/Guard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// What a screen reader is told of the machine: its name, that it is an
// animation, and its state as the value and the description (AT-SPI shows
// only a number as a value; a screen reader there reads the description, as
// it does the tickets' and the rack's numbers).
class TMachineAccessible : public QAccessibleWidget
{
public:
    explicit TMachineAccessible(TLotteryMachine *machine) : QAccessibleWidget(machine, QAccessible::Animation) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *machine = static_cast<const TLotteryMachine *>(widget());
        if (t == QAccessible::Value || t == QAccessible::Description)
            return machine->StateText();
        if (t == QAccessible::Name && machine->accessibleName().isEmpty())
            return QStringLiteral("Lottery machine");
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *MachineAccessibleFactory(const QString &, QObject *object)
{
    // The view has no meta-object of its own: it is asked for as a QWidget.
    if (object && object->isWidgetType())
        if (auto *machine = dynamic_cast<TLotteryMachine *>(object))
            return new TMachineAccessible(machine);
    return nullptr;
}

} // namespace

TLotteryMachine::TLotteryMachine(const TMachineModel &model, QWidget *parent)
    : QWidget(parent), model_(model), balls_(std::make_unique<TRenderedBalls>()),
      backgroundColour_(palette().color(QPalette::Button))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MachineAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName("TLotteryMachine");
    // Every pixel is painted: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(TMachineSettings::MinSide / 2, TMachineSettings::MinSide / 2);
    // The release point turns with the keys too: Tab reaches the drum.
    setFocusPolicy(Qt::StrongFocus);
    ResetTrigCache();
    SettingsChanged();
}

TLotteryMachine::~TLotteryMachine() = default;

// ---------------------------------------------------------------------------
// Settings and colours

void TLotteryMachine::SettingsChanged()
{
    const TMachineSettings &s = model_.Settings();
    balls_->SetRendered(s.Rendered);
    if (s.BackgroundFolder != backgroundFolder_ || !backgroundListed_) {
        backgroundFolder_ = s.BackgroundFolder;
        backgroundListed_ = false;
    }
    const bool was = backgroundEnabled_;
    backgroundEnabled_ = s.BackgroundImage;
    if (backgroundEnabled_) {
        // The folder is scanned when pictures are wanted, not while a pick runs.
        if (!backgroundListed_ && !model_.Running())
            ListBackgroundFiles();
        if (backgroundFiles_.empty())
            backgroundEnabled_ = false;
    }
    if (backgroundEnabled_ || was != backgroundEnabled_)
        RefreshBackground();
    update();
}

void TLotteryMachine::SetMachineColor(const QColor &colour)
{
    if (colour == machineColour_)
        return;
    machineColour_ = colour;
    drumValid_ = false;
    update();
}

void TLotteryMachine::SetBackgroundColor(const QColor &colour)
{
    if (colour == backgroundColour_)
        return;
    backgroundColour_ = colour;
    drumValid_ = false;
    update();
}

// ---------------------------------------------------------------------------
// Background pictures

void TLotteryMachine::ListBackgroundFiles()
{
    backgroundFiles_ = TMiscImageLib::ListJpegFiles(backgroundFolder_);
    backgroundListed_ = true;
    backgroundIndex_ = 0;
    backgroundTicks_ = 0;
}

void TLotteryMachine::RefreshBackground()
{
    if (!backgroundEnabled_ || backgroundFiles_.empty()) {
        if (!backgroundPicture_.isNull()) {
            backgroundPicture_ = QImage();
            drumValid_ = false;
        }
        return;
    }
    if (backgroundIndex_ < 0 || backgroundIndex_ >= int(backgroundFiles_.size()))
        backgroundIndex_ = 0;
    const QRect drum = DrumRect();
    const int side = int(std::lround(drum.width() * devicePixelRatioF()));
    TImageReaderThread::Create(
        backgroundFiles_[std::size_t(backgroundIndex_)], this,
        [this](TImageReaderThread &loader) { BackgroundLoaded(loader.Image.Picture()); }, side, side);
}

void TLotteryMachine::BackgroundLoaded(const QImage &picture)
{
    // A picture that arrives after the pictures were switched off is not shown.
    backgroundPicture_ = backgroundEnabled_ ? picture : QImage();
    drumValid_ = false;
    update();
}

void TLotteryMachine::Advance()
{
    if (backgroundEnabled_ && model_.Running() && !backgroundFiles_.empty() &&
        ++backgroundTicks_ > model_.Settings().BackgroundInterval) {
        backgroundTicks_ = 0;
        if (++backgroundIndex_ >= int(backgroundFiles_.size()))
            backgroundIndex_ = 0;
        RefreshBackground();
    }
    update();
    AnnounceState();
}

// ---------------------------------------------------------------------------
// State

QString TLotteryMachine::StateText() const
{
    int inDrum = 0;
    for (int i = 0; i <= model_.GetMaxNumbers(); ++i)
        if (model_.Ball(i).Active)
            ++inDrum;
    const char *state = !model_.Running() ? "idle" : model_.GetSelecting() ? "selecting" : "dropping";
    return QStringLiteral("%1, %2 balls in the drum, %3 picked, release angle %4")
        .arg(QLatin1String(state))
        .arg(inDrum)
        .arg(model_.GetPickedTotal())
        .arg(model_.GetReleaseAngle());
}

void TLotteryMachine::AnnounceState()
{
    if (!QAccessible::isActive())
        return;
    // Only a change is told: a screen reader is not sent the same words
    // every frame.
    QString state = StateText();
    if (state == announcedState_)
        return;
    announcedState_ = std::move(state);
    NotifyValueChanged(this);
}

QRect TLotteryMachine::DrumRect() const
{
    const int side = std::min(width(), height());
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

// ---------------------------------------------------------------------------
// The drag of the release point

void TLotteryMachine::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        e->accept();
    else
        QWidget::mousePressEvent(e);
}

void TLotteryMachine::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton)
        Guarded([&] { DragTo(e->position().toPoint()); });
}

void TLotteryMachine::DragTo(const QPoint &point)
{
    if (model_.Running())
        return;
    const QRect drum = DrumRect();
    const int R = drum.width() / 2;
    const int dx = point.x() - drum.x() - R, dy = drum.y() + R - point.y();
    int angle;
    if (dx == 0) {
        angle = dy < 0 ? 180 : 0;
    } else {
        const int t = RoundEven(std::atan(double(dy) / dx) * 180.0 / M_PI);
        angle = dx > 0 ? 90 - t : -90 - t;
    }
    ChooseReleaseAngle(angle);
}

void TLotteryMachine::ChooseReleaseAngle(int angle)
{
    if (OnReleaseAngleChosen)
        OnReleaseAngleChosen(angle);
    update();
    AnnounceState();
}

// ---------------------------------------------------------------------------
// The keys

int TLotteryMachine::TurnedReleaseAngle(int angle, int degrees)
{
    // As a signed angle the release arc is one range, -159 (anticlockwise)
    // to 159 (clockwise), whole turns taken off first.
    constexpr int Limit = 159;
    int a = angle % 360;
    if (a < 0)
        a += 360;
    const int from = a > 180 ? a - 360 : a;
    const long to = std::clamp(long(from) + degrees, long(-Limit), long(Limit));
    return int(to < 0 ? to + 360 : to);
}

void TLotteryMachine::keyPressEvent(QKeyEvent *e)
{
    int degrees = 0;
    constexpr int WholeArc = 360;
    switch (e->key()) {
    case Qt::Key_Right: case Qt::Key_Up: degrees = KeyStep; break;
    case Qt::Key_Left: case Qt::Key_Down: degrees = -KeyStep; break;
    case Qt::Key_PageUp: degrees = PageStep; break;
    case Qt::Key_PageDown: degrees = -PageStep; break;
    case Qt::Key_End: degrees = WholeArc; break;
    case Qt::Key_Home: degrees = -WholeArc; break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
    Guarded([&] {
        // As a drag: nothing turns while the machine runs.
        if (model_.Running())
            return;
        const int angle = TurnedReleaseAngle(model_.GetReleaseAngle(), degrees);
        if (angle != model_.GetReleaseAngle())
            ChooseReleaseAngle(angle);
    });
}

void TLotteryMachine::focusInEvent(QFocusEvent *e)
{
    update();
    QWidget::focusInEvent(e);
}

void TLotteryMachine::focusOutEvent(QFocusEvent *e)
{
    update();
    QWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------------------
// Painting

const QPixmap &TLotteryMachine::DrumPicture()
{
    const qreal ratio = devicePixelRatioF();
    if (drumValid_ && drum_.size() == size() * ratio && drum_.devicePixelRatio() == ratio)
        return drum_;
    drumValid_ = true;
    drum_ = QPixmap(size() * ratio);
    drum_.setDevicePixelRatio(ratio);
    if (!size().isEmpty()) {
        QPainter p(&drum_);
        PaintBackground(p, size());
    }
    return drum_;
}

void TLotteryMachine::PaintBackground(QPainter &p, const QSize &size)
{
    p.fillRect(QRect(QPoint(0, 0), size), backgroundColour_);
    const QRect drum = DrumRect();
    p.setRenderHint(QPainter::Antialiasing);
    if (backgroundPicture_.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(machineColour_);
        p.drawEllipse(QRectF(drum).adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // The picture stretched over the drum's square, cut to the disc, with a
    // black outline.
    QPainterPath disc;
    disc.addEllipse(QRectF(drum));
    p.save();
    p.setClipPath(disc);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(drum), backgroundPicture_);
    p.restore();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(drum).adjusted(0.5, 0.5, -0.5, -0.5));
}

int TLotteryMachine::NumberFontSize(int digits, int radius)
{
    // The largest pixel size at which the widest number of that many digits,
    // with its white outline, fits inside the ball's square; 0 when even the
    // smallest readable size (8 pixels) does not fit: the balls then show no
    // numbers.
    constexpr int Smallest = 8, Largest = 48;
    if (digits < 1 || digits > 3)
        return 0;
    if (fontRadius_ != radius) {
        fontRadius_ = radius;
        fontSizes_ = {-1, -1, -1};
    }
    int &size = fontSizes_[std::size_t(digits - 1)];
    if (size >= 0)
        return size;
    const int inside = 2 * radius - 2; // the outline takes a pixel each side
    const QString widest(digits, QLatin1Char('8'));
    QFont font = this->font();
    size = 0;
    for (int s = Largest; s >= Smallest; --s) {
        font.setPixelSize(s);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(widest) <= inside && fm.height() <= inside + 2) {
            size = s;
            break;
        }
    }
    return size;
}

void TLotteryMachine::DrawBall(QPainter &p, int number, int x, int y, int kind, int radius)
{
    balls_->DrawBall(number, p, kind, QPoint(x - radius, y - radius));
    if (!model_.Settings().DisplayNumbers)
        return;
    const QString text = QString::number(number);
    if (const int size = NumberFontSize(int(text.size()), radius); size > 0) {
        QFont font = p.font();
        font.setPixelSize(size);
        p.setFont(font);
        TMiscGraphics::DrawCentredText(p, text, QPoint(x, y), Qt::black, true);
    }
}

void TLotteryMachine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, DrumPicture());

    // From here on in device pixels, k of them per drum unit (1 for the
    // window's own size on a plain screen, where every figure below is the
    // model's own).
    const TMachineModel &m = model_;
    const QRect drum = DrumRect();
    const qreal dpr = devicePixelRatioF();
    p.scale(1 / dpr, 1 / dpr);
    p.translate(RoundEven(drum.x() * dpr), RoundEven(drum.y() * dpr));
    p.setFont(font());
    const int R = m.GetDrumRadius(), r = m.GetBallRadius();
    const double k = drum.width() * dpr / std::max(1, m.GetSide());
    const bool scaled = k != 1.0;
    const int C = scaled ? RoundEven(R * k) : R; // the drum's centre
    const int rp = scaled ? RoundEven(r * k) : r; // a ball's radius
    const auto px = [&](double v) { return scaled ? RoundEven(v * k) : RoundEven(v); };
    const int lineWidth = std::max(1, RoundEven(k));
    balls_->SetBallSize(2 * rp);

    // Anticlockwise paddles: short white strokes at the rim; a carried ball
    // lies under its stroke.
    const QPen white(Qt::white, lineWidth);
    {
        const TPaddleSet &set = m.GetAnticlockwisePaddles();
        int a = set.Angle;
        for (int i = 1; i <= 3; ++i) {
            const double Co = Cosine(a), S = Sine(a);
            const QPoint rim(C + px(R * Co), C + px(R * S));
            const QPoint tip(C + px((R - r) * Co), C + px((R - r) * S));
            const int held = set.Held[i];
            if (held >= 0 && held <= TMachineModel::MaxBall)
                DrawBall(p, held, tip.x(), tip.y(), BallColourIndex(held), rp);
            p.setPen(white);
            p.drawLine(rim, tip);
            a = TMiscCore::AddAngle(a, 120);
        }
    }

    // Free balls, and balls still in their tubes. Balls lying still at the
    // bottom show the flash picture.
    const int restLevel = m.GetRestLevel();
    for (int i = 0; i <= m.GetMaxNumbers(); ++i) {
        const TMachineBall &b = m.Ball(i);
        if (!b.Active || b.Held)
            continue;
        const bool resting = !b.InTube && b.Position.y > restLevel && b.SpeedSquared < 2;
        DrawBall(p, i, C + px(b.Position.x), C + px(b.Position.y), resting ? 0 : BallColourIndex(i), rp);
    }

    // Clockwise paddles: white wedges on the rim with an arm from the hub; a
    // carried ball lies under its wedge.
    {
        const TPaddleSet &set = m.GetClockwisePaddles();
        // The arm is drawn white: inverting the pixels under it (as a
        // classic pen would) takes Qt's generic composition path, which
        // costs a frame several times what the rest of it does.
        const QPen arm(Qt::white, lineWidth);
        int a = set.Angle;
        for (int i = 1; i <= 3; ++i) {
            const double Co = Cosine(a), S = Sine(a);
            const QPoint rim(C + px(R * Co), C + px(R * S));
            const QPoint tip(C + px((R - r) * Co), C + px((R - r) * S));
            const QPoint rim5(C + px(Cosine(a + 5) * R), C + px(Sine(a + 5) * R));
            const int held = set.Held[i];
            if (held >= 0 && held <= TMachineModel::MaxBall)
                DrawBall(p, held, tip.x(), tip.y(), BallColourIndex(held), rp);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            const QPoint wedge[3] = {rim, tip, rim5};
            p.drawPolygon(wedge, 3);
            p.setPen(arm);
            p.drawLine(QPoint(C, C), tip);
            a = TMiscCore::AddAngle(a, 120);
        }
    }

    // The hub.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(C - rp, C - rp, 2 * rp - 1, 2 * rp - 1));

    // The tube bank, while balls wait to be handed out.
    if (m.GetTubesVisible()) {
        QPoint bank[4];
        for (int i = 0; i < 4; ++i)
            bank[i] = QPoint(px(m.GetTubeBank()[i].X), px(m.GetTubeBank()[i].Y));
        p.drawPolygon(bank, 4);
    }

    // The ball rolling out along the bottom; it blinks.
    const int eject = m.GetEjectBall();
    if (m.GetEjecting() && eject >= 0 && eject <= TMachineModel::MaxBall)
        DrawBall(p, eject, C + px(m.GetEjectOffset()), px(2 * R - r), m.GetEjectBlink() ? 0 : BallColourIndex(eject),
                 rp);

    if (hasFocus())
        PaintFocusFrame(p);
}

void TLotteryMachine::PaintFocusFrame(QPainter &p)
{
    // A dotted frame just inside the drum's square, as the buttons show
    // theirs, in widget pixels: it shows in the corners beside the disc.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(DrumRect().adjusted(1, 1, -2, -2));
}
