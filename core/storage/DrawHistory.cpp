/*
 * Checks and normalizes draw dates, reads a draw the user types into groups that match the game's
 * pools, scores a history row against a draw, and keeps the draws in a CSV file through TCsvFile.
 * A refused entry carries a message template whose "#n#" keys hold the offending values. Hits pair
 * a row with the earliest draw of its profile on or after the row's date, group by group. The file
 * side keeps draws_ capped at MaxKeptDraws and changes it only after the matching append or
 * rewrite has succeeded, so memory never shows a draw the file lacks.
 */
#include "core/storage/DrawHistory.h"

#include "core/storage/PickGroups.h"

#include <algorithm>
#include <numeric>
#include <set>

// ---------------------------------------------------------------------------
// Dates

namespace {
// Reads count decimal digits starting at at into value; false when the range runs past the text or
// holds a non-digit, and value may then be partly built. Digits("2026-12-16", 5, 2, v) sets v to
// 12.
bool Digits(const std::string &text, std::size_t at, std::size_t count, int &value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Gregorian leap rule, with years before 1900 refused: 2024-02-29 passes (divisible by 4, not by
// 100), 1900-02-29 fails (divisible by 100, not by 400).
bool RealDay(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Pads to two digits for the stored form: 7 gives "07", 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A date typed as year-month-day or day.month.year (one or two digits for
// day and month), written year-month-day; "" when it is not a real day.
std::string TypedDate(const std::string &text)
{
    // The mark is '-' whenever any '-' appears, so a mixed text such as "16.12-2026" splits only
    // on '-' and fails the three-part check.
    const char mark = text.find('-') != std::string::npos ? '-' : '.';
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Stops at four parts, so text with many marks builds a short list; four parts are then
    // refused by the count check.
    while (parts.size() < 4) {
        const std::size_t end = text.find(mark, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (parts.size() != 3)
        return "";
    int year = 0, month = 0, day = 0;
    // Year comes first for '-' and last for '.': "16.12.2026" gives parts 16, 12, 2026 and the
    // result "2026-12-16"; "2026-1-5" gives "2026-01-05".
    const std::string &y = mark == '-' ? parts[0] : parts[2];
    const std::string &d = mark == '-' ? parts[2] : parts[0];
    if (y.size() != 4 || !Digits(y, 0, 4, year) || parts[1].empty() || parts[1].size() > 2 ||
        !Digits(parts[1], 0, parts[1].size(), month) || d.empty() || d.size() > 2 || !Digits(d, 0, d.size(), day) ||
        !RealDay(year, month, day))
        return "";
    return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}
} // namespace

// Accepts only the stored form exactly: ten characters with zero padding, so "2026-1-05" is false
// here even though TypedDate takes it.
bool IsDrawDate(const std::string &text)
{
    int year = 0, month = 0, day = 0;
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && Digits(text, 0, 4, year) &&
           Digits(text, 5, 2, month) && Digits(text, 8, 2, day) && RealDay(year, month, day);
}

// ---------------------------------------------------------------------------
// Entering a draw

namespace {
// Templates whose "#n#" keys Fill replaces; DrawEntryTexts returns these same texts as one list.
const char *const TextExample = "Type the numbers of the draw, for example #0#.";
const char *const TextNotNumber = "#0# is not a number.";
const char *const TextNotDate = "#0# is not a date; type it as year-month-day, for example #1#.";
const char *const TextTwoDates = "Type one date only.";
const char *const TextGroups = "This game has #0# groups of numbers, joined by \"+\"; #1# were typed.";
const char *const TextMainCount = "The main numbers need #0# numbers, not #1#.";
const char *const TextBonusCount = "The bonus numbers need #0# numbers, not #1#.";
const char *const TextGroupCount = "Bonus group #0# needs #1# numbers, not #2#.";
const char *const TextMainRange = "#0# is not one of the main numbers (#1# to #2#).";
const char *const TextBonusRange = "#0# is not one of the bonus numbers (#1# to #2#).";
const char *const TextGroupRange = "#0# is not one of bonus group #1# (#2# to #3#).";
const char *const TextTwice = "#0# is there twice.";

// text with "#n#" replaced by "#" value "#": the form the translator reads
// back to "#n#" for its lookup.
std::string Fill(const std::string &text, const std::vector<std::string> &values)
{
    std::string out = text;
    // Replaces only the first occurrence of each key, from the last value down: Fill("#0# is there
    // twice.", {"7"}) gives "#7# is there twice.".
    for (std::size_t i = values.size(); i-- > 0;) {
        const std::string key = "#" + std::to_string(i) + "#";
        const std::size_t at = out.find(key);
        if (at != std::string::npos)
            out.replace(at, key.size(), "#" + values[i] + "#");
    }
    return out;
}

// A refused entry: only Message is set on it.
TDrawEntry Refused(const std::string &text, const std::vector<std::string> &values)
{
    TDrawEntry entry;
    entry.Message = Fill(text, values);
    return entry;
}

std::string N(int n) { return std::to_string(n); }
} // namespace

const std::vector<std::string> &DrawEntryTexts()
{
    static const std::vector<std::string> texts = {
        TextExample,   TextNotNumber,  TextNotDate,    TextTwoDates,   TextGroups,     TextMainCount,
        TextBonusCount, TextGroupCount, TextMainRange, TextBonusRange, TextGroupRange, TextTwice};
    return texts;
}

// For each pool takes its first Count numbers in the pool's own order, skipping numbers an earlier
// pool used unless the pool has Reuse, and joins the groups with " + ". With pool 1..5 count 2 and
// pool 1..3 count 1 without Reuse, the result is "1 2 + 3". A pool with too few unused numbers
// yields a shorter group.
std::string DrawEntryExample(const std::vector<TPickPool> &pools)
{
    std::string text;
    std::set<int> used;
    for (const TPickPool &pool : pools) {
        if (!text.empty())
            text += " + ";
        std::string group;
        for (std::size_t i = 0, taken = 0; i < pool.Numbers.size() && taken < std::size_t(pool.Count); ++i) {
            if (!pool.Reuse && used.count(pool.Numbers[i]))
                continue;
            used.insert(pool.Numbers[i]);
            group += (group.empty() ? "" : " ") + std::to_string(pool.Numbers[i]);
            ++taken;
        }
        text += group;
    }
    return text;
}

TDrawEntry ReadDrawEntry(const std::string &text, const std::vector<TPickPool> &pools, const std::string &today)
{
    // Pieces between blanks, commas and semicolons; "+" ends a group.
    std::vector<std::vector<int>> groups(1);
    std::string date;
    bool anyPlus = false;
    std::string token;
    // Empties token and returns a message, or "" when the piece was taken. All-digit pieces are
    // capped at six digits, so stoi cannot overflow; "007" is kept as 7.
    const auto takeToken = [&]() -> std::string {
        if (token.empty())
            return "";
        std::string piece;
        piece.swap(token);
        if (piece.find_first_not_of("0123456789") == std::string::npos) {
            if (piece.size() > 6)
                return Fill(TextNotNumber, {piece});
            groups.back().push_back(std::stoi(piece));
            return "";
        }
        // A date has two marks ("2026-12-16", "16.12.2026"); "-3" is no number.
        const auto marks = std::count_if(piece.begin(), piece.end(), [](char c) { return c == '-' || c == '.'; });
        // A piece with two or more marks and only digits and marks is read as a date. A second
        // date is refused, and a piece with one mark, such as "1.2", falls through to "not a
        // number".
        if (marks >= 2 && piece.find_first_not_of("0123456789-.") == std::string::npos) {
            const std::string day = TypedDate(piece);
            if (day.empty())
                return Fill(TextNotDate, {piece, today});
            if (!date.empty())
                return TextTwoDates;
            date = day;
            return "";
        }
        return Fill(TextNotNumber, {piece});
    };
    // The appended blank makes the last token be taken. Each '+' opens a new group even with no
    // token before it, so "1 2 ++ 3" yields an empty middle group that the group checks below
    // refuse.
    for (const char c : text + " ") {
        std::string problem;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == ':' || c == '+') {
            problem = takeToken();
            if (c == '+') {
                anyPlus = true;
                groups.emplace_back();
            }
        } else {
            token += c;
            // A token stops at 33 characters so a long paste is refused at once, shown as its
            // first 32 characters and "...".
            if (token.size() > 32)
                problem = Fill(TextNotNumber, {token.substr(0, 32) + "..."});
        }
        if (!problem.empty()) {
            TDrawEntry entry;
            entry.Message = problem;
            return entry;
        }
    }
    const std::size_t typed = std::accumulate(groups.begin(), groups.end(), std::size_t(0),
                                              [](std::size_t sum, const auto &g) { return sum + g.size(); });
    // No numbers and no '+' (a date alone included) answers with an example built from the pools.
    if (typed == 0 && !anyPlus)
        return Refused(TextExample, {DrawEntryExample(pools)});
    // Every number typed without "+": split by the pools' counts.
    const int wanted = std::accumulate(pools.begin(), pools.end(), 0,
                                       [](int sum, const TPickPool &p) { return sum + p.Count; });
    // With several pools and no '+', a flat list is split only when its length equals the pools'
    // total count. Counts 5 and 2 with "1 2 3 4 5 6 7" give {1..5} and {6 7}. Any other length
    // stays one group and is refused as a wrong number of groups.
    if (!anyPlus && pools.size() > 1 && typed == std::size_t(wanted)) {
        std::vector<int> sizes;
        for (const TPickPool &pool : pools)
            sizes.push_back(pool.Count);
        groups = SplitIntoGroups(groups[0], sizes);
    }
    if (groups.size() != pools.size())
        return Refused(TextGroups, {N(int(pools.size())), N(int(groups.size()))});

    std::set<int> earlier; // the numbers of the groups before
    for (std::size_t g = 0; g < pools.size(); ++g) {
        const TPickPool &pool = pools[g];
        const std::vector<int> &group = groups[g];
        // The first group is the main numbers. With exactly two pools the second is "bonus", and
        // with more the message names the group by its index g. With three pools the second group
        // reads "Bonus group 1".
        if (int(group.size()) != pool.Count) {
            if (g == 0)
                return Refused(TextMainCount, {N(pool.Count), N(int(group.size()))});
            if (pools.size() == 2)
                return Refused(TextBonusCount, {N(pool.Count), N(int(group.size()))});
            return Refused(TextGroupCount, {N(int(g)), N(pool.Count), N(int(group.size()))});
        }
        std::set<int> own;
        for (const int n : group) {
            if (!pool.Holds(n)) {
                if (g == 0)
                    return Refused(TextMainRange, {N(n), N(pool.Low()), N(pool.High())});
                if (pools.size() == 2)
                    return Refused(TextBonusRange, {N(n), N(pool.Low()), N(pool.High())});
                return Refused(TextGroupRange, {N(n), N(int(g)), N(pool.Low()), N(pool.High())});
            }
            // A repeat inside one group is always refused. A repeat of an earlier group's number
            // is refused only when this pool lacks Reuse, because earlier collects every previous
            // group.
            if (!own.insert(n).second || (!pool.Reuse && earlier.count(n)))
                return Refused(TextTwice, {N(n)});
        }
        earlier.insert(own.begin(), own.end());
    }
    TDrawEntry entry;
    entry.Ok = true;
    // The date defaults to today. Numbers are stored flat, with GroupSizes to split them again.
    entry.Draw.Date = date.empty() ? today : date;
    for (const std::vector<int> &group : groups) {
        entry.Draw.Numbers.insert(entry.Draw.Numbers.end(), group.begin(), group.end());
        entry.Draw.GroupSizes.push_back(int(group.size()));
    }
    return entry;
}

// ---------------------------------------------------------------------------
// Hits

int THits::Total() const { return std::accumulate(PerGroup.begin(), PerGroup.end(), 0); }

// Finds the earliest draw of the row's profile dated on or after the row's date; with equal dates
// the lowest index wins because the comparison is strict. A row with a malformed date, or with no
// such draw, gets no per-group counts.
THits HitsFor(const THistoryRow &row, const std::deque<TDraw> &draws)
{
    THits hits;
    // Dates written year-month-day compare as text.
    if (!IsDrawDate(row.Date))
        return hits;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const TDraw &draw = draws[i];
        if (draw.Profile != row.Profile || draw.Date < row.Date)
            continue;
        if (hits.Draw < 0 || draw.Date < draws[std::size_t(hits.Draw)].Date)
            hits.Draw = int(i);
    }
    if (hits.Draw < 0)
        return hits;
    const TDraw &draw = draws[std::size_t(hits.Draw)];
    const auto drawGroups = SplitIntoGroups(draw.Numbers, draw.GroupSizes);
    const auto rowGroups = SplitIntoGroups(row.Numbers, row.GroupSizes);
    // Each row group is compared with the draw's group of the same index, and a row group beyond
    // the draw's groups scores nothing. Hit holds one flag per row number in row order. Row {1 2
    // 3}{4} against draw {2 3 9}{4} gives PerGroup 2 and 1, and HitsText "2 + 1".
    for (std::size_t g = 0; g < rowGroups.size(); ++g) {
        int count = 0;
        for (const int n : rowGroups[g]) {
            const bool hit = g < drawGroups.size() &&
                             std::find(drawGroups[g].begin(), drawGroups[g].end(), n) != drawGroups[g].end();
            hits.Hit.push_back(hit);
            count += hit ? 1 : 0;
        }
        hits.PerGroup.push_back(count);
    }
    return hits;
}

std::string HitsText(const THits &hits)
{
    if (hits.Draw < 0)
        return "";
    std::string text;
    for (std::size_t g = 0; g < hits.PerGroup.size(); ++g)
        text += (g == 0 ? "" : " + ") + std::to_string(hits.PerGroup[g]);
    return text;
}

// ---------------------------------------------------------------------------
// The file

namespace {
// Columns before the number cells; ParseRow and the layout reader start the numbers after them.
const std::size_t DrawFixedColumns = 3; // Date, Profile, Groups

// Checked before writing, so a row goes out only with a stored-form date, a bounded profile,
// positive group sizes that sum to the count of numbers, and numbers from 0 to 200.
bool WholeDraw(const TDraw &draw)
{
    return IsDrawDate(draw.Date) && draw.Profile.size() <= TPickHistory::MaxProfileBytes && !draw.Numbers.empty() &&
           draw.Numbers.size() <= TPickHistory::MaxNumbersInRow && !draw.GroupSizes.empty() &&
           std::all_of(draw.GroupSizes.begin(), draw.GroupSizes.end(), [](int s) { return s > 0; }) &&
           std::accumulate(draw.GroupSizes.begin(), draw.GroupSizes.end(), std::size_t(0)) == draw.Numbers.size() &&
           std::all_of(draw.Numbers.begin(), draw.Numbers.end(), [](int n) { return n >= 0 && n <= 200; });
}

// The layout is widened over every draw, so the heading has number columns enough for the widest
// row.
std::string FileText(const std::deque<TDraw> &draws)
{
    TNumberLayout layout;
    for (const TDraw &draw : draws)
        WidenNumberLayout(layout, draw.GroupSizes);
    std::string text = CsvLine(TDrawHistory::Heading(layout));
    for (const TDraw &draw : draws)
        text += TDrawHistory::RowLine(draw, layout);
    return text;
}
} // namespace

TDrawHistory::TDrawHistory(std::string path)
    : TCsvFile(std::move(path), MaxRowBytes, "not a list of draws", "not a row of a draw")
{
}

std::vector<std::string> TDrawHistory::Heading(const TNumberLayout &layout)
{
    std::vector<std::string> heading = {"Date", "Profile", "Groups"};
    for (std::string &name : NumberColumnNames(layout))
        heading.push_back(std::move(name));
    return heading;
}

std::string TDrawHistory::RowLine(const TDraw &draw, const TNumberLayout &layout)
{
    std::vector<std::string> fields = {draw.Date, draw.Profile, GroupSizesText(draw.GroupSizes)};
    AppendNumberCells(fields, draw.Numbers, draw.GroupSizes, layout);
    return CsvLine(fields);
}

// Parses into a temporary, so draw is left unchanged when any column fails.
bool TDrawHistory::ParseRow(const std::vector<std::string> &fields, TDraw &draw)
{
    TDraw parsed;
    if (fields.size() < DrawFixedColumns || !IsDrawDate(fields[0]) ||
        fields[1].size() > TPickHistory::MaxProfileBytes || !ParseGroupSizes(fields[2], parsed.GroupSizes) ||
        !ReadNumberCells(fields, DrawFixedColumns, parsed.GroupSizes, parsed.Numbers))
        return false;
    parsed.Date = fields[0];
    parsed.Profile = fields[1];
    draw = std::move(parsed);
    return true;
}

// Only the leading names of Heading() must match; further columns, such as the number columns, are
// not checked here.
bool TDrawHistory::TakeHeading(const std::vector<std::string> &fields)
{
    const std::vector<std::string> fixed = Heading();
    return fields.size() >= fixed.size() && std::equal(fixed.begin(), fixed.end(), fields.begin());
}

// With keep false a row is only validated. Kept rows beyond MaxKeptDraws drop the oldest, so
// memory stays bounded.
bool TDrawHistory::TakeRow(const std::vector<std::string> &fields, bool keep)
{
    TDraw draw;
    if (!ParseRow(fields, draw))
        return false;
    if (keep) {
        draws_.push_back(std::move(draw));
        while (draws_.size() > MaxKeptDraws)
            draws_.pop_front();
    }
    return true;
}

// Reads only the last MaxKeptDraws lines, the same cap TakeRow keeps.
void TDrawHistory::Load() { LoadRows(MaxKeptDraws); }

std::deque<TDraw> TDrawHistory::DrawsOf(const std::string &profile) const
{
    std::deque<TDraw> of;
    for (const TDraw &draw : draws_)
        if (draw.Profile == profile)
            of.push_back(draw);
    return of;
}

// Refuses a malformed draw, or a foreign file that could not be moved aside. The layout comes from
// the file's existing heading so the new row lines up with it; for an absent or empty file it is
// widened to this draw, since AppendText then writes the heading too. draws_ grows only after the
// append succeeded.
bool TDrawHistory::Add(const TDraw &draw)
{
    if (!WholeDraw(draw) || !SetAsideIfForeign())
        return false;
    TNumberLayout layout = NumberLayoutOf(FirstRecord(), DrawFixedColumns);
    if (FirstRecord().empty())
        WidenNumberLayout(layout, draw.GroupSizes);
    if (!AppendText(CsvLine(Heading(layout)), RowLine(draw, layout)))
        return false;
    draws_.push_back(draw);
    while (draws_.size() > MaxKeptDraws)
        draws_.pop_front();
    return true;
}

// index counts over all kept draws of every profile, not over DrawsOf. The file is rewritten from
// a copy without that draw, and draws_ takes the copy only when the write succeeded. Afterwards
// the file holds just these rows, so the tail flag is cleared.
bool TDrawHistory::Remove(std::size_t index)
{
    if (index >= draws_.size() || !SetAsideIfForeign())
        return false;
    std::deque<TDraw> left = draws_;
    left.erase(left.begin() + long(index));
    // Lines before the ones read are kept whole in the moved file.
    const bool done = loadedTail_ ? !ArchiveAndRewrite(FileText(left)).empty() : Rewrite(FileText(left));
    if (!done)
        return false;
    draws_ = std::move(left);
    loadedTail_ = false;
    return true;
}
