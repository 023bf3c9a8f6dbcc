#include "platform/FrameClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// Frames due within this many ms of a wakeup run in it: the timer counts in
// whole milliseconds, and a follower due with its beat must not miss it.
constexpr double SameWakeup = 1.0;
} // namespace

TFrameClock::TFrameClock() : elapsed_(std::make_unique<QElapsedTimer>()), timer_(std::make_unique<QTimer>())
{
    elapsed_->start();
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Wake(); });
}

TFrameClock::~TFrameClock() = default;

TFrameClock &TFrameClock::Shared()
{
    // Never destroyed: controls freed late in shut-down may still remove
    // themselves from it.
    static TFrameClock *clock = new TFrameClock;
    return *clock;
}

double TFrameClock::Now() const
{
    return double(elapsed_->nsecsElapsed()) / 1e6;
}

TFrameClock::Client *TFrameClock::Find(ClientId id)
{
    for (Client &c : clients_)
        if (c.id == id)
            return &c;
    return nullptr;
}

const TFrameClock::Client *TFrameClock::Find(ClientId id) const
{
    return const_cast<TFrameClock *>(this)->Find(id);
}

TFrameClock::ClientId TFrameClock::Add(std::function<void()> tick)
{
    Client c;
    c.id = nextId_++;
    c.tick = std::move(tick);
    clients_.push_back(std::move(c));
    return clients_.back().id;
}

void TFrameClock::Remove(ClientId id)
{
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [id](const Client &c) { return c.id == id; }),
                   clients_.end());
    Schedule();
}

void TFrameClock::Arm(ClientId id, unsigned interval, bool follower)
{
    Client *c = Find(id);
    if (!c)
        return;
    c->armed = true;
    c->follower = follower;
    c->interval = std::max(1u, interval);
    c->placePending = follower && waking_ > 0;
    if (!c->placePending)
        Place(*c, Now());
    Schedule();
}

void TFrameClock::Disarm(ClientId id)
{
    if (Client *c = Find(id)) {
        c->armed = false;
        c->placePending = false;
        Schedule();
    }
}

bool TFrameClock::Armed(ClientId id) const
{
    const Client *c = Find(id);
    return c && c->armed;
}

double TFrameClock::FrameInterval(ClientId id) const
{
    const Client *c = Find(id);
    return c && c->step > 0 ? c->step : (c ? double(c->interval) : 0.0);
}

void TFrameClock::Place(Client &c, double now)
{
    c.placePending = false;
    const double wanted = c.interval;
    const Client *beat = nullptr;
    if (c.follower)
        for (const Client &b : clients_)
            if (b.armed && !b.follower && (!beat || b.interval < beat->interval))
                beat = &b;
    if (!beat) {
        c.step = wanted;
        c.due = now + wanted;
        return;
    }
    // The beat split into whole parts, or a whole number of beats.
    const double beatMs = beat->interval;
    c.step = beatMs >= wanted ? beatMs / std::max(1.0, std::round(beatMs / wanted))
                              : beatMs * std::max(1.0, std::round(wanted / beatMs));
    // The first point of the beat's grid at least half a step ahead.
    const double k = std::ceil((now + c.step / 2 - beat->due) / c.step);
    c.due = beat->due + k * c.step;
}

void TFrameClock::Wake()
{
    ++wakeups_;
    ++waking_;
    const double now = Now();
    // Fixed clients first: a follower due with them is placed again after
    // its frame, when they have their next due time.
    std::vector<ClientId> due;
    for (const bool follower : {false, true})
        for (const Client &c : clients_)
            if (c.armed && !c.placePending && c.follower == follower && c.due <= now + SameWakeup)
                due.push_back(c.id);
    for (const ClientId id : due) {
        // A frame before it may have freed, disarmed or (in a nested event
        // run) already run this client.
        Client *c = Find(id);
        if (!c || !c->armed || c->placePending || c->due > now + SameWakeup)
            continue;
        // Counted again from now, as a timer of its own would be; a tick
        // that arms the client again (the controls' ticks do, at their end)
        // places it anew.
        if (c->follower)
            c->placePending = true;
        else
            Place(*c, now);
        auto tick = c->tick;
        if (tick)
            tick();
    }
    --waking_;
    if (waking_ == 0) {
        const double end = Now();
        for (Client &c : clients_)
            if (c.armed && c.placePending)
                Place(c, end);
    }
    Schedule();
}

void TFrameClock::Schedule()
{
    double next = 0;
    bool any = false;
    for (const Client &c : clients_)
        if (c.armed && !c.placePending && (!any || c.due < next)) {
            next = c.due;
            any = true;
        }
    if (!any) {
        timer_->stop();
        return;
    }
    const double wait = std::max(0.0, std::ceil(next - Now()));
    timer_->start(int(std::min(wait, 2.0e9)));
}
