#pragma once
// The kept history of picks: every logged pick as one row of a CSV file
// in the user's data folder (UTF-8, comma-separated, fields quoted where they
// need it, lines ending in CR LF):
//
//   Date,Time,Profile,Numbers,Sorted
//   2026-12-16,22:40:05,uk,"3, 17, 22, 38, 45 + 4, 11","3, 17, 22, 38, 45 + 4, 11"
//
// Numbers are in pick order, Sorted has each group in ascending order; the
// groups of a pick (its main and bonus numbers) are joined by " + ".
//
// The file may be edited by hand or damaged. Reading it never fails: a file
// that is not a history of this program (another header) or holds a row it
// cannot read is reported and set aside under a new name
// ("<file>.damaged-<date>[-n]"); it is never written over or cut short. A
// last line cut short (the disk filled up, the program was killed while
// writing) is the exception: every whole row before it is kept, and a copy
// of the file is kept under that name before the cut line is taken away by
// the next append. At most MaxKeptRows rows (the latest) are kept in memory,
// and a row longer than MaxRowBytes counts as damage, so any file reads in
// bounded memory.
//
// An append adds a whole row or nothing: what was written of a row that
// could not be finished is cut off again.
//
// Reading takes only the last MaxKeptRows rows, found from the end of the
// file, so the start does not slow down as the history grows. The file is
// rotated: an append to a file past RotateAtBytes first moves it aside whole
// as "<name>-<date>.csv" (never over another file; the program never deletes
// it) and starts the file again with the kept rows, so what the window shows
// stays, and no single file grows without end.
#include <deque>
#include <sys/types.h>
#include <string>
#include <vector>

// --- CSV, window-free and usable on its own

// One field as CSV: quoted (with inner quotes doubled) when it holds a comma,
// a quote, a line break or starts or ends with a blank.
std::string CsvField(const std::string &field);
// The fields as one CSV line ending in CR LF.
std::string CsvLine(const std::vector<std::string> &fields);

// Reads CSV records one at a time from text given in pieces, so a file can
// be read in chunks. Accepts LF or CR LF line ends and a last line without
// one. A record longer than maxRecordBytes, a quote inside an unquoted field
// or text after a closing quote is an error, after which nothing more is
// read.
class TCsvReader {
public:
    explicit TCsvReader(std::size_t maxRecordBytes) : max_(maxRecordBytes) {}
    // Feeds the next piece of text; the records it completes are queued.
    void Feed(const char *data, std::size_t size);
    // The end of the text: completes a last record without a line end.
    void Finish();
    // Takes the oldest completed record; false when none is queued.
    bool Next(std::vector<std::string> &fields);
    bool Failed() const { return !error_.empty(); }
    const std::string &Error() const { return error_; }
    // The line (from 1) where the oldest queued record, or the error, starts.
    int RecordLine() const;
    // The line (from 1) the reader has reached.
    int CurrentLine() const { return line_; }

private:
    void EndField();
    void EndRecord();
    void Fail(const std::string &why);

    std::size_t max_;
    std::string error_;
    std::vector<std::string> fields_;
    std::string field_;
    std::size_t recordBytes_ = 0;
    bool inQuotes_ = false;
    bool afterQuote_ = false; // a quoted field's closing quote (or "" pair) seen
    bool quoted_ = false;     // the current field began with a quote
    bool pendingCR_ = false;
    bool anyInRecord_ = false;
    int line_ = 1;
    int recordStart_ = 1;
    std::deque<std::pair<int, std::vector<std::string>>> done_;
    int errorLine_ = 0;
};

// --- the history

struct THistoryRow {
    std::string Date;            // "2026-12-16", local time
    std::string Time;            // "22:40:05"
    std::string Profile;
    std::vector<int> Numbers;    // in pick order
    std::vector<int> GroupSizes; // the pick's groups, in order; they add up to Numbers' size
};

// A row for a pick made now.
THistoryRow MakeHistoryRow(const std::string &profile, const std::vector<int> &numbers,
                           const std::vector<int> &groupSizes);

// What was wrong with a history file that was set aside.
struct THistoryProblem {
    std::string Detail; // what was wrong, e.g. "not a row of picked numbers"
    int Line = 0;       // where (from 1), 0 for the file as a whole
    std::string KeptAs; // where the file now lies; "" when it could not be moved
    // Only the last line was cut short: the file stays where it is, its
    // whole rows are read, and KeptAs is a copy of it.
    bool CutLine = false;
    bool Empty() const { return Detail.empty(); }
};

class TPickHistory {
public:
    static constexpr const char *DefaultFileName = "lotorahistory.csv";
    // The latest picks read at start and shown in the picked-numbers
    // window (whose grid holds no more); the file keeps every row.
    static constexpr std::size_t MaxKeptRows = 1000;
    static constexpr std::size_t MaxRowBytes = 16384;
    static constexpr std::size_t MaxProfileBytes = 1024;
    static constexpr std::size_t MaxNumbersInRow = 200;
    // About 220,000 rows of six numbers.
    static constexpr off_t DefaultRotateAtBytes = off_t(16) << 20;
    off_t RotateAtBytes = DefaultRotateAtBytes;

    explicit TPickHistory(std::string path) : path_(std::move(path)) {}

    const std::string &Path() const { return path_; }
    // Reads the file (an absent or empty file is an empty history). A foreign
    // or damaged file is set aside and the history starts empty; Problem says
    // what happened.
    void Load();
    // The rows read and added since, oldest first (the latest MaxKeptRows).
    const std::deque<THistoryRow> &Rows() const { return rows_; }
    // Appends a row to the file (with the heading when the file is new). A
    // file that no longer starts with this program's heading is set aside
    // first; a last line cut short is taken away (a copy of the file kept
    // first). False when the file could not be written: it is then left as
    // it was.
    bool Append(const THistoryRow &row);
    // Empties the history: the file keeps only its heading.
    bool Clear();
    // Writes the whole history file (or just the heading when there is none)
    // to path, replacing what is there.
    bool SaveAs(const std::string &path) const;

    THistoryProblem Problem;
    // Where the last append moved the full file (rotation); "" when it did not.
    std::string RotatedTo;

    static const std::vector<std::string> &Heading();
    static std::string RowLine(const THistoryRow &row);
    // A record as a row; false when it is not one.
    static bool ParseRow(const std::vector<std::string> &fields, THistoryRow &row);

private:
    void SetAside(const std::string &detail);
    bool StartsWithHeading() const;
    // True when the file is ours (or absent) or was moved out of the way.
    bool SetAsideIfForeign();
    void Keep(THistoryRow row);
    // Whether the file ends in a whole line; if not, a copy is kept and the
    // cut line taken off. False when that could not be done.
    bool MendCutLastLine(int fd, off_t &size, std::string &prefix);
    // Moves a file grown past RotateAtBytes aside and starts it again with
    // the kept rows; the archive's path, "" when the file was left as it is.
    std::string RotateIfDue();

    std::string path_;
    // The size of the file when its cut last line was found and copied.
    off_t cutCopiedAtSize_ = -1;
    std::deque<THistoryRow> rows_;
};
