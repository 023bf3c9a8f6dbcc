#pragma once
// BalloonHint: switches the application's hints over to balloons.
//
// The main window creates one at start-up. From then on the application's
// own tool tips are not shown; instead, when the mouse has rested on a
// control with a hint (its tool tip) for Pause milliseconds, the hint appears
// in a BalloonWindow pointing at the mouse. A click, a key or leaving the
// control hides it; it also hides by itself after about three seconds, and
// then no hint appears until the mouse moves.
#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;
class QWidget;
class BalloonWindow;

class BalloonHint : public QObject {
public:
    // Pause 2000 ms; installs itself as the application's event filter.
    explicit BalloonHint(QObject *owner = nullptr);
    ~BalloonHint() override;

    int Pause() const { return pause_; }
    void SetPause(int ms);

    BalloonWindow &Window() { return *window_; }
    // The control whose hint is pending or shown.
    QWidget *HintControl() const { return control_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPendingHint();
    void Cancel();

    int pause_ = 2000;
    std::unique_ptr<BalloonWindow> window_;
    std::unique_ptr<QTimer> pauseTimer_;
    QPointer<QWidget> control_;
};
