#include "platform/Timer.h"

#include "platform/Guard.h"

#include <QObject>
#include <QTimer>

TTimer::TTimer(QObject *owner) : timer_(std::make_unique<QTimer>())
{
    (void)owner; // the timer is freed with this object, whoever owns it
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(false);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
    Update();
}

TTimer::~TTimer()
{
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

bool TTimer::Active() const
{
    return timer_->isActive();
}

void TTimer::Update()
{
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
