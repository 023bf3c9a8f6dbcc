#pragma once
// The official draws the user enters to check picks against, kept in
// "lotoradraws.csv" beside the history of picks, in the same form (UTF-8,
// RFC 4180, CR LF, one column per number, each row's own group sizes):
//
//   Date,Profile,Groups,n1,n2,n3,n4,n5,b1,b2
//   2026-12-16,5 of 50 + 2 of 12,5+2,3,17,22,38,45,4,11
//
// Date is the day of the draw (year-month-day); the numbers are in the order
// they were entered, group by group. The same robustness as the history (see
// TCsvFile): a damaged or foreign file is set aside whole, a cut last line
// mended, an append whole or nothing; at most MaxKeptDraws draws (the latest
// lines) are read.
//
// Entering a draw: ReadDrawEntry checks typed or pasted text against the
// profile's pools and says in one sentence what is wrong. Checking picks:
// HitsFor compares a row of the history with the first draw of its profile
// on or after the day it was picked.
#include "core/storage/CsvFile.h"
#include "core/storage/PickHistory.h"
#include "core/storage/PickPools.h"

#include <deque>
#include <string>
#include <vector>

struct TDraw {
    std::string Date;            // "2026-12-16"
    std::string Profile;
    std::vector<int> Numbers;    // group after group
    std::vector<int> GroupSizes; // they add up to Numbers' size
};

// Whether text is a real day written year-month-day ("2026-02-29" is not).
bool IsDrawDate(const std::string &text);

// --- entering a draw

struct TDrawEntry {
    bool Ok = false;
    TDraw Draw; // when Ok: the date and the numbers (Profile left empty)
    // When not Ok: what is wrong, in English with its variable parts in "#"
    // marks, ready for the translator ("#53# is not one of the main numbers
    // (#1# to #50#).").
    std::string Message;
};

// Reads a draw as typed or pasted: numbers separated by blanks, commas,
// semicolons (or a colon after a date), the groups (main numbers, then each
// bonus pool) joined by "+" ("3 17 22 38 45 + 4 11"); numbers of every
// group typed without "+" are split by the pools' counts. A date
// (year-month-day, or day.month.year) may stand anywhere; without one the
// draw is dated today. Checked against the pools: the right count per
// group, each number in its pool, no number twice within a pool (a group
// that reuses balls may repeat the groups before it).
TDrawEntry ReadDrawEntry(const std::string &text, const std::vector<TPickPool> &pools, const std::string &today);
// An example of what to type for these pools ("1 2 3 4 5 + 1 2").
std::string DrawEntryExample(const std::vector<TPickPool> &pools);

// The texts ReadDrawEntry can give, as the translator sees them (variable
// parts as "#0#", "#1#", ...), for the language catalogue and its tests.
const std::vector<std::string> &DrawEntryTexts();

// --- checking picks

struct THits {
    // The index of the draw compared with, -1 when there is none (no draw
    // of the row's profile on or after the day of the pick).
    int Draw = -1;
    std::vector<int> PerGroup; // hits in each group of the row
    std::vector<bool> Hit;     // per number of the row (Numbers' order)
    int Total() const;
};

// The hits of row against the first draw of its profile dated on or after
// the row's date (a pick made after a draw is never compared with it; of
// draws on the same day the first entered). Group g of the row is compared
// with group g of the draw.
THits HitsFor(const THistoryRow &row, const std::deque<TDraw> &draws);
// "3 + 1": the hits per group, as the groups are shown. "" without a draw.
std::string HitsText(const THits &hits);

// --- the file

class TDrawHistory : public TCsvFile {
public:
    static constexpr const char *DefaultFileName = "lotoradraws.csv";
    static constexpr std::size_t MaxKeptDraws = 2000;
    static constexpr std::size_t MaxRowBytes = 4096;

    explicit TDrawHistory(std::string path);

    // Reads the file (an absent or empty file: no draws). A foreign or
    // damaged file is set aside and Problem says so.
    void Load();
    // The draws read and added since, in the file's order (the latest
    // MaxKeptDraws).
    const std::deque<TDraw> &Draws() const { return draws_; }
    // The draws of one profile, in the file's order.
    std::deque<TDraw> DrawsOf(const std::string &profile) const;
    // Appends a draw (dated, of a profile). False, and the file as it was,
    // when it could not be written or the draw is not one (no numbers, sizes
    // that do not add up, a date that is not a day).
    bool Add(const TDraw &draw);
    // Takes the draw at index out (the file rewritten whole). A file that
    // held more lines than were read is first moved aside whole (as the
    // history's rotation does), so nothing is lost.
    bool Remove(std::size_t index);

    static std::vector<std::string> Heading(const TNumberLayout &layout = {});
    static std::string RowLine(const TDraw &draw, const TNumberLayout &layout = {});
    static bool ParseRow(const std::vector<std::string> &fields, TDraw &draw);

protected:
    bool TakeHeading(const std::vector<std::string> &fields) override;
    bool TakeRow(const std::vector<std::string> &fields, bool keep) override;
    void ForgetRows() override { draws_.clear(); }

private:
    std::deque<TDraw> draws_;
};
