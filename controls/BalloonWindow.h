#pragma once
// BalloonWindow: the balloon in which hints are shown.
//
// The balloon sits above and to the left of the mouse pointer with its tail
// pointing at it, casts a dithered shadow to the lower right and is drawn
// over a snapshot of the screen, so the desktop seems to show through around
// it. It disappears by itself after three ticks of its one-second timer;
// after that no hint is shown until the mouse moves away from where it was.
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QTimer>
#include <QWidget>

class BalloonWindow : public QWidget {
public:
    BalloonWindow();
    ~BalloonWindow() override;

    // The balloon's measures for a text w pixels wide and h high shown with
    // the pointer at mouse: the window's rectangle on the screen (moved onto
    // the screen when it would start left of or above it) and the size of
    // the picture it is composed on (the tail's tip, 4 pixels below the
    // window, is cut off by it).
    struct TGeometry {
        QRect Window;
        QSize Picture;
    };
    static TGeometry Measure(int textWidth, int textHeight, QPoint mouse);
    // The balloon outline (seven points, the last closing on the first) and
    // its shadow for a text w by h.
    static QPolygon BalloonOutline(int textWidth, int textHeight);
    static QPolygon ShadowOutline(int textWidth, int textHeight);
    // The size of a hint's text in the balloon's font.
    QSize TextSize(const QString &text) const;

    // Shows the hint text in a balloon pointing at the mouse (the pointer's
    // position now), unless hints are suppressed.
    void ActivateHint(const QString &hint);
    void ActivateHintAt(const QString &hint, QPoint mouse);
    // Hides the balloon.
    void CancelHint();
    // Called for every mouse move: a move away from where the last balloon
    // timed out allows hints again.
    void MouseMoved(QPoint screenPos);
    // One tick of the hide timer (tests call it directly).
    void HintTick();

    bool HintsAllowed() const { return hintsAllowed_; }
    QPoint CancelPos() const { return cancelPos_; }
    int TickCount() const { return tickCount_; }
    const QString &Caption() const { return caption_; }
    QTimer &Timer() { return timer_; }
    // The balloon as composed over the snapshot (tests read it).
    QImage Compose() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer timer_;
    bool hintsAllowed_ = true;
    QPoint cancelPos_;
    int tickCount_ = 0;
    QString caption_;
    // What the screen showed under the balloon, the picture's size.
    QImage snapshot_;
};
