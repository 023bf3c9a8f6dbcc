#include "controls/BalloonWindow.h"

#include "platform/Guard.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

namespace {

TPoint CursorPos()
{
    const QPoint p = QCursor::pos();
    return TPoint(p.x(), p.y());
}

QPolygon ToPolygon(const std::array<TPoint, 7> &pts)
{
    QPolygon poly;
    for (const TPoint &p : pts)
        poly << QPoint(p.X, p.Y);
    return poly;
}

} // namespace

TBubbleHintWindow::TBubbleHintWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.SetOnTimer([this] { HintTick(); });
}

TBubbleHintWindow::~TBubbleHintWindow() = default;

TBubbleHintWindow::TGeometry TBubbleHintWindow::Measure(int w, int h, TPoint mouse)
{
    TGeometry g;
    const int balloonHeight = 2 * (h + 3) + 5;
    const int balloonWidth = w + 6 + h / 2;
    g.BitmapWidth = balloonWidth;
    g.BitmapHeight = balloonHeight + 4;
    TRect r(mouse.X - balloonWidth, mouse.Y - balloonHeight, mouse.X, mouse.Y);
    if (r.Left < 0) {
        r.Left = 0;
        r.Right = balloonWidth;
    }
    if (r.Top < 0) {
        r.Top = 0;
        r.Bottom = balloonHeight;
    }
    g.Window = r;
    return g;
}

std::array<TPoint, 7> TBubbleHintWindow::BalloonOutline(int w, int h)
{
    const int a = w + 6 + h / 2, b = 2 * (h + 3) + 5;
    return {TPoint(0, 0), TPoint(w + 6, 0), TPoint(w + 6, h + 6), TPoint(a, b + 4),
            TPoint(w + 6 - h, h + 6), TPoint(0, h + 6), TPoint(0, 0)};
}

std::array<TPoint, 7> TBubbleHintWindow::ShadowOutline(int w, int h)
{
    auto pts = BalloonOutline(w, h);
    for (size_t i = 0; i < pts.size(); ++i)
        if (i != 3) { // the tail's tip stays where it is
            pts[i].X += 5;
            pts[i].Y += 5;
        }
    return pts;
}

void TBubbleHintWindow::MeasureText(const std::string &text, int &w, int &h)
{
    TCanvas &c = bitmap_.Canvas();
    h = c.TextHeight(text);
    w = c.TextWidth(text);
}

void TBubbleHintWindow::ActivateHint(const std::string &hint)
{
    ActivateHintAt(hint, CursorPos());
}

void TBubbleHintWindow::ActivateHintAt(const std::string &hint, TPoint mouse)
{
    if (!hintsAllowed_)
        return;
    int w = 0, h = 0;
    MeasureText(hint, w, h);
    const TGeometry g = Measure(w, h, mouse);
    bitmap_.SetSize(g.BitmapWidth, g.BitmapHeight);

    // What the screen shows under the balloon, so that it seems see-through.
    QImage shot;
    if (QScreen *screen = QGuiApplication::screenAt(QPoint(mouse.X, mouse.Y)))
        shot = screen->grabWindow(0, g.Window.Left, g.Window.Top, g.BitmapWidth, g.BitmapHeight).toImage();
    else if (QScreen *primary = QGuiApplication::primaryScreen())
        shot = primary->grabWindow(0, g.Window.Left, g.Window.Top, g.BitmapWidth, g.BitmapHeight).toImage();
    if (shot.isNull()) {
        shot = QImage(g.BitmapWidth, g.BitmapHeight, QImage::Format_RGB32);
        shot.fill(ColorToQColor(clBtnFace));
    }
    snapshot_ = shot.convertToFormat(QImage::Format_RGB32).copy(0, 0, g.BitmapWidth, g.BitmapHeight);

    caption_ = hint;
    setGeometry(g.Window.Left, g.Window.Top, g.Window.Width(), g.Window.Height());
    show();
    update();
    timer_.SetEnabled(true);
    tickCount_ = 0;
}

void TBubbleHintWindow::CancelHint()
{
    hide();
}

void TBubbleHintWindow::MouseMoved(TPoint screenPos)
{
    if (!hintsAllowed_ && !(screenPos == cancelPos_))
        hintsAllowed_ = true;
}

void TBubbleHintWindow::HintTick()
{
    timer_.SetEnabled(false);
    ++tickCount_;
    if (tickCount_ < 3) {
        timer_.SetEnabled(true);
        return;
    }
    hintsAllowed_ = false;
    cancelPos_ = CursorPos();
    CancelHint();
}

QImage TBubbleHintWindow::Compose()
{
    int w = 0, h = 0;
    MeasureText(caption_, w, h);
    if (!snapshot_.isNull() && snapshot_.width() == bitmap_.Width() && snapshot_.height() == bitmap_.Height())
        bitmap_.SetImage(snapshot_);
    TCanvas &c = bitmap_.Canvas();
    const auto balloon = BalloonOutline(w, h);
    const auto shadow = ShadowOutline(w, h);

    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clInfoBk;
    c.Polygon(balloon.data(), int(balloon.size()));

    c.Font.SetColor(clBlack);
    c.Brush.Style = bsClear;
    c.TextOut(3, 3, caption_);

    // A 50 % dithered shadow where the shadow lies outside the balloon.
    const QRegion balloonRegion(ToPolygon(balloon), Qt::WindingFill);
    const QRegion shadowRegion(ToPolygon(shadow), Qt::WindingFill);
    const TColor grey = RGBColor(128, 128, 128);
    for (int x = 1; x <= width(); ++x)
        for (int y = 1; y <= height(); ++y)
            if ((x + y) % 2 == 0 && shadowRegion.contains(QPoint(x, y)) && !balloonRegion.contains(QPoint(x, y)))
                c.SetPixel(x, y, grey);
    c.EndPaint();
    return bitmap_.Image().copy(0, 0, width(), height());
}

void TBubbleHintWindow::paintEvent(QPaintEvent *)
{
    QImage composed;
    Guarded([&] { composed = Compose(); });
    QPainter p(this);
    if (!composed.isNull())
        p.drawImage(0, 0, composed);
}
