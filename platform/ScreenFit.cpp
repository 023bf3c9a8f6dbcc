/*
 * Works out the screen area a window may use, the frame around it, and a top-left position that
 * keeps that whole frame inside the area. The frame is the window system's own once the window is
 * visible, and a typical frame guessed up to then.
 */
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// A frame not known yet: a title bar and thin borders, as most window
// managers draw them.
constexpr QMargins kExpectedFrame(4, 30, 4, 4);

QScreen *ScreenOf(const QWidget *window)
{
    if (window) {
        if (QScreen *s = window->screen())
            return s;
        if (QScreen *s = QGuiApplication::screenAt(window->geometry().center()))
            return s;
    }
    return QGuiApplication::primaryScreen();
}
} // namespace

QRect AvailableArea(const QWidget *window)
{
    QScreen *screen = ScreenOf(window);
    // With no screen at all, a 640 by 480 area is used.
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

QMargins FrameAllowance(const QWidget *window)
{
    // Frame margins are trusted only from a visible native window, because the window system
    // reports them only after mapping.
    if (window && window->isWindow() && window->windowHandle() && window->windowHandle()->isVisible())
        return window->windowHandle()->frameMargins();
    if (window && (window->windowFlags() & Qt::FramelessWindowHint))
        return {};
    return kExpectedFrame;
}

QSize RoomFor(const QWidget *window, const QRect &area)
{
    const QMargins m = FrameAllowance(window);
    // Example: a 1000x700 area less the expected frame (4, 30, 4, 4) leaves 992x666. Each side is
    // at least 1.
    return QSize(std::max(1, area.width() - m.left() - m.right()), std::max(1, area.height() - m.top() - m.bottom()));
}

QPoint InsideArea(QPoint wanted, QSize frameSize, const QRect &area)
{
    // min is applied before max, so a frame wider than the area puts its left edge on the area's
    // left: an area of width 800 and a frame of 900 give x = left.
    const int x = std::max(area.left(), std::min(wanted.x(), area.left() + area.width() - frameSize.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.top() + area.height() - frameSize.height()));
    return {x, y};
}

QPoint BesideOrInside(const QRect &anchor, QSize frameSize, const QRect &area)
{
    const auto fits = [&](QPoint p) { return area.contains(QRect(p, frameSize)); };
    const QPoint below(anchor.left(), anchor.top() + anchor.height());
    const QPoint right(anchor.left() + anchor.width(), anchor.top());
    const QPoint left(anchor.left() - frameSize.width(), anchor.top());
    // Tried in a fixed order: below, then to the right, then to the left.
    for (QPoint p : {below, right, left})
        if (fits(p))
            return p;
    // Over the anchor, as close to where it would have been below it.
    return InsideArea(below, frameSize, area);
}

void KeepInsideScreen(QWidget *window)
{
    if (!window || window->isFullScreen() || window->isMaximized())
        return;
    const QRect area = AvailableArea(window);
    const QSize room = RoomFor(window, area);
    const QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height())
        window->resize(size.boundedTo(room).expandedTo(window->minimumSize()));
    const QMargins m = FrameAllowance(window);
    // Uses the size after any resize above.
    const QSize frame(window->width() + m.left() + m.right(), window->height() + m.top() + m.bottom());
    // For a top-level widget that is not yet shown, pos() is also the frame's top-left in Qt.
    const QPoint frameTopLeft = window->windowHandle() && window->windowHandle()->isVisible()
                                    ? window->frameGeometry().topLeft()
                                    : window->pos();
    const QPoint inside = InsideArea(frameTopLeft, frame, area);
    if (inside != frameTopLeft)
        window->move(inside);
}
