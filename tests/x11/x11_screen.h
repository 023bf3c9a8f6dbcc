#pragma once
// What the X server shows, for the tests that compare it with what Qt
// paints.
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>

inline xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// What the X server shows of the top-level window at r (window
// coordinates), child windows included.
inline QImage OnScreen(QWidget &top, const QRect &r)
{
    xcb_connection_t *c = Connection();
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(top.winId()), std::int16_t(r.x()),
                         std::int16_t(r.y()), std::uint16_t(r.width()), std::uint16_t(r.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    const QImage shown(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32);
    QImage copy = shown.copy();
    std::free(reply);
    return copy;
}

// Puts the pointer where no test window lies (a test may leave it over one).
inline void PointerAway()
{
    xcb_connection_t *c = Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, 1000, 700);
    xcb_flush(c);
}

// Puts the pointer at global (screen coordinates) and says where the
// server finds it in top: the child window of top under it (none: the
// pointer is over top itself, as for an input-transparent patch) and the
// point in top's coordinates.
inline bool PointerIn(QWidget &top, const QPoint &global, xcb_window_t &child, QPoint &at)
{
    xcb_connection_t *c = Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, std::int16_t(global.x()), std::int16_t(global.y()));
    xcb_flush(c);
    xcb_query_pointer_reply_t *where =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, xcb_window_t(top.winId())), nullptr);
    if (!where)
        return false;
    child = where->child;
    at = QPoint(where->win_x, where->win_y);
    std::free(where);
    return true;
}

// What Qt paints for the top-level window at r.
inline QImage Rendered(QWidget &top, const QRect &r) { return top.grab(r).toImage().convertToFormat(QImage::Format_RGB32); }

inline bool SamePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffffu) != (b.pixel(x, y) & 0xffffffu))
                return false;
    return true;
}

// Waits (running events) until the screen shows expected at r.
inline bool ScreenShows(QWidget &top, const QRect &r, const QImage &expected)
{
    return QTest::qWaitFor([&] { return SamePixels(OnScreen(top, r), expected); }, 3000);
}
