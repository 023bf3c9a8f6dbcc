#pragma once
// TTimer: a timer ticking on the GUI thread.
//
// It ticks every Interval milliseconds while Enabled, Interval > 0 and an
// OnTimer handler is set. Changing Enabled, Interval or the handler restarts
// the count from zero (as the classic timer did); setting a value equal to
// the current one changes nothing. Each tick runs OnTimer through the guard
// (platform/Guard.h): an exception is reported and does not escape.
//
// A timer made on a frame clock (platform/FrameClock.h) has no timer of its
// own: the clock runs its ticks, in one wakeup with those of the other
// timers on the clock that are due at the same time. Such a timer may follow
// the clock's beat (SetFollowsBeat): it then ticks about every Interval ms,
// at points the clock chooses, and FrameInterval says how far apart.
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QTimer;
class TFrameClock;

class TTimer {
public:
    // Enabled, interval 1000 ms, no handler.
    explicit TTimer(QObject *owner = nullptr, TFrameClock *clock = nullptr);
    ~TTimer();
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    const std::function<void()> &OnTimer() const { return onTimer_; }
    void SetOnTimer(std::function<void()> handler);
    bool FollowsBeat() const { return followsBeat_; }
    void SetFollowsBeat(bool on);
    // The ms between ticks as last scheduled (the tick running now included,
    // though the timer is off during it): Interval, unless the timer follows
    // a frame clock's beat.
    double FrameInterval() const;

    // True while the underlying timer counts (enabled, interval and handler).
    bool Active() const;
    // Runs the handler once now, guarded, as a tick would (tests use it).
    void Tick();

private:
    void Update();
    std::unique_ptr<QTimer> timer_;
    TFrameClock *clock_ = nullptr;
    std::uint64_t clockId_ = 0;
    bool followsBeat_ = false;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    std::function<void()> onTimer_;
};
