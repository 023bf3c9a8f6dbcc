#pragma once
// CSV text and the files the program keeps in CSV (the history of picks, the
// draws the user enters): reading in bounded memory, damaged files set aside
// whole, a last line cut short mended, appends whole or not at all.
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// --- CSV text (RFC 4180), window-free and usable on its own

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

// Takes a UTF-8 byte order mark off the first field.
void CsvTakeOffBom(std::vector<std::string> &fields);
// Whole-number text ("0" to "999999"): false for anything else, nothing changed.
bool CsvWholeNumber(const std::string &text, int &value);

// --- the files

// What was wrong with a kept file that was set aside.
struct TCsvFileProblem {
    std::string Detail; // what was wrong, e.g. "not a row of picked numbers"
    int Line = 0;       // where (from 1), 0 for the file as a whole
    std::string KeptAs; // where the file now lies; "" when it could not be moved
    // Only the last line was cut short: the file stays where it is, its
    // whole rows are read, and KeptAs is a copy of it.
    bool CutLine = false;
    bool Empty() const { return Detail.empty(); }
};

// Reads an open file's CSV records from its current position to the end:
// each record with the line it starts on and whether it is the file's last
// line without a line end. visit returns false to stop. The result says
// whether the file could be read and, when the reader met damage, what and
// where; QuoteOpenOnLastLine is damage that lies on the last line alone.
struct TCsvReadEnd {
    bool ReadError = false;
    bool Stopped = false;
    std::string Error;
    int ErrorLine = 0;
    bool QuoteOpenOnLastLine = false;
};
TCsvReadEnd ReadCsvRecords(FILE *f, std::size_t maxRecordBytes,
                           const std::function<bool(std::vector<std::string> &fields, int line, bool atEnd)> &visit);

// A CSV file the program keeps: a heading line, then rows. Derived classes
// say what a heading and a row of theirs are and keep the rows; this class
// does the file work.
//
// The file may be edited by hand or damaged. Reading it never fails: a file
// that is not one of these (another heading) or holds a row that cannot be
// read is reported and set aside under a new name ("<file>.damaged-<date>[-n]");
// it is never written over or cut short. A last line cut short (the disk
// filled up, the program was killed while writing) is the exception: every
// whole row before it is kept, and a copy of the file is kept under that
// name before the cut line is taken away by the next append. A row longer
// than the record limit counts as damage, so any file reads in bounded
// memory. An append adds whole rows or nothing.
class TCsvFile {
public:
    const std::string &Path() const { return path_; }
    TCsvFileProblem Problem;

protected:
    TCsvFile(std::string path, std::size_t maxRecordBytes, std::string notOursDetail, std::string badRowDetail);
    virtual ~TCsvFile() = default;
    TCsvFile(const TCsvFile &) = delete;
    TCsvFile &operator=(const TCsvFile &) = delete;

    // Whether fields (the first record, a byte order mark taken off) are a
    // heading of this file; it may note which form of the file it is.
    virtual bool TakeHeading(const std::vector<std::string> &fields) = 0;
    // Whether fields are a row (in the form the last heading taken gave);
    // keep: and then keeps it.
    virtual bool TakeRow(const std::vector<std::string> &fields, bool keep) = 0;
    virtual void ForgetRows() = 0;

    // Reads the file (absent or empty: no rows), only its last lastLines
    // lines when lastLines is not 0 (found from the end, so a long file
    // starts fast). Damage is set aside and reported in Problem.
    void LoadRows(std::size_t lastLines);
    // The file's first record (bounded); empty when the file is absent,
    // empty or unreadable.
    std::vector<std::string> FirstRecord() const;
    // True when the file is absent, empty or starts with a heading of ours
    // (which TakeHeading has then taken).
    bool StartsWithHeading();
    // True when the file is ours (or absent) or was moved out of the way.
    bool SetAsideIfForeign();
    void SetAside(const std::string &detail);
    // Appends text at the end of the file (heading first when the file is
    // new or empty), whole or not at all, a cut last line taken away first
    // (a copy kept). False when the file could not be written: it is then
    // left as it was.
    bool AppendText(const std::string &heading, const std::string &text);
    // Replaces the whole file with text (written beside it, then renamed).
    bool Rewrite(const std::string &text) const;
    // Moves the whole file aside as "<stem>-<date>[-n].csv" (never over
    // another file, never deleted) while text takes its place. The archive's
    // path; "" when nothing was changed.
    std::string ArchiveAndRewrite(const std::string &text) const;

    std::string path_;
    // The last LoadRows read only the file's last lines.
    bool loadedTail_ = false;

private:
    bool MendCutLastLine(int fd, off_t &size, std::string &prefix);
    bool IsWholeRow(const std::string &text);

    std::size_t maxRecordBytes_;
    std::string notOursDetail_;
    std::string badRowDetail_;
    // The size of the file when its cut last line was found and copied.
    mutable off_t cutCopiedAtSize_ = -1;
};

// Writes path whole: write is given a file beside it and returns false when
// it could not write everything; the file then takes path's place. A failed
// write leaves what was there.
bool WriteFileWhole(const std::string &path, const std::function<bool(int fd)> &write);
// Writes all of text to fd; false when it could not.
bool WriteAll(int fd, const std::string &text);
