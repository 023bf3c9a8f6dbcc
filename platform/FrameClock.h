#pragma once
// TFrameClock: one clock for the animation frames of every control.
//
// Each animated control used to own a timer, so frames of two controls that
// run together (the machine and the rack's spinner) woke the program
// separately, and each wakeup paid for its own repaint round with the window
// system. The clock keeps the due time of every client's next frame and one
// timer set to the earliest; when it fires, every client due then runs in
// that one wakeup, and their repaints go out in one paint pass.
//
// Two kinds of client:
// - A fixed client (the machine) runs at exactly its interval, counted from
//   the moment it is armed, as a timer of its own would: its frames are not
//   moved for anyone.
// - A follower (the rack) asks for about its interval and takes its frames on
//   the beat of the fixed client that runs with the shortest interval: the
//   beat's interval split into whole parts (89 ms for a wanted 40 gives 44.5,
//   every other frame in the beat's own wakeup) or, for a beat faster than it
//   wants, every so many beats. Without a running fixed client it runs at its
//   own interval. FrameInterval tells the follower the spacing it got, so
//   that it moves as far per frame as its speed says.
// Clients are armed again after each frame (the timers of the controls are
// switched off during a frame and on again after it), so a follower armed
// during a wakeup is placed once the wakeup's frames have run and the beat
// has its next due time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QElapsedTimer;
class QTimer;

class TFrameClock {
public:
    using ClientId = std::uint64_t;

    TFrameClock();
    ~TFrameClock();
    TFrameClock(const TFrameClock &) = delete;
    TFrameClock &operator=(const TFrameClock &) = delete;

    // The program's clock, made on first use on the GUI thread.
    static TFrameClock &Shared();

    // A client runs tick for its frames while armed.
    ClientId Add(std::function<void()> tick);
    // Disarms and forgets the client; safe from inside its own tick.
    void Remove(ClientId id);
    // Arms the client: its next frame comes interval ms from now (fixed), or
    // at the point of the beat nearest to that (follower). Arming an armed
    // client starts its count again.
    void Arm(ClientId id, unsigned interval, bool follower);
    void Disarm(ClientId id);
    bool Armed(ClientId id) const;
    // The spacing of the client's frames as last scheduled, in ms (kept while
    // the client is disarmed, as it is during its own frame): its interval,
    // or for a follower the spacing it got on the beat.
    double FrameInterval(ClientId id) const;
    // How often the clock has woken up to run frames.
    std::uint64_t Wakeups() const { return wakeups_; }

private:
    struct Client {
        ClientId id = 0;
        std::function<void()> tick;
        bool armed = false;
        bool follower = false;
        // A follower armed during a wakeup, placed when the wakeup ends.
        bool placePending = false;
        unsigned interval = 0;
        double step = 0;
        double due = 0;
    };
    Client *Find(ClientId id);
    const Client *Find(ClientId id) const;
    double Now() const;
    void Place(Client &c, double now);
    void Wake();
    void Schedule();

    std::vector<Client> clients_;
    ClientId nextId_ = 1;
    int waking_ = 0;
    std::uint64_t wakeups_ = 0;
    std::unique_ptr<QElapsedTimer> elapsed_;
    std::unique_ptr<QTimer> timer_;
};
