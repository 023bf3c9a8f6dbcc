#pragma once
// The kept history of picks: every logged pick as one row of a CSV file in
// the user's data folder (UTF-8, RFC 4180: comma-separated, fields quoted
// where they need it, lines ending in CR LF), one column per number so that
// a spreadsheet can sort and sum them:
//
//   Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,b1,b2
//   2026-12-16,22:40:05,5 of 50 + 2 of 12,5+2,,45,3,38,17,22,11,4
//   2026-12-16,22:41:10,6 of 49,6,,9,1,30,12,40,2,,
//
// Columns:
// - Date, Time: local time of the pick.
// - Profile: the profile it was picked with.
// - Groups: the sizes of the pick's groups (its main numbers, then each
//   bonus pool), joined by "+": "5+2", or "6" for one group. Each row says
//   its own sizes because the profiles of one history have different games,
//   and a file that grows by appends cannot widen its heading: the row is
//   read from its own Groups, never from the heading.
// - Replay: text that lets the pick be made again, kept verbatim (at most
//   MaxReplayBytes; longer is a damaged row); empty for older rows. Before
//   the numbers, so that it stays in its column whatever the width of a row.
// - n1..nK, the first group; then b1..bM for the second, c1.. for the third
//   and so on: the numbers in pick order (the order the balls came out, as
//   the picked-numbers window shows them; sorting is what a spreadsheet does
//   for itself, the pick order could not be had back).
//
// The heading is sized for the widest group of each kind: K is the most
// main numbers of a row, M the most of a second group, and so on. A row
// with fewer numbers in a group leaves the rest of that group's columns
// empty, so that every b1 stands under "b1". A file that grows by appends
// keeps the heading it was started with (sized for the rows it was started
// with); a later row that does not fit it is written with its groups one
// after the other, unpadded, which reads back the same, since a reader takes
// the numbers (the cells after Replay that are not empty) in order and
// splits them by Groups. Save as and the CSV text for the clipboard are
// always sized for their widest row.
//
// Files written before this form ("Date,Time,Profile,Numbers,Sorted", all
// numbers of a pick in one cell: "3, 17, 22 + 4, 11") are read as they are.
// The first append to such a file moves it aside whole, as rotation does,
// and starts a file of this form with the kept rows: a file never holds
// both forms.
//
// The file may be edited by hand or damaged: see TCsvFile (damaged files
// set aside whole, a cut last line mended, appends whole or not at all). At
// most MaxKeptRows rows (the latest) are kept in memory, and a row longer
// than MaxRowBytes counts as damage, so any file reads in bounded memory.
//
// Reading takes only the last MaxKeptRows rows, found from the end of the
// file, so the start does not slow down as the history grows. The file is
// rotated: an append to a file past RotateAtBytes first moves it aside whole
// as "<name>-<date>.csv" (never over another file; the program never deletes
// it) and starts the file again with the kept rows, so what the window shows
// stays, and no single file grows without end.
#include "core/storage/CsvFile.h"

#include <deque>
#include <string>
#include <sys/types.h>
#include <vector>

// --- number columns, shared by the files that keep picks and draws

// Group widths: the columns each group of numbers has (n1..nK, b1..bM, ...).
using TNumberLayout = std::vector<int>;
// Group sizes as "5+2" ("6" for one group), and back (false for anything
// else, nothing changed).
std::string GroupSizesText(const std::vector<int> &sizes);
bool ParseGroupSizes(const std::string &text, std::vector<int> &sizes);
// "n1".."nK", "b1".."bM", "c1".. for the layout.
std::vector<std::string> NumberColumnNames(const TNumberLayout &layout);
// The layout of a heading's number columns, which start at from; empty when
// it has none.
TNumberLayout NumberLayoutOf(const std::vector<std::string> &heading, std::size_t from);
// layout widened to hold groups of these sizes (within 200 columns and 12
// groups; a wider pick is written unpadded).
void WidenNumberLayout(TNumberLayout &layout, const std::vector<int> &sizes);
// Adds the numbers as cells: each group in its columns of layout, the rest
// of them empty, when they fit; else one after the other.
void AppendNumberCells(std::vector<std::string> &fields, const std::vector<int> &numbers,
                       const std::vector<int> &sizes, const TNumberLayout &layout);
// The numbers of fields from from on (the cells that are not empty), when
// they are whole numbers 0 to 200 and as many as sizes add up to.
bool ReadNumberCells(const std::vector<std::string> &fields, std::size_t from, const std::vector<int> &sizes,
                     std::vector<int> &numbers);

struct THistoryRow {
    std::string Date;            // "2026-12-16", local time
    std::string Time;            // "22:40:05"
    std::string Profile;
    std::vector<int> Numbers;    // in pick order
    std::vector<int> GroupSizes; // the pick's groups, in order; they add up to Numbers' size
    std::string Replay;          // kept as it is; "" for rows written without one
};

// A row for a pick made now.
THistoryRow MakeHistoryRow(const std::string &profile, const std::vector<int> &numbers,
                           const std::vector<int> &groupSizes);

using THistoryProblem = TCsvFileProblem;

class TPickHistory : public TCsvFile {
public:
    static constexpr const char *DefaultFileName = "lotorahistory.csv";
    // The latest picks read at start and shown in the picked-numbers
    // window (whose grid holds no more); the file keeps every row.
    static constexpr std::size_t MaxKeptRows = 1000;
    static constexpr std::size_t MaxRowBytes = 16384;
    static constexpr std::size_t MaxProfileBytes = 1024;
    static constexpr std::size_t MaxNumbersInRow = 200;
    static constexpr std::size_t MaxReplayBytes = 4096;
    // About 220,000 rows of six numbers.
    static constexpr off_t DefaultRotateAtBytes = off_t(16) << 20;
    off_t RotateAtBytes = DefaultRotateAtBytes;

    explicit TPickHistory(std::string path);

    // Reads the file (an absent or empty file is an empty history). A foreign
    // or damaged file is set aside and the history starts empty; Problem says
    // what happened.
    void Load();
    // The rows read and added since, oldest first (the latest MaxKeptRows).
    const std::deque<THistoryRow> &Rows() const { return rows_; }
    // Appends a row to the file (with the heading when the file is new). A
    // file that no longer starts with this program's heading is set aside
    // first; a last line cut short is taken away (a copy of the file kept
    // first). False when the file could not be written, or the row would
    // not read back (no numbers, a number past 200, a profile or Replay past
    // its bound): the file is then left as it was.
    bool Append(const THistoryRow &row);
    // Takes the kept rows at the given indexes of Rows() out of the history
    // and its file (rewritten whole, in this form). False, and nothing
    // changed, when the file could not be rewritten or no longer ends with
    // the kept rows (changed by someone else since).
    bool Remove(std::vector<std::size_t> indexes);
    // Empties the history: the file keeps only its heading.
    bool Clear();
    // Writes every row of the history file (or of the kept rows when there
    // is no readable file) in this form to path, replacing what is there.
    bool SaveAs(const std::string &path) const;
    // The kept rows (what the window shows) as CSV text in this form, for
    // the clipboard.
    std::string CsvText() const { return CsvText(rows_); }
    static std::string CsvText(const std::deque<THistoryRow> &rows);

    // Where the last append moved the earlier file (rotation, or a file of
    // the earlier form); "" when it did not.
    std::string RotatedTo;

    // --- the form, for tests and tools

    // Group widths of a heading: the columns each group has.
    using TLayout = TNumberLayout;
    // The heading for layout (no number columns for an empty one).
    static std::vector<std::string> Heading(const TLayout &layout = {});
    // The layout a heading of this form gives; empty when it has none.
    static TLayout LayoutOfHeading(const std::vector<std::string> &fields);
    // layout widened to hold row.
    static void Widen(TLayout &layout, const THistoryRow &row);
    // The row as a CSV line, padded to layout when it fits.
    static std::string RowLine(const THistoryRow &row, const TLayout &layout = {});
    // A record as a row (of this form, or the earlier one); false when it
    // is not one.
    static bool ParseRow(const std::vector<std::string> &fields, THistoryRow &row, bool earlierForm = false);
    // The heading of the earlier form.
    static const std::vector<std::string> &EarlierHeading();

protected:
    bool TakeHeading(const std::vector<std::string> &fields) override;
    bool TakeRow(const std::vector<std::string> &fields, bool keep) override;
    void ForgetRows() override { rows_.clear(); }

private:
    void Keep(THistoryRow row);
    // 1 for a heading of this form, 0 for the earlier form, -1 for neither.
    static int FormOf(const std::vector<std::string> &heading);
    // The text of a new file: heading sized for rows (and next), then rows.
    static std::string FileText(const std::deque<THistoryRow> &rows, const THistoryRow *next);
    // Moves a file grown past RotateAtBytes, or of the earlier form, aside
    // and starts it again with the kept rows; the archive's path, "" when
    // the file was left as it is. failed: it had to move and could not.
    std::string StartAgainIfDue(const THistoryRow &next, bool &failed);
    // Visits every row of the file (a cut last line left out); false when
    // the file is absent, not ours, damaged or unreadable.
    bool ForEachFileRow(const std::function<void(THistoryRow &)> &visit) const;

    bool earlierForm_ = false;
    std::deque<THistoryRow> rows_;
};
