#include "core/machine/BallServer.h"

#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <algorithm>

namespace {

std::unique_ptr<TIntList> NewQuietList()
{
    auto list = std::make_unique<TIntList>();
    list->Quiet = true;
    return list;
}

// A drop order from a settings file may be any number: an unknown one counts
// as the normal order.
TLotteryDropStyle ValidDropStyle(int value)
{
    return (value >= ldsNormal && value <= ldsColumnsSnake) ? static_cast<TLotteryDropStyle>(value)
                                                            : ldsNormal;
}

} // namespace

TBallServer::TBallServer() : queue_(NewQuietList()), available_(NewQuietList()) {}

TBallServer::~TBallServer() = default;

void TBallServer::ApplyPrefs(const TLotteryPrefs &prefs)
{
    const TIntList none;
    Configure(prefs.MaxNumbers, prefs.TicketColumns, prefs.Available ? *prefs.Available : none,
              prefs.StartAtZero, ValidDropStyle(prefs.DropStyle));
}

void TBallServer::Configure(int maxNumber, int ticketColumns, const TIntList &available,
                            bool startAtZero, TLotteryDropStyle dropStyle)
{
    // Preferences come from a file a person may have edited: keep the numbers
    // to what a ball can carry and the layout to at least one column.
    maxNumber_ = static_cast<std::uint8_t>(std::clamp(maxNumber, 0, MaxBallNumber));
    ticketColumns_ = static_cast<std::uint8_t>(std::clamp(ticketColumns, 1, 255));
    available_->CopyFrom(available);
    startAtZero_ = startAtZero;
    dropStyle_ = ValidDropStyle(dropStyle);
    dirty_ = true;
}

void TBallServer::SetAvailable(const TIntList &list)
{
    available_->CopyFrom(list);
    dirty_ = true;
}

void TBallServer::SetDropStyle(TLotteryDropStyle value)
{
    value = ValidDropStyle(value);
    if (value == dropStyle_)
        return;
    dropStyle_ = value;
    dirty_ = true;
}

void TBallServer::SetTicketColumns(int value)
{
    const auto v = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
    if (v == ticketColumns_)
        return;
    ticketColumns_ = v;
    dirty_ = true;
}

void TBallServer::SetShuffled(bool on)
{
    if (on == shuffled_)
        return;
    shuffled_ = on;
    dirty_ = true;
}

int TBallServer::NextBall()
{
    if (dirty_) {
        Build();
        dirty_ = false;
    }
    if (remaining_ == 0)
        return -1;
    const int n = queue_->GetValue(nextIndex_);
    ++nextIndex_;
    --remaining_;
    return n;
}

bool TBallServer::IsAvailable(TIntList &list, int n) const
{
    return list.GetValue(n) == 1;
}

void TBallServer::Append(int n)
{
    // Every build queues each number at most once.
    if (remaining_ >= order_.size())
        return;
    order_[remaining_] = static_cast<std::uint8_t>(n);
    ++remaining_;
}

void TBallServer::Rebuild()
{
    // A shuffled order is drawn when the first ball is asked for: however
    // many times the set-up of a pick rebuilds, the order then takes the
    // same draws from the generator, and a seeded pick repeats.
    if (shuffled_) {
        remaining_ = 0;
        dirty_ = true;
        return;
    }
    Build();
}

void TBallServer::Build()
{
    remaining_ = 0;
    const int first = First();
    // The shuffled order draws on from the generator as it stands: the
    // machine seeded it, and reseeding from the clock for every pick would
    // add nothing.
    switch (shuffled_ ? ldsRandom : dropStyle_) {
    case ldsNormal:
        for (int n = first; n <= maxNumber_; ++n)
            if (IsAvailable(*available_, n))
                Append(n);
        break;
    case ldsHighestFirst:
        for (int n = maxNumber_; n >= first; --n)
            if (IsAvailable(*available_, n))
                Append(n);
        break;
    case ldsRandom:
        BuildRandom(!shuffled_);
        break;
    case ldsColumns:
        BuildColumns(false);
        break;
    case ldsColumnsSnake:
        BuildColumns(true);
        break;
    }
    // The queue holds the order at indexes 0 to remaining_ - 1. It is rebuilt
    // for every pick, mostly with as many balls as before: then its cells
    // are overwritten instead of being freed and made again.
    if (remaining_ == 0 ||
        !(queue_->HasItems() && queue_->FirstIndex() == 0 && queue_->LastIndex() == remaining_ - 1))
        queue_->Clear();
    for (int i = 0; i < remaining_; ++i)
        queue_->SetValue(i, order_[std::size_t(i)]);
    nextIndex_ = 0;
}

void TBallServer::BuildRandom(bool reseed)
{
    if (reseed) {
        if (stream_)
            stream_->Restart();
        else
            Randomize();
    }
    const int first = First();
    // The numbers not yet queued.
    bool left[MaxBallNumber + 1] = {};
    int count = 0;
    for (int n = first; n <= maxNumber_; ++n)
        if (IsAvailable(*available_, n)) {
            left[n] = true;
            ++count;
        }
    for (int k = count; k >= 1; --k) {
        // The t-th (from 1) number still left.
        int t = (stream_ ? stream_->Int(k) : RandomInt(k)) + 1;
        for (int n = first; n <= maxNumber_; ++n) {
            if (!left[n])
                continue;
            if (--t == 0) {
                left[n] = false;
                Append(n);
                break;
            }
        }
    }
}

void TBallServer::BuildColumns(bool snake)
{
    const int first = First();
    const int columns = ticketColumns_;
    const int count = maxNumber_ - first + 1;
    if (count <= 0)
        return;
    const int rows = count / columns + (count % columns != 0 ? 1 : 0);
    for (int c = 0; c < columns; ++c) {
        // Bottom row up, or (every second column when snaking) top row down.
        const bool upwards = !snake || c % 2 == 0;
        for (int i = 0; i < rows; ++i) {
            const int r = upwards ? rows - 1 - i : i;
            const int n = first + r * columns + c;
            if (n <= maxNumber_ && IsAvailable(*available_, n))
                Append(n);
        }
    }
}
