#include "platform/ScreenPatch.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The connection to the X server, or null on any other window system (and
// once the application is gone).
xcb_connection_t *X11Connection()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether a window of this depth and visual takes the pixels of a
// QImage::Format_RGB32 image as they lie in memory: 32 bits a pixel, red,
// green and blue in the low three bytes, in this machine's byte order.
bool TakesRgb32(xcb_connection_t *c, std::uint8_t depth, xcb_visualid_t visual)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    bool formatOk = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            formatOk = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!formatOk || depth != 24)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != depth)
                continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000u &&
                           v.data->green_mask == 0xff00u && v.data->blue_mask == 0xffu;
        }
    return false;
}

// Sets a flag for as long as it lives.
struct TFlagScope {
    explicit TFlagScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    bool &flag_;
};

} // namespace

struct TScreenPatch::TServer {
    // The patch window, a child of the owner's window (Qt deletes it with
    // that window, hence the guarded pointer).
    QPointer<QWindow> Window;
    QWindow *Parent = nullptr;
    xcb_window_t Id = 0;
    std::uint8_t Depth = 0;
    // Whether the server takes the pictures as they are made (checked once
    // per patch window).
    bool Usable = false;
};

TScreenPatch::TScreenPatch(QWidget *owner) : owner_(owner) {}

TScreenPatch::~TScreenPatch()
{
    Drop();
    if (server_ && server_->Window)
        delete server_->Window.data();
}

bool TScreenPatch::Available() const
{
    if (!owner_ || !X11Connection())
        return false;
    const QWidget *top = owner_->window();
    if (!top->windowHandle())
        return false;
    const qreal ratio = top->devicePixelRatioF();
    if (ratio < 1 || ratio != std::round(ratio))
        return false;
    // A window of a kind the pictures do not suit is found out once.
    return !(server_ && server_->Window && server_->Parent == top->windowHandle() && !server_->Usable);
}

bool TScreenPatch::EnsureWindow()
{
    QWindow *parent = owner_->window()->windowHandle();
    if (server_ && server_->Window && server_->Parent == parent)
        return server_->Usable;
    xcb_connection_t *c = X11Connection();
    if (!c || !parent)
        return false;
    Forget();
    if (server_ && server_->Window)
        delete server_->Window.data();
    server_ = std::make_unique<TServer>();
    server_->Parent = parent;
    auto *window = new QWindow(parent);
    window->setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    window->create();
    server_->Window = window;
    server_->Id = xcb_window_t(window->winId());
    // Two round trips, once per patch window: its depth and visual.
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, server_->Id), nullptr);
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, server_->Id), nullptr);
    if (geometry && attributes) {
        server_->Depth = geometry->depth;
        server_->Usable = TakesRgb32(c, geometry->depth, attributes->visual);
    }
    free(geometry);
    free(attributes);
    return server_->Usable;
}

void TScreenPatch::SetArea(const QRect &area)
{
    if (area == area_)
        return;
    Drop();
    area_ = area;
}

namespace {
constexpr std::size_t kKeptLooks = 4;
}

bool TScreenPatch::Has(std::uint32_t key) const
{
    return std::any_of(looks_.begin(), looks_.end(), [key](const TLook &l) { return l.Key == key; });
}

bool TScreenPatch::Keep(std::uint32_t key)
{
    if (area_.isEmpty() || !Available() || !EnsureWindow())
        return false;
    xcb_connection_t *c = X11Connection();
    QWidget *top = owner_->window();
    const int ratio = int(std::lround(top->devicePixelRatioF()));
    QImage picture(area_.size() * ratio, QImage::Format_RGB32);
    // One request carries the picture: a place too large for that is not
    // kept (the caption of a button is far below the limit).
    const std::uint64_t limit = std::uint64_t(xcb_get_maximum_request_length(c)) * 4;
    if (std::uint64_t(picture.sizeInBytes()) + 64 > limit)
        return false;
    picture.setDevicePixelRatio(ratio);
    {
        TFlagScope scope(capturing_);
        const QRect inWindow(owner_->mapTo(top, area_.topLeft()), area_.size());
        top->render(&picture, QPoint(), QRegion(inWindow), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    const auto width = std::uint16_t(picture.width()), height = std::uint16_t(picture.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, server_->Depth, pixmap, server_->Id, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, height, 0, 0, 0, server_->Depth,
                  std::uint32_t(picture.sizeInBytes()), picture.constBits());
    xcb_free_gc(c, gc);

    // The same key is replaced; beyond the room the oldest goes. A pixmap
    // freed while it is the patch's background stays until that changes.
    auto old = std::find_if(looks_.begin(), looks_.end(), [key](const TLook &l) { return l.Key == key; });
    if (old == looks_.end() && looks_.size() == kKeptLooks)
        old = looks_.begin();
    if (old != looks_.end()) {
        xcb_free_pixmap(c, old->Pixmap);
        looks_.erase(old);
    }
    looks_.push_back(TLook{key, pixmap});
    return true;
}

bool TScreenPatch::Show(std::uint32_t key)
{
    const auto look = std::find_if(looks_.begin(), looks_.end(), [key](const TLook &l) { return l.Key == key; });
    if (look == looks_.end() || !EnsureWindow())
        return false;
    xcb_connection_t *c = X11Connection();
    QWidget *top = owner_->window();
    QWindow *window = server_->Window;
    const QRect inWindow(owner_->mapTo(top, area_.topLeft()), area_.size());
    if (window->geometry() != inWindow)
        window->setGeometry(inWindow);
    const std::uint32_t background[] = {look->Pixmap};
    xcb_change_window_attributes(c, server_->Id, XCB_CW_BACK_PIXMAP, background);
    if (shown_) {
        xcb_clear_area(c, 0, server_->Id, 0, 0, 0, 0);
    } else {
        // Mapping paints the background just set.
        window->show();
        window->raise();
        shown_ = true;
    }
    xcb_flush(c);
    return true;
}

void TScreenPatch::Drop()
{
    if (shown_ && server_ && server_->Window)
        server_->Window->hide();
    shown_ = false;
    Forget();
}

void TScreenPatch::Forget()
{
    xcb_connection_t *c = X11Connection();
    if (c && !looks_.empty()) {
        for (const TLook &look : looks_)
            xcb_free_pixmap(c, look.Pixmap);
        xcb_flush(c);
    }
    looks_.clear();
}
