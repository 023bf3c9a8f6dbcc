#pragma once
// A logged pick run again. A history row keeps the record of its pick (its
// seed, the machine settings it started with, what was done to it while it
// ran): here is whether that record can be replayed by this program (and
// why not), whether a replay gave the row's numbers, and the row's verify
// line, which anyone with the program can check.
//
// The main window replays a row in its machine at the profile's pace
// (Tfrm_lotora::ReplayPick): for the replay it runs a pick session of its
// own on a copy of the profile that makes one ticket, keeps every ball in
// play and logs nothing, and gives the user's profile and session back when
// the replay ends.
#include "core/pick/PickRecord.h"
#include "core/storage/PickHistory.h"

#include <memory>
#include <string>
#include <vector>

class TLotteryPrefs;
class TPickSession;

// The row's record, when this program can replay it; else false with the
// reason, translated (a row logged without a record, a damaged record, a
// pick that cannot be run again, a record of another version).
bool ReplayableRecord(const THistoryRow &row, TPickRecord &record, std::string &reason);

// The numbers a replay gave, in pick order, are the row's: the same in the
// same order, or, for a row logged sorted, the same once sorted within each
// of the row's groups.
bool ReplayGivesRow(const std::vector<int> &pickOrder, const THistoryRow &row);

// What a finished replay says, translated: that it gave the row's numbers,
// or plainly what it gave instead.
std::string ReplayVerdict(const std::vector<int> &pickOrder, const THistoryRow &row);

// The row's verify line: its record and its numbers in pick order (for a
// row logged sorted, the order the record's pick gives them in, when they
// are the row's). False, with the reason translated, when the row has no
// replayable record.
bool RowVerifyLine(const THistoryRow &row, std::string &line, std::string &reason);

// A replay in the main window: the row, its record, the balls picked so far
// in pick order, and what the window lent for the replay.
struct TReplayRun {
    THistoryRow Row;
    TPickRecord Record;
    std::vector<int> PickOrder;
    // The pick went to its end (it did not stop half way).
    bool Finished = false;
    // The user's profile and session, given back at the end.
    std::unique_ptr<TLotteryPrefs> UserPrefs;
    std::unique_ptr<TPickSession> UserSession;
    // The window's title before the replay.
    std::string Title;
};
