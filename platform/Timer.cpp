#include "platform/Timer.h"

#include "platform/FrameClock.h"
#include "platform/Guard.h"

#include <QObject>
#include <QTimer>

TTimer::TTimer(QObject *owner, TFrameClock *clock) : clock_(clock)
{
    (void)owner; // the timer is freed with this object, whoever owns it
    if (clock_) {
        clockId_ = clock_->Add([this] { Tick(); });
        return;
    }
    timer_ = std::make_unique<QTimer>();
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(false);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
    Update();
}

TTimer::~TTimer()
{
    if (clock_) {
        clock_->Remove(clockId_);
        return;
    }
    // The timer may be freed from inside its own tick; Qt's timer object is
    // then still emitting, so it is handed to Qt to delete later.
    timer_->stop();
    QObject::disconnect(timer_.get(), nullptr, nullptr, nullptr);
    timer_.release()->deleteLater();
}

void TTimer::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    Update();
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    Update();
}

void TTimer::SetOnTimer(std::function<void()> handler)
{
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::SetFollowsBeat(bool on)
{
    if (on == followsBeat_)
        return;
    followsBeat_ = on;
    Update();
}

double TTimer::FrameInterval() const
{
    return clock_ ? clock_->FrameInterval(clockId_) : double(interval_);
}

bool TTimer::Active() const
{
    return clock_ ? clock_->Armed(clockId_) : timer_->isActive();
}

void TTimer::Update()
{
    if (clock_) {
        if (enabled_ && interval_ > 0 && onTimer_)
            clock_->Arm(clockId_, interval_, followsBeat_);
        else
            clock_->Disarm(clockId_);
        return;
    }
    timer_->stop();
    if (enabled_ && interval_ > 0 && onTimer_)
        timer_->start(int(interval_));
}

void TTimer::Tick()
{
    // A copy, so a handler that replaces OnTimer or frees the timer's owner
    // does not pull the function out from under itself.
    auto handler = onTimer_;
    if (handler)
        Guarded(handler);
}
