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

TBallServer::TBallServer() : FQueue(NewQuietList()), FAvailable(NewQuietList()) {}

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
    FMaxNumber = static_cast<std::uint8_t>(std::clamp(maxNumber, 0, MaxBallNumber));
    FTicketColumns = static_cast<std::uint8_t>(std::clamp(ticketColumns, 1, 255));
    FAvailable->CopyFrom(available);
    FStartAtZero = startAtZero;
    FDropStyle = ValidDropStyle(dropStyle);
    FDirty = true;
}

void TBallServer::SetAvailable(const TIntList &list)
{
    FAvailable->CopyFrom(list);
    FDirty = true;
}

void TBallServer::SetDropStyle(TLotteryDropStyle value)
{
    value = ValidDropStyle(value);
    if (value == FDropStyle)
        return;
    FDropStyle = value;
    FDirty = true;
}

void TBallServer::SetTicketColumns(int value)
{
    const auto v = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
    if (v == FTicketColumns)
        return;
    FTicketColumns = v;
    FDirty = true;
}

void TBallServer::SetShuffled(bool on)
{
    if (on == FShuffled)
        return;
    FShuffled = on;
    FDirty = true;
}

int TBallServer::NextBall()
{
    if (FDirty) {
        Build();
        FDirty = false;
    }
    if (FRemaining == 0)
        return -1;
    const int n = FQueue->GetValue(FNextIndex);
    ++FNextIndex;
    --FRemaining;
    return n;
}

bool TBallServer::IsAvailable(TIntList &list, int n) const
{
    return list.GetValue(n) == 1;
}

void TBallServer::Append(int n)
{
    // Every build queues each number at most once.
    if (FRemaining >= FOrder.size())
        return;
    FOrder[FRemaining] = static_cast<std::uint8_t>(n);
    ++FRemaining;
}

void TBallServer::Rebuild()
{
    // A shuffled order is drawn when the first ball is asked for: however
    // many times the set-up of a pick rebuilds, the order then takes the
    // same draws from the generator, and a seeded pick repeats.
    if (FShuffled) {
        FRemaining = 0;
        FDirty = true;
        return;
    }
    Build();
}

void TBallServer::Build()
{
    FRemaining = 0;
    const int first = First();
    // The shuffled order draws on from the generator as it stands: the
    // machine seeded it, and reseeding from the clock for every pick would
    // add nothing.
    switch (FShuffled ? ldsRandom : FDropStyle) {
    case ldsNormal:
        for (int n = first; n <= FMaxNumber; ++n)
            if (IsAvailable(*FAvailable, n))
                Append(n);
        break;
    case ldsHighestFirst:
        for (int n = FMaxNumber; n >= first; --n)
            if (IsAvailable(*FAvailable, n))
                Append(n);
        break;
    case ldsRandom:
        BuildRandom(!FShuffled);
        break;
    case ldsColumns:
        BuildColumns(false);
        break;
    case ldsColumnsSnake:
        BuildColumns(true);
        break;
    }
    // The queue holds the order at indexes 0 to FRemaining - 1. It is rebuilt
    // for every pick, mostly with as many balls as before: then its cells
    // are overwritten instead of being freed and made again.
    if (FRemaining == 0 ||
        !(FQueue->HasItems() && FQueue->FirstIndex() == 0 && FQueue->LastIndex() == FRemaining - 1))
        FQueue->Clear();
    for (int i = 0; i < FRemaining; ++i)
        FQueue->SetValue(i, FOrder[std::size_t(i)]);
    FNextIndex = 0;
}

void TBallServer::BuildRandom(bool reseed)
{
    if (reseed)
        Randomize();
    const int first = First();
    // The numbers not yet queued.
    bool left[MaxBallNumber + 1] = {};
    int count = 0;
    for (int n = first; n <= FMaxNumber; ++n)
        if (IsAvailable(*FAvailable, n)) {
            left[n] = true;
            ++count;
        }
    for (int k = count; k >= 1; --k) {
        // The t-th (from 1) number still left.
        int t = RandomInt(k) + 1;
        for (int n = first; n <= FMaxNumber; ++n) {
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
    const int columns = FTicketColumns;
    const int count = FMaxNumber - first + 1;
    if (count <= 0)
        return;
    const int rows = count / columns + (count % columns != 0 ? 1 : 0);
    for (int c = 0; c < columns; ++c) {
        // Bottom row up, or (every second column when snaking) top row down.
        const bool upwards = !snake || c % 2 == 0;
        for (int i = 0; i < rows; ++i) {
            const int r = upwards ? rows - 1 - i : i;
            const int n = first + r * columns + c;
            if (n <= FMaxNumber && IsAvailable(*FAvailable, n))
                Append(n);
        }
    }
}
