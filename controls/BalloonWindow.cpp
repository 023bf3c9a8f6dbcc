/*
 * Shows a hint as a balloon composed over a screenshot of the area it covers, and hides it after a
 * few timer ticks. ActivateHintAt measures the text, places the window with Measure and stores a
 * grab of the screen under it as snapshot_. paintEvent then draws Compose's picture: the outline,
 * the text and the dithered shadow over a copy of that snapshot. The one-second timer counts ticks
 * from the last activation. The third tick hides the balloon and records the pointer, and hints
 * stay off until MouseMoved reports another position.
 */
#include "controls/BalloonWindow.h"

#include "platform/Guard.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

namespace {

// The balloon's text: Arial 11 pixels high, as the hint window's own font.
QFont BalloonFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

// A 50 % dither: grey where x + y is even, clear elsewhere.
QBrush DitherBrush()
{
    QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    tile.setPixelColor(0, 0, QColor(128, 128, 128));
    tile.setPixelColor(1, 1, QColor(128, 128, 128));
    return QBrush(tile);
}

// The pixels whose centres lie inside the polygon (winding rule).
QPainterPath Area(const QPolygon &outline)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(outline).translated(0.5, 0.5));
    return path;
}

} // namespace

BalloonWindow::BalloonWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(BalloonFont());
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Guarded([this] { HintTick(); }); });
    timer_.start();
}

BalloonWindow::~BalloonWindow() = default;

BalloonWindow::TGeometry BalloonWindow::Measure(int w, int h, QPoint mouse)
{
    // Example: text 100 by 14 at mouse (500, 300) gives height 2·17+5 = 39 and width 100+6+7 =
    // 113, so the rectangle is (387, 261, 113, 39) and the picture 113 by 43; at mouse (50, 20) it
    // moves to (0, 0).
    const int balloonHeight = 2 * (h + 3) + 5;
    const int balloonWidth = w + 6 + h / 2;
    QRect r(mouse.x() - balloonWidth, mouse.y() - balloonHeight, balloonWidth, balloonHeight);
    if (r.left() < 0)
        r.moveLeft(0);
    if (r.top() < 0)
        r.moveTop(0);
    return {r, QSize(balloonWidth, balloonHeight + 4)};
}

QPolygon BalloonWindow::BalloonOutline(int w, int h)
{
    // For the same 100 by 14 text the points are (0,0), (106,0), (106,20), (113,43), (92,20),
    // (0,20): a box 106 by 20 with a tail from its lower right edge to the pointer.
    const int a = w + 6 + h / 2, b = 2 * (h + 3) + 5;
    return QPolygon({QPoint(0, 0), QPoint(w + 6, 0), QPoint(w + 6, h + 6), QPoint(a, b + 4), QPoint(w + 6 - h, h + 6),
                     QPoint(0, h + 6), QPoint(0, 0)});
}

QPolygon BalloonWindow::ShadowOutline(int w, int h)
{
    QPolygon pts = BalloonOutline(w, h);
    for (int i = 0; i < pts.size(); ++i)
        if (i != 3) // the tail's tip stays where it is
            pts[i] += QPoint(5, 5);
    return pts;
}

QSize BalloonWindow::TextSize(const QString &text) const
{
    const QFontMetrics m(font());
    return QSize(m.horizontalAdvance(text), m.height());
}

void BalloonWindow::ActivateHint(const QString &hint)
{
    ActivateHintAt(hint, QCursor::pos());
}

void BalloonWindow::ActivateHintAt(const QString &hint, QPoint mouse)
{
    if (!hintsAllowed_)
        return;
    const QSize text = TextSize(hint);
    const TGeometry g = Measure(text.width(), text.height(), mouse);

    // What the screen shows under the balloon, so that it seems see-through.
    QScreen *screen = QGuiApplication::screenAt(mouse);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QImage shot;
    if (screen)
        shot = screen->grabWindow(0, g.Window.left(), g.Window.top(), g.Picture.width(), g.Picture.height()).toImage();
    // When no grab was made or its size differs from the picture's, a button-coloured image of the
    // exact size is used, with whatever was grabbed drawn at its top left.
    if (shot.size() != g.Picture) {
        QImage filled(g.Picture, QImage::Format_RGB32);
        filled.fill(QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
        if (!shot.isNull()) {
            QPainter p(&filled);
            p.drawImage(0, 0, shot);
        }
        shot = filled;
    }
    snapshot_ = shot.convertToFormat(QImage::Format_RGB32);

    caption_ = hint;
    setGeometry(g.Window);
    show();
    update();
    timer_.start();
    // The count restarts after the timer does, so each balloon gets its full three ticks.
    tickCount_ = 0;
}

void BalloonWindow::CancelHint()
{
    hide();
}

void BalloonWindow::MouseMoved(QPoint screenPos)
{
    // Once hints are allowed, moves change nothing; a move to exactly the position where the
    // balloon timed out keeps them blocked.
    if (!hintsAllowed_ && screenPos != cancelPos_)
        hintsAllowed_ = true;
}

void BalloonWindow::HintTick()
{
    timer_.stop();
    ++tickCount_;
    // Ticks 1 and 2 restart the timer. Tick 3 leaves it stopped until the next activation. The
    // timer runs from construction, so this also happens about three seconds after start-up.
    if (tickCount_ < 3) {
        timer_.start();
        return;
    }
    hintsAllowed_ = false;
    cancelPos_ = QCursor::pos();
    CancelHint();
}

QImage BalloonWindow::Compose() const
{
    const QSize text = TextSize(caption_);
    const QPolygon balloon = BalloonOutline(text.width(), text.height());
    const QPolygon shadow = ShadowOutline(text.width(), text.height());
    // Drawing on a copy keeps the snapshot unchanged, so every repaint starts from the same
    // background.
    QImage picture = snapshot_;
    // Without a snapshot (Compose called before any activation), a button-coloured picture of the
    // measured size is used instead.
    if (picture.isNull()) {
        picture = QImage(Measure(text.width(), text.height(), QPoint()).Picture, QImage::Format_RGB32);
        picture.fill(QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    }
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
    // The half-pixel shift and the cosmetic pen put the outline on the same pixels that Area
    // counts as inside.
    p.drawPolygon(QPolygonF(balloon).translated(0.5, 0.5), Qt::WindingFill);

    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(3, 3 + p.fontMetrics().ascent(), caption_);

    // The dithered shadow where it lies outside the balloon.
    p.setClipPath(Area(shadow).subtracted(Area(balloon)));
    p.fillRect(picture.rect(), DitherBrush());
    return picture;
}

void BalloonWindow::paintEvent(QPaintEvent *)
{
    QImage composed;
    // If Compose fails inside Guarded, composed stays a null image.
    Guarded([&] { composed = Compose(); });
    QPainter p(this);
    p.drawImage(0, 0, composed);
}
