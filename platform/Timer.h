#pragma once
// TTimer: a timer ticking on the GUI thread.
//
// It ticks every Interval milliseconds while Enabled, Interval > 0 and an
// OnTimer handler is set. Changing Enabled, Interval or the handler restarts
// the count from zero (as the classic timer did); setting a value equal to
// the current one changes nothing. Each tick runs OnTimer through the guard
// (platform/Guard.h): an exception is reported and does not escape.
#include <functional>
#include <memory>

class QObject;
class QTimer;

class TTimer {
public:
    // Enabled, interval 1000 ms, no handler.
    explicit TTimer(QObject *owner = nullptr);
    ~TTimer();
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    const std::function<void()> &OnTimer() const { return onTimer_; }
    void SetOnTimer(std::function<void()> handler);

    // True while the underlying timer counts (enabled, interval and handler).
    bool Active() const;
    // Runs the handler once now, guarded, as a tick would (tests use it).
    void Tick();

private:
    void Update();
    std::unique_ptr<QTimer> timer_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    std::function<void()> onTimer_;
};
