/*
 * Keeps a CSV history of picked numbers. Each row holds the date, time, profile, group sizes, a
 * replay field and the numbers, set out in columns n1, n2, ..., b1, ... whose widths the heading
 * records. The file base reads and writes the file; this class decides what a heading and a row
 * look like. It also keeps the last MaxKeptRows rows in rows_, and records in earlierForm_ whether
 * the file uses the older five-column form, which is read but never appended to. Append checks
 * that a row reads back, starts the file again when due, and widens the heading only while no rows
 * follow it; Remove and SaveAs read the file twice, once to size the heading and once to write.
 */
#include "core/storage/PickHistory.h"

#include "core/storage/PickGroups.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <sys/stat.h>

// ---------------------------------------------------------------------------
// Rows

THistoryRow MakeHistoryRow(const std::string &profile, const std::vector<int> &numbers,
                           const std::vector<int> &groupSizes)
{
    THistoryRow row;
    char date[16] = "";
    char time[16] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had, date and time stay empty. ParseRow refuses an empty date or
    // time, so Append then refuses such a row.
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
    }
    row.Date = date;
    row.Time = time;
    row.Profile = profile;
    row.Numbers = numbers;
    // Sizes that do not match the numbers are made to: the row reads back
    // as written.
    std::vector<int> sizes;
    for (const auto &group : SplitIntoGroups(numbers, groupSizes))
        sizes.push_back(int(group.size()));
    // Example: seven numbers with sizes {5, 1} store {5, 2}; sizes {} store {7}; no numbers store
    // no sizes.
    row.GroupSizes = sizes;
    return row;
}

// ---------------------------------------------------------------------------
// Number columns

namespace {
// The first five columns of the current form; the number columns start after them.
const std::size_t FixedColumns = 5; // Date, Time, Profile, Groups, Replay
// Bounds a heading's layout: at most 12 groups and 200 number columns in all. The same 200 caps
// each group size and the cells of a row.
const std::size_t MaxLayoutGroups = 12;
const std::size_t MaxLayoutColumns = 200;

// The letter of group g's columns: n for the main numbers, then b, c, ...
char GroupLetter(std::size_t g) { return g == 0 ? 'n' : char('a' + g); }

// Sizes {5, 2} fit a layout of {6, 2}, but not {5} (too many groups) or {4, 2} (a group too wide).
// Fewer groups than the layout still fit.
bool FitsLayout(const std::vector<int> &sizes, const TNumberLayout &layout)
{
    if (sizes.size() > layout.size())
        return false;
    for (std::size_t g = 0; g < sizes.size(); ++g)
        if (sizes[g] > layout[g])
            return false;
    return true;
}
} // namespace

std::string GroupSizesText(const std::vector<int> &sizes)
{
    std::string text;
    for (const int size : sizes)
        text += (text.empty() ? "" : "+") + std::to_string(size);
    return text;
}

bool ParseGroupSizes(const std::string &text, std::vector<int> &sizes)
{
    std::vector<int> parsed;
    std::size_t at = 0;
    // The loop runs while at <= size, so the piece after the last "+", or the whole of an empty
    // text, is checked as well and cannot give a size of 1 or more: "5+" and "" are both refused.
    while (at <= text.size()) {
        std::size_t plus = text.find('+', at);
        if (plus == std::string::npos)
            plus = text.size();
        int size = 0;
        // Each size lies in 1..MaxLayoutColumns, and at most MaxLayoutColumns pieces are taken, so
        // their sum stays small enough for an int.
        if (!CsvWholeNumber(text.substr(at, plus - at), size) || size < 1 || size > int(MaxLayoutColumns) ||
            parsed.size() >= MaxLayoutColumns)
            return false;
        parsed.push_back(size);
        at = plus + 1;
    }
    sizes = std::move(parsed);
    return true;
}

std::vector<std::string> NumberColumnNames(const TNumberLayout &layout)
{
    std::vector<std::string> names;
    for (std::size_t g = 0; g < layout.size(); ++g)
        for (int i = 1; i <= layout[g]; ++i)
            names.push_back(GroupLetter(g) + std::to_string(i));
    return names;
}

TNumberLayout NumberLayoutOf(const std::vector<std::string> &heading, std::size_t from)
{
    TNumberLayout layout;
    // Columns named as NumberColumnNames names them, group after group;
    // anything else ends the layout there.
    for (std::size_t at = from; at < heading.size() && layout.size() < MaxLayoutGroups;) {
        const char letter = GroupLetter(layout.size());
        int width = 0;
        int index = 0;
        while (at < heading.size() && !heading[at].empty() && heading[at][0] == letter &&
               CsvWholeNumber(heading[at].substr(1), index) && index == width + 1) {
            ++width;
            ++at;
        }
        if (width == 0)
            break;
        layout.push_back(width);
    }
    return layout;
}

void WidenNumberLayout(TNumberLayout &layout, const std::vector<int> &sizes)
{
    // Groups past MaxLayoutGroups are not widened for; such a row then fails FitsLayout and is
    // written as plain cells.
    const std::size_t groups = std::min(sizes.size(), MaxLayoutGroups);
    TNumberLayout wider = layout;
    if (wider.size() < groups)
        wider.resize(groups, 0);
    for (std::size_t g = 0; g < groups; ++g)
        wider[g] = std::max(wider[g], sizes[g]);
    // The widening is all or nothing: layout {5} with sizes {6, 2} becomes {6, 2}, but if the
    // wider layout would pass MaxLayoutColumns, the old one stays.
    if (std::accumulate(wider.begin(), wider.end(), std::size_t(0)) <= MaxLayoutColumns)
        layout = std::move(wider);
}

void AppendNumberCells(std::vector<std::string> &fields, const std::vector<int> &numbers,
                       const std::vector<int> &sizes, const TNumberLayout &layout)
{
    // A row the layout cannot hold puts its numbers in consecutive cells with no padding. The
    // group sizes field still says how they split, and ReadNumberCells reads both shapes.
    if (!FitsLayout(sizes, layout)) {
        for (const int n : numbers)
            fields.push_back(std::to_string(n));
        return;
    }
    const auto groups = SplitIntoGroups(numbers, sizes);
    for (std::size_t g = 0; g < layout.size(); ++g) {
        // Each group is padded with empty cells to its width: layout {6, 2} with sizes {5, 1}
        // gives five numbers, one empty cell, one number and one empty cell.
        const std::size_t have = g < groups.size() ? groups[g].size() : 0;
        for (std::size_t i = 0; i < std::size_t(layout[g]); ++i)
            fields.push_back(i < have ? std::to_string(groups[g][i]) : std::string());
    }
}

bool ReadNumberCells(const std::vector<std::string> &fields, std::size_t from, const std::vector<int> &sizes,
                     std::vector<int> &numbers)
{
    std::vector<int> read;
    for (std::size_t i = from; i < fields.size(); ++i) {
        if (fields[i].empty())
            continue; // a column of a group this row has fewer numbers in
        int n = 0;
        // A cell holds a whole number of at most 200, and a row holds at most MaxLayoutColumns of
        // them.
        if (read.size() >= MaxLayoutColumns || !CsvWholeNumber(fields[i], n) || n > 200)
            return false;
        read.push_back(n);
    }
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // The number of non-empty cells must equal the sum of the sizes, and a row with no numbers is
    // refused.
    if (read.empty() || std::size_t(total) != read.size())
        return false;
    numbers = std::move(read);
    return true;
}

const std::vector<std::string> &TPickHistory::EarlierHeading()
{
    // This is the whole heading of the earlier form; FormOf compares a file's first record with it
    // exactly.
    static const std::vector<std::string> heading = {"Date", "Time", "Profile", "Numbers", "Sorted"};
    return heading;
}

std::vector<std::string> TPickHistory::Heading(const TLayout &layout)
{
    std::vector<std::string> heading = {"Date", "Time", "Profile", "Groups", "Replay"};
    for (std::string &name : NumberColumnNames(layout))
        heading.push_back(std::move(name));
    return heading;
}

TPickHistory::TLayout TPickHistory::LayoutOfHeading(const std::vector<std::string> &fields)
{
    return NumberLayoutOf(fields, FixedColumns);
}

void TPickHistory::Widen(TLayout &layout, const THistoryRow &row) { WidenNumberLayout(layout, row.GroupSizes); }

std::string TPickHistory::RowLine(const THistoryRow &row, const TLayout &layout)
{
    std::vector<std::string> fields = {row.Date, row.Time, row.Profile, GroupSizesText(row.GroupSizes), row.Replay};
    AppendNumberCells(fields, row.Numbers, row.GroupSizes, layout);
    return CsvLine(fields);
}

bool TPickHistory::ParseRow(const std::vector<std::string> &fields, THistoryRow &row, bool earlierForm)
{
    // An earlier-form row has exactly five fields; a current-form row has the five fixed fields
    // and any number of number cells.
    if (earlierForm ? fields.size() != EarlierHeading().size() : fields.size() < FixedColumns)
        return false;
    // Date and Time must be non-empty and at most 32 bytes each; their contents are not checked.
    for (const std::size_t i : {0u, 1u})
        if (fields[i].empty() || fields[i].size() > 32)
            return false;
    if (fields[2].size() > MaxProfileBytes)
        return false;
    THistoryRow parsed;
    parsed.Date = fields[0];
    parsed.Time = fields[1];
    parsed.Profile = fields[2];
    if (earlierForm) {
        std::vector<int> sorted, sortedSizes;
        // In the earlier form, the group sizes come from the "+" marks in the Numbers text. The
        // Sorted field must parse too and hold as many numbers.
        if (!ParsePickText(fields[3], parsed.Numbers, parsed.GroupSizes) || parsed.Numbers.empty() ||
            parsed.Numbers.size() > MaxNumbersInRow || !ParsePickText(fields[4], sorted, sortedSizes) ||
            sorted.size() != parsed.Numbers.size()) // (a row cut short in its last field)
            return false;
    } else {
        if (!ParseGroupSizes(fields[3], parsed.GroupSizes) || fields[4].size() > MaxReplayBytes ||
            !ReadNumberCells(fields, FixedColumns, parsed.GroupSizes, parsed.Numbers))
            return false;
        parsed.Replay = fields[4];
    }
    // row is replaced only when every check has passed.
    row = std::move(parsed);
    return true;
}

// ---------------------------------------------------------------------------
// The file

TPickHistory::TPickHistory(std::string path)
    : TCsvFile(std::move(path), MaxRowBytes, "not a history of picked numbers", "not a row of picked numbers")
{
}

int TPickHistory::FormOf(const std::vector<std::string> &heading)
{
    // Returns 0 for the earlier form, 1 for a heading that starts with the current fixed names
    // (the number columns are read later by LayoutOfHeading), and -1 for anything else.
    if (heading == EarlierHeading())
        return 0;
    const std::vector<std::string> fixed = Heading();
    if (heading.size() < fixed.size() || !std::equal(fixed.begin(), fixed.end(), heading.begin()))
        return -1;
    return 1;
}

bool TPickHistory::TakeHeading(const std::vector<std::string> &fields)
{
    const int form = FormOf(fields);
    if (form < 0)
        return false;
    // The rows that follow are parsed in the form of this heading.
    earlierForm_ = form == 0;
    return true;
}

bool TPickHistory::TakeRow(const std::vector<std::string> &fields, bool keep)
{
    THistoryRow row;
    if (!ParseRow(fields, row, earlierForm_))
        return false;
    // A row that is not kept is still checked, so a bad row fails the read either way.
    if (keep)
        Keep(std::move(row));
    return true;
}

void TPickHistory::Keep(THistoryRow row)
{
    rows_.push_back(std::move(row));
    // Only the last MaxKeptRows rows stay in memory; the oldest go first.
    while (rows_.size() > MaxKeptRows)
        rows_.pop_front();
}

void TPickHistory::Load() { LoadRows(MaxKeptRows); }

std::string TPickHistory::FileText(const std::deque<THistoryRow> &rows, const THistoryRow *next)
{
    TLayout layout;
    // The heading is sized for every kept row and, when given, for the row about to be appended,
    // though only the kept rows are written. The next row then fits under the new heading and is
    // appended without starting the file again.
    for (const THistoryRow &row : rows)
        Widen(layout, row);
    if (next)
        Widen(layout, *next);
    std::string text = CsvLine(Heading(layout));
    for (const THistoryRow &row : rows)
        text += RowLine(row, layout);
    return text;
}

std::string TPickHistory::CsvText(const std::deque<THistoryRow> &rows) { return FileText(rows, nullptr); }

std::string TPickHistory::StartAgainIfDue(const THistoryRow &next, bool &failed)
{
    failed = false;
    struct stat st;
    // With no file, something other than a regular file, or an empty file, there is nothing to
    // start again.
    if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return "";
    // The earlier form is never appended to: one file, one form.
    const bool due = earlierForm_ || st.st_size > RotateAtBytes;
    if (!due)
        return "";
    const std::string archive = ArchiveAndRewrite(FileText(rows_, &next));
    // Only a failed restart of an earlier-form file counts as a failure, because that file must
    // not be appended to. A current-form file that could not be archived is still appended to. An
    // empty result means no archive was made.
    failed = archive.empty() && earlierForm_;
    if (!archive.empty())
        earlierForm_ = false;
    return archive;
}

bool TPickHistory::Append(const THistoryRow &row)
{
    // Only a row that reads back is written: one that would not (a Replay
    // or profile past its bound) would make the whole file look damaged.
    {
        TCsvReader reader(MaxRowBytes);
        const std::string line = RowLine(row);
        reader.Feed(line.data(), line.size());
        std::vector<std::string> fields;
        THistoryRow back;
        // The line goes through a CSV reader and ParseRow exactly as a file line would, and its
        // numbers must come back unchanged.
        if (!reader.Next(fields) || !ParseRow(fields, back) || back.Numbers != row.Numbers)
            return false;
    }
    // A file that is not ours is never written to, not even at its end.
    if (!SetAsideIfForeign())
        return false;
    bool failed = false;
    RotatedTo = StartAgainIfDue(row, failed);
    if (failed)
        return false;
    const std::vector<std::string> heading = FirstRecord();
    TLayout layout = LayoutOfHeading(heading);
    // An empty heading is taken to mean a new file.
    if (heading.empty()) {
        Widen(layout, row); // a new file: sized for its first row
    } else if (!FitsLayout(row.GroupSizes, layout)) {
        // A file of a heading alone (after Clear) is started again sized for
        // the row; one with rows keeps its heading.
        struct stat st;
        // The file is taken to hold only its heading when its size is the heading line's size, one
        // byte less, or three bytes more.
        const std::size_t line = CsvLine(heading).size();
        if (::stat(path_.c_str(), &st) == 0 &&
            (std::size_t(st.st_size) == line || std::size_t(st.st_size) == line - 1 ||
             std::size_t(st.st_size) == line + 3)) {
            TLayout sized;
            Widen(sized, row);
            if (!Rewrite(CsvLine(Heading(sized)) + RowLine(row, sized)))
                return false;
            Keep(row);
            return true;
        }
    }
    // Otherwise the row goes under the existing heading. A row that does not fit it is written as
    // plain cells (see AppendNumberCells), which still read back.
    if (!AppendText(CsvLine(Heading(layout)), RowLine(row, layout)))
        return false;
    // rows_ follows the file only after a successful write.
    Keep(row);
    return true;
}

bool TPickHistory::ForEachFileRow(const std::function<void(THistoryRow &)> &visit) const
{
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr)
        return false;
    bool first = true;
    bool earlier = false;
    bool damaged = false;
    const TCsvReadEnd end = ReadCsvRecords(f, MaxRowBytes, [&](std::vector<std::string> &fields, int, bool atEnd) {
        // The first record is the heading. It is cleaned by CsvTakeOffBom, its form decides how
        // later rows are parsed, and a foreign heading stops the read.
        if (first) {
            first = false;
            CsvTakeOffBom(fields);
            const int form = FormOf(fields);
            earlier = form == 0;
            damaged = form < 0;
            return !damaged;
        }
        // A blank line reads as one empty field and is skipped.
        if (fields.size() == 1 && fields[0].empty())
            return true;
        THistoryRow row;
        if (!ParseRow(fields, row, earlier)) {
            damaged = !atEnd; // a cut last line is left out, as Load does
            return false;
        }
        visit(row);
        return true;
    });
    std::fclose(f);
    // A quote left open on the last line is a cut last line, counted like an unreadable last row
    // rather than as damage.
    return !first && !damaged && !end.ReadError && (end.Error.empty() || end.QuoteOpenOnLastLine);
}

bool TPickHistory::Remove(std::vector<std::size_t> indexes)
{
    // Indexes refer to rows_. Sorting them and dropping duplicates lets the write pass walk them
    // once with next, and lets the final erase work from the back.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.empty())
        return true;
    if (indexes.back() >= rows_.size() || !SetAsideIfForeign())
        return false;
    // The kept rows are the file's last ones: counted first, then the file
    // is written again without the chosen ones, in this form.
    std::size_t total = 0;
    TLayout layout;
    if (!ForEachFileRow([&](THistoryRow &row) {
            ++total;
            Widen(layout, row);
        }) ||
        total < rows_.size())
        return false;
    // Example: a file of 1200 rows with 1000 kept gives firstKept 200, so rows_[0] is file row 200
    // and kept index 5 is file row 205.
    const std::size_t firstKept = total - rows_.size();
    bool same = true;
    bool wrote = true;
    const bool written = WriteFileWhole(path_, [&](int fd) {
        std::size_t at = 0;
        std::size_t next = 0; // the next index to leave out
        std::string text = CsvLine(Heading(layout));
        const bool read = ForEachFileRow([&](THistoryRow &row) {
            const bool kept = at >= firstKept;
            if (kept) {
                const THistoryRow &mine = rows_[at - firstKept];
                // Each kept row must still match the one in memory. If the file changed since it
                // was read, the lambda returns false, WriteFileWhole reports failure and rows_ is
                // left as it was.
                same = same && mine.Numbers == row.Numbers && mine.Date == row.Date && mine.Time == row.Time &&
                       mine.Profile == row.Profile;
            }
            if (kept && next < indexes.size() && indexes[next] == at - firstKept)
                ++next;
            else
                text += RowLine(row, layout);
            ++at;
            // Text is passed on in pieces of at least 64 KiB, so a long file is never held whole
            // in memory.
            if (text.size() >= (1u << 16)) {
                wrote = wrote && WriteAll(fd, text);
                text.clear();
            }
        });
        // at == total means the file still has as many rows as the first pass counted.
        return read && same && wrote && at == total && WriteAll(fd, text);
    });
    if (!written)
        return false;
    // Erasing from the back keeps the indexes not yet erased pointing at their rows.
    for (std::size_t i = indexes.size(); i-- > 0;)
        rows_.erase(rows_.begin() + long(indexes[i]));
    // Every row was rewritten with RowLine, so an earlier-form file comes out in the current form.
    earlierForm_ = false;
    return true;
}

bool TPickHistory::Clear()
{
    if (!SetAsideIfForeign())
        return false;
    rows_.clear();
    // Append later recognises this heading-only file by its size and replaces the heading with one
    // sized for its first row.
    if (!Rewrite(CsvLine(Heading())))
        return false;
    earlierForm_ = false;
    return true;
}

bool TPickHistory::SaveAs(const std::string &path) const
{
    // Two passes over the file: its widest row sizes the heading, then the
    // rows are written, a piece at a time (memory stays bounded).
    TLayout layout;
    // If the file cannot be read through, the export falls back to CsvText(), built in memory,
    // instead of streaming the file.
    const bool fromFile = ForEachFileRow([&](THistoryRow &row) { Widen(layout, row); });
    if (!fromFile) {
        const std::string text = CsvText();
        return WriteFileWhole(path, [&](int fd) { return WriteAll(fd, text); });
    }
    return WriteFileWhole(path, [&](int fd) {
        std::string text = CsvLine(Heading(layout));
        bool ok = true;
        const bool read = ForEachFileRow([&](THistoryRow &row) {
            text += RowLine(row, layout);
            if (text.size() >= (1u << 16)) {
                ok = ok && WriteAll(fd, text);
                text.clear();
            }
        });
        // The second pass must read through cleanly and every piece must be written, or the save
        // fails.
        return read && ok && WriteAll(fd, text);
    });
}
