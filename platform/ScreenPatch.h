#pragma once
// TScreenPatch: a place of a window that the display server paints by itself.
//
// A control that only switches between a few fixed looks in one place (the Go
// button's caption flashing while the program is idle) can give the server
// the finished pictures of that place once and then switch between them with
// one small request each time. Painting the change through Qt instead costs a
// wakeup of the event loop, a paint pass, a round trip to the server before
// the backing store may be written and the upload of the picture: several
// times what the program may spend while it waits for the user.
//
// The patch is a child window over the place, transparent to input (clicks,
// the pointer's enter and leave go to the window beneath, as if the patch was
// not there), whose background is one of the kept pictures. A picture is
// taken by rendering the owner's window at the place off screen, the way Qt
// paints it on screen, so a patch shows exactly what the window would.
//
// The owner keeps the pictures true: whatever may change what the window
// shows at the place (a repaint of the owner that is not its own capture, a
// move, a hide) must Drop the patch, after which the window shows what Qt
// painted there again.
//
// A place whose picture changes all the time (an animation's frames) is
// shown with ShowPicture instead: the owner hands over each new picture, the
// server gets the part that changed in one write and no round trip, and Qt's
// backing store is left as it was until the owner repaints it (before it
// drops the patch, so that nothing old shows when the patch goes).
//
// X11 only, with a 24-bit true-colour window in the byte order of this
// machine and whole-number pixel ratios; elsewhere Available() is false and
// the owner paints as usual.
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QWidget;

class TScreenPatch {
public:
    // A patch over part of owner (nothing is made until the first Show).
    explicit TScreenPatch(QWidget *owner);
    ~TScreenPatch();
    TScreenPatch(const TScreenPatch &) = delete;
    TScreenPatch &operator=(const TScreenPatch &) = delete;

    // Whether the owner's window can have a patch now.
    bool Available() const;
    // The place of the patch, in the owner's coordinates. A different place
    // drops the patch and its pictures.
    void SetArea(const QRect &area);
    QRect Area() const { return area_; }
    // Takes what the owner's window shows at the place now as the look key
    // (replacing one kept under that key). While it renders, Capturing() is
    // true: the owner's paints then are this capture, not changes. False when
    // no patch is available or the place is empty.
    bool Keep(std::uint32_t key);
    bool Has(std::uint32_t key) const;
    // Puts the look key on the screen; false (and nothing shown) when it was
    // not kept.
    bool Show(std::uint32_t key);
    // Puts picture, the whole place in device pixels (Format_RGB32, the
    // place's size times the window's pixel ratio), on the screen. Only the
    // part changed (in the picture's pixels) is sent; all of it the first
    // time after a Drop or a new size. The server keeps the picture as the
    // patch's background, so it paints uncovered parts by itself. False (and
    // nothing shown) where no patch is available or the picture does not
    // fit the place.
    bool ShowPicture(const QImage &picture, QRect changed);
    // Takes the patch off the screen and forgets every picture.
    void Drop();
    bool Shown() const { return shown_; }
    bool Capturing() const { return capturing_; }

private:
    struct TServer;
    struct TLook {
        std::uint32_t Key = 0;
        std::uint32_t Pixmap = 0;
    };
    bool EnsureWindow();
    // Makes pixmap the patch's background and shows it (a shown patch
    // paints the part changed again, in device pixels; an empty rect is all).
    // The requests wait in the connection's buffer.
    void ShowBackground(std::uint32_t pixmap, const QRect &changed);
    void Forget();

    QWidget *owner_;
    QRect area_;
    std::unique_ptr<TServer> server_;
    // The pictures the server keeps, newest last; at most a handful.
    std::vector<TLook> looks_;
    // ShowPicture's picture on the server, with the graphics context that
    // writes it; none until the first.
    std::uint32_t picture_ = 0;
    std::uint32_t pictureGc_ = 0;
    QSize pictureSize_;
    // The changed part's rows, gathered when it is narrower than the picture.
    std::vector<std::uint32_t> rows_;
    // Pictures go to the server through shared memory where it can read it
    // (a local server with MIT-SHM): two segments used in turn, each written
    // again only once the server has answered a request sent after the put
    // that reads it; a segment not free yet sends its frame through the
    // connection instead, so nothing ever waits.
    struct TSharedBuffer {
        std::uint32_t Segment = 0;
        void *Data = nullptr;
        std::size_t Bytes = 0;
        // The put that reads it: done once a fence sent after it is
        // answered.
        unsigned Sequence = 0;
        bool Pending = false;
    };
    bool PutShared(const QImage &picture, const QRect &changed);
    bool PutStreamed(const QImage &picture, const QRect &changed);
    void FreeShared();
    TSharedBuffer shared_[2];
    int nextShared_ = 0;
    // Whether the server takes shared memory: not tried, yes, no.
    enum class TShared { Untried, Usable, Refused } sharedState_ = TShared::Untried;
    bool shown_ = false;
    bool capturing_ = false;
};
