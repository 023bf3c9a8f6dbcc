#include "platform/ScreenPatch.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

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

// What the server has done of the shared-memory puts. A put's segment may
// be written again only once the server has read it; the X server runs
// requests in order, so the answer to any request sent after the put says
// so. One such fence (GetInputFocus, the cheapest request with an answer)
// closes each round of puts, sent with them when the event loop is about to
// sleep: the frames of all controls in one wakeup cost one write and one
// answer, and nothing ever waits for it.
class TServerFences {
public:
    static TServerFences &Shared()
    {
        static TServerFences fences;
        return fences;
    }

    // A put went into the output buffer (not yet sent).
    void Put()
    {
        // Fences of an earlier connection (an application object made
        // again) mean nothing on this one.
        if (xcb_connection_t *c = X11Connection(); c != connection_) {
            *this = TServerFences();
            connection_ = c;
        }
        open_ = true;
        // The main thread's dispatcher (another one for another application
        // object).
        auto *dispatcher = QAbstractEventDispatcher::instance(qGuiApp->thread());
        if (dispatcher && dispatcher != hookedTo_) {
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qGuiApp, [] { Shared().Close(); });
            hookedTo_ = dispatcher;
        }
    }

    // Whether the server has finished the request sent as sequence.
    bool Done(unsigned sequence)
    {
        xcb_connection_t *c = X11Connection();
        while (c && !fences_.empty()) {
            void *reply = nullptr;
            xcb_generic_error_t *error = nullptr;
            if (!xcb_poll_for_reply(c, fences_.front(), &reply, &error))
                break;
            std::free(reply);
            std::free(error);
            doneUpTo_ = fences_.front();
            anyDone_ = true;
            fences_.pop_front();
        }
        // Sequence numbers wrap: compared by their difference.
        return anyDone_ && std::int32_t(doneUpTo_ - sequence) >= 0;
    }

    // Sends the round of puts with its fence.
    void Close()
    {
        xcb_connection_t *c = X11Connection();
        if (!open_ || !c)
            return;
        open_ = false;
        // A fence per round; none piled on a server that stopped answering.
        if (fences_.size() < 64)
            fences_.push_back(xcb_get_input_focus(c).sequence);
        xcb_flush(c);
    }

private:
    xcb_connection_t *connection_ = nullptr;
    std::deque<unsigned> fences_;
    unsigned doneUpTo_ = 0;
    bool anyDone_ = false;
    bool open_ = false;
    QPointer<QAbstractEventDispatcher> hookedTo_;
};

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
    FreeShared();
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
    ShowBackground(look->Pixmap, QRect());
    xcb_flush(X11Connection());
    return true;
}

bool TScreenPatch::ShowPicture(const QImage &picture, QRect changed)
{
    if (area_.isEmpty() || picture.format() != QImage::Format_RGB32 || !Available() || !EnsureWindow())
        return false;
    const int ratio = int(std::lround(owner_->window()->devicePixelRatioF()));
    if (picture.size() != area_.size() * ratio || picture.bytesPerLine() != picture.width() * 4)
        return false;
    xcb_connection_t *c = X11Connection();
    if (!picture_ || pictureSize_ != picture.size()) {
        if (picture_) {
            xcb_free_gc(c, pictureGc_);
            xcb_free_pixmap(c, picture_);
        }
        picture_ = xcb_generate_id(c);
        xcb_create_pixmap(c, server_->Depth, picture_, server_->Id, std::uint16_t(picture.width()),
                          std::uint16_t(picture.height()));
        pictureGc_ = xcb_generate_id(c);
        const std::uint32_t noExposures[] = {0};
        xcb_create_gc(c, pictureGc_, picture_, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
        pictureSize_ = picture.size();
        changed = picture.rect();
    }
    changed &= picture.rect();
    if (!shown_)
        changed = picture.rect();
    if (changed.isEmpty())
        return true;
    const bool shared = PutShared(picture, changed);
    if (!shared && !PutStreamed(picture, changed))
        return false;
    ShowBackground(picture_, changed);
    // Sent with the round's fence, or at once when no segment was free.
    if (!shared)
        xcb_flush(c);
    return true;
}

bool TScreenPatch::PutShared(const QImage &picture, const QRect &changed)
{
    xcb_connection_t *c = X11Connection();
    if (sharedState_ == TShared::Refused)
        return false;
    if (sharedState_ == TShared::Untried) {
        const xcb_query_extension_reply_t *shm = xcb_get_extension_data(c, &xcb_shm_id);
        sharedState_ = shm && shm->present ? TShared::Usable : TShared::Refused;
        if (sharedState_ == TShared::Refused)
            return false;
    }
    TSharedBuffer &b = shared_[nextShared_];
    if (b.Pending) {
        if (!TServerFences::Shared().Done(b.Sequence))
            return false; // the server may still be reading it
        b.Pending = false;
    }
    const std::size_t bytes = std::size_t(picture.sizeInBytes());
    if (b.Bytes < bytes) {
        if (b.Data) {
            xcb_shm_detach(c, b.Segment);
            shmdt(b.Data);
            b = TSharedBuffer{};
        }
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0) {
            sharedState_ = TShared::Refused;
            return false;
        }
        void *data = shmat(id, nullptr, 0);
        const bool attached = data != reinterpret_cast<void *>(-1);
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        // One round trip per segment: a server on another machine (or one
        // that may not read our memory) refuses it.
        xcb_generic_error_t *error =
            attached ? xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 1)) : nullptr;
        // Gone as soon as both sides have let go of it.
        shmctl(id, IPC_RMID, nullptr);
        if (!attached || error) {
            std::free(error);
            if (attached)
                shmdt(data);
            sharedState_ = TShared::Refused;
            return false;
        }
        b.Segment = segment;
        b.Data = data;
        b.Bytes = bytes;
    }
    // The segment has the picture's layout; only the changed part is copied
    // and read.
    const std::size_t stride = std::size_t(picture.bytesPerLine());
    const std::size_t left = std::size_t(changed.left()) * 4;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        std::memcpy(static_cast<std::uint8_t *>(b.Data) + std::size_t(y) * stride + left,
                    picture.constScanLine(y) + left, std::size_t(changed.width()) * 4);
    b.Sequence = xcb_shm_put_image(c, picture_, pictureGc_, std::uint16_t(picture.width()),
                                   std::uint16_t(picture.height()), std::uint16_t(changed.x()),
                                   std::uint16_t(changed.y()), std::uint16_t(changed.width()),
                                   std::uint16_t(changed.height()), std::int16_t(changed.x()),
                                   std::int16_t(changed.y()), server_->Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                                   b.Segment, 0)
                     .sequence;
    TServerFences::Shared().Put();
    b.Pending = true;
    nextShared_ ^= 1;
    return true;
}

bool TScreenPatch::PutStreamed(const QImage &picture, const QRect &changed)
{
    xcb_connection_t *c = X11Connection();
    // The changed rows in as few requests as the server takes (one for a
    // frame of the machine, with the big-requests extension every X server
    // has); a part narrower than the picture is gathered first.
    const int rowPixels = changed.width();
    const std::uint64_t limit = std::uint64_t(xcb_get_maximum_request_length(c)) * 4;
    const std::uint64_t rowBytes = std::uint64_t(rowPixels) * 4;
    if (limit < rowBytes + 64)
        return false;
    const int rowsPerRequest = int(std::min<std::uint64_t>((limit - 64) / rowBytes, std::uint64_t(changed.height())));
    for (int y = changed.top(); y <= changed.bottom(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, changed.bottom() + 1 - y);
        const std::uint8_t *data = picture.constScanLine(y) + changed.left() * 4;
        if (rowPixels != picture.width()) {
            rows_.resize(std::size_t(rowPixels) * std::size_t(rows));
            for (int r = 0; r < rows; ++r) {
                const auto *line = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y + r));
                std::copy_n(line + changed.left(), rowPixels, rows_.begin() + std::ptrdiff_t(r) * rowPixels);
            }
            data = reinterpret_cast<const std::uint8_t *>(rows_.data());
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, picture_, pictureGc_, std::uint16_t(rowPixels),
                      std::uint16_t(rows), std::int16_t(changed.left()), std::int16_t(y), 0, server_->Depth,
                      std::uint32_t(rowBytes * std::uint64_t(rows)), data);
    }
    return true;
}

void TScreenPatch::ShowBackground(std::uint32_t pixmap, const QRect &changed)
{
    xcb_connection_t *c = X11Connection();
    QWidget *top = owner_->window();
    QWindow *window = server_->Window;
    const QRect inWindow(owner_->mapTo(top, area_.topLeft()), area_.size());
    if (window->geometry() != inWindow)
        window->setGeometry(inWindow);
    // Set again even when it is the same pixmap: a server that copies the
    // background when it is set then takes the pixmap's new pixels.
    const std::uint32_t background[] = {pixmap};
    xcb_change_window_attributes(c, server_->Id, XCB_CW_BACK_PIXMAP, background);
    if (shown_) {
        xcb_clear_area(c, 0, server_->Id, std::int16_t(changed.x()), std::int16_t(changed.y()),
                       std::uint16_t(changed.width()), std::uint16_t(changed.height()));
    } else {
        // Mapping paints the background just set.
        window->show();
        window->raise();
        shown_ = true;
    }
}

void TScreenPatch::FreeShared()
{
    xcb_connection_t *c = X11Connection();
    for (TSharedBuffer &b : shared_) {
        if (b.Data) {
            if (c)
                xcb_shm_detach(c, b.Segment);
            shmdt(b.Data);
        }
        b = TSharedBuffer{};
    }
    if (c)
        xcb_flush(c);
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
    if (c && picture_) {
        xcb_free_gc(c, pictureGc_);
        xcb_free_pixmap(c, picture_);
        xcb_flush(c);
    }
    picture_ = pictureGc_ = 0;
    pictureSize_ = QSize();
}
