#pragma once
// TBallServer: which balls wait to enter the machine, and in which order.
//
// The server keeps the set of available numbers and, from it, a queue in one
// of five drop orders. The queue is rebuilt lazily: changing the set, the
// order or the column count only marks it dirty, and the next NextBall
// rebuilds it and starts from the front.
//
// The column orders follow the ticket's layout: the numbers first..MaxNumber
// laid out row by row in TicketColumns columns (first is 0 with StartAtZero,
// else 1), so number n sits in column (n - first) mod TicketColumns and row
// (n - first) div TicketColumns.
#include "core/storage/Intlist.h"
#include "core/storage/DropStyle.h"

#include <array>
#include <cstdint>
#include <memory>

class TLotteryPrefs;
class TRandomStream;

class TBallServer {
public:
    // The highest ball number there is.
    static constexpr int MaxBallNumber = 200;

    TBallServer();
    ~TBallServer();
    TBallServer(const TBallServer &) = delete;
    TBallServer &operator=(const TBallServer &) = delete;

    // Takes MaxNumbers, TicketColumns, a copy of Available, StartAtZero and
    // DropStyle from the preferences; the queue is rebuilt before the next ball.
    void ApplyPrefs(const TLotteryPrefs &prefs);
    // The same from plain values (what ApplyPrefs passes on).
    void Configure(int maxNumber, int ticketColumns, const TIntList &available, bool startAtZero,
                   TLotteryDropStyle dropStyle);
    // A copy of list becomes the available set; the queue is rebuilt before
    // the next ball.
    void SetAvailable(const TIntList &list);

    TLotteryDropStyle DropStyle() const { return dropStyle_; }
    // A different value marks the queue dirty; an equal one changes nothing.
    void SetDropStyle(TLotteryDropStyle value);
    int TicketColumns() const { return ticketColumns_; }
    // As SetDropStyle. Values below 1 count as 1.
    void SetTicketColumns(int value);
    // On: every rebuild serves the balls in a new random order, whatever
    // DropStyle says (DropStyle itself is kept). The machine turns it on with
    // its Randomness, so that no number enters the drum in a better place or
    // at a better time than another pick after pick. A change marks the
    // queue dirty.
    bool Shuffled() const { return shuffled_; }
    void SetShuffled(bool on);

    // The generator the random orders draw from (the machine's, which holds
    // a pick's seed; "reseeding" restarts it from that seed). Null: the
    // process-wide one, reseeded from the clock.
    void SetRandomStream(TRandomStream *stream) { stream_ = stream; }

    // The next ball number, or -1 when none is left.
    int NextBall();
    // Builds the queue now (leaves the dirty mark as it was). A shuffled
    // queue is only marked dirty: it is drawn when the next ball is asked for.
    void Rebuild();

    int MaxNumber() const { return maxNumber_; }
    bool StartAtZero() const { return startAtZero_; }
    int Remaining() const { return remaining_; }
    bool Dirty() const { return dirty_; }
    const TIntList &Available() const { return *available_; }
    // The queue: ball numbers in release order at indexes 0, 1, 2, ...
    const TIntList &Queue() const { return *queue_; }

private:
    int First() const { return startAtZero_ ? 0 : 1; }
    bool IsAvailable(TIntList &list, int n) const;
    void Append(int n);
    // Fills the queue in the current order.
    void Build();
    // A uniformly random order of the available numbers; reseeds the
    // generator first when reseed is set.
    void BuildRandom(bool reseed);
    void BuildColumns(bool snake);

    std::unique_ptr<TIntList> queue_;
    std::unique_ptr<TIntList> available_;
    // The order being built by Rebuild, before it goes into the queue.
    std::array<std::uint8_t, MaxBallNumber + 1> order_{};
    std::uint8_t remaining_ = 0;
    bool dirty_ = true;
    std::uint8_t nextIndex_ = 0;
    TLotteryDropStyle dropStyle_ = ldsNormal;
    bool shuffled_ = false;
    bool startAtZero_ = false;
    std::uint8_t ticketColumns_ = 5;
    std::uint8_t maxNumber_ = 49;
    TRandomStream *stream_ = nullptr;
};
