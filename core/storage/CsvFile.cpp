#include "core/storage/CsvFile.h"

#include "core/storage/Inifile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// CSV

std::string CsvField(const std::string &field)
{
    const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    return line + "\r\n";
}

void TCsvReader::Fail(const std::string &why)
{
    if (error_.empty()) {
        error_ = why;
        errorLine_ = recordStart_;
    }
}

int TCsvReader::RecordLine() const
{
    if (!done_.empty())
        return done_.front().first;
    return Failed() ? errorLine_ : recordStart_;
}

void TCsvReader::EndField()
{
    fields_.push_back(std::move(field_));
    field_.clear();
    quoted_ = afterQuote_ = false;
}

void TCsvReader::EndRecord()
{
    EndField();
    done_.emplace_back(recordStart_, std::move(fields_));
    fields_.clear();
    recordBytes_ = 0;
    anyInRecord_ = false;
}

void TCsvReader::Feed(const char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size && !Failed(); ++i) {
        const char c = data[i];
        if (pendingCR_) {
            pendingCR_ = false;
            if (c == '\n')
                continue; // CR LF: the record ended at the CR
        }
        if (++recordBytes_ > max_) {
            Fail("a row that is too long");
            return;
        }
        if (inQuotes_) {
            if (c == '"') {
                inQuotes_ = false;
                afterQuote_ = true;
            } else {
                if (c == '\n')
                    ++line_;
                field_ += c;
            }
            continue;
        }
        if (c == '"') {
            if (afterQuote_) { // "" inside a quoted field
                field_ += '"';
                inQuotes_ = true;
                afterQuote_ = false;
            } else if (field_.empty() && !quoted_) {
                quoted_ = inQuotes_ = true;
            } else {
                Fail("a quote inside a field");
            }
            anyInRecord_ = true;
            continue;
        }
        if (c == ',') {
            EndField();
            anyInRecord_ = true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            pendingCR_ = c == '\r';
            EndRecord();
            ++line_;
            recordStart_ = line_;
            continue;
        }
        if (afterQuote_) {
            Fail("text after a closing quote");
            return;
        }
        field_ += c;
        anyInRecord_ = true;
    }
}

void TCsvReader::Finish()
{
    if (Failed())
        return;
    if (inQuotes_) {
        Fail("a quote that is never closed");
        return;
    }
    if (anyInRecord_ || !field_.empty())
        EndRecord();
}

bool TCsvReader::Next(std::vector<std::string> &fields)
{
    if (done_.empty())
        return false;
    fields = std::move(done_.front().second);
    done_.pop_front();
    return true;
}

bool CsvWholeNumber(const std::string &text, int &value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// ---------------------------------------------------------------------------
// Files

namespace {
const std::string Bom = "\xEF\xBB\xBF";

// Moves path to a free name beside it, never over another file.
std::string MoveAside(const std::string &path)
{
    const std::string base = DamagedCopyBaseName(path);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        // link fails when the name is taken: nothing is ever replaced.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    // No hard links here: rename, after making sure the name is free.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = base + "-m" + std::to_string(n);
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0)
            continue;
        if (::rename(path.c_str(), name.c_str()) == 0)
            return name;
        break;
    }
    return "";
}

// Copies path to a free name beside it (never over another file); "" when
// no copy could be made.
std::string KeepCopy(const std::string &path)
{
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return "";
    const std::string base = DamagedCopyBaseName(path);
    std::string made;
    for (int n = 1; n < 1000 && made.empty(); ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        bool ok = true;
        char buf[1 << 16];
        ssize_t got;
        while (ok && (got = ::read(in, buf, sizeof buf)) != 0) {
            if (got < 0 && errno == EINTR)
                continue;
            ok = got > 0 && WriteAll(out, std::string(buf, std::size_t(got)));
        }
        ok = ::fsync(out) == 0 && ok;
        ok = ::close(out) == 0 && ok;
        if (ok)
            made = name;
        else
            ::unlink(name.c_str());
        break;
    }
    ::close(in);
    return made;
}

// Where the last `lines` lines of an open file of `size` bytes begin: read
// backwards from the end in blocks, so the time does not grow with the file.
// 0 when the file has no more lines than that; -1 when it cannot be read.
off_t TailStart(FILE *f, off_t size, std::size_t lines)
{
    char buf[1 << 16];
    std::size_t found = 0;
    off_t end = size;
    while (end > 0) {
        const off_t begin = std::max<off_t>(0, end - off_t(sizeof buf));
        const std::size_t n = std::size_t(end - begin);
        if (::fseeko(f, begin, SEEK_SET) != 0 || std::fread(buf, 1, n, f) != n)
            return -1;
        for (std::size_t i = n; i-- > 0;) {
            // The file's own last line end does not start a line.
            if (buf[i] == '\n' && begin + off_t(i) != size - 1 && ++found == lines)
                return begin + off_t(i) + 1;
        }
        end = begin;
    }
    return 0;
}

} // namespace

void CsvTakeOffBom(std::vector<std::string> &fields)
{
    if (!fields.empty() && fields[0].compare(0, Bom.size(), Bom) == 0)
        fields[0].erase(0, Bom.size());
}

bool WriteAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool WriteFileWhole(const std::string &path, const std::function<bool(int fd)> &write)
{
    const std::string temp = path + ".saving";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = write(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

TCsvReadEnd ReadCsvRecords(FILE *f, std::size_t maxRecordBytes,
                           const std::function<bool(std::vector<std::string> &, int, bool)> &visit)
{
    TCsvReadEnd end;
    TCsvReader reader(maxRecordBytes);
    // The reader has been given the whole file: a record it completes now
    // is the last line, which has no line end.
    bool atEnd = false;
    std::vector<std::string> fields;
    const auto drain = [&] {
        while (!end.Stopped) {
            const int line = reader.RecordLine();
            if (!reader.Next(fields))
                break;
            end.Stopped = !visit(fields, line, atEnd);
        }
    };
    char buf[1 << 15];
    std::size_t n;
    while (!end.Stopped && !reader.Failed() && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        reader.Feed(buf, n);
        drain();
    }
    if (end.Stopped)
        return end;
    if (!reader.Failed()) {
        end.ReadError = std::ferror(f) != 0;
        if (end.ReadError)
            return end;
        atEnd = true;
        const int lastLine = reader.CurrentLine();
        reader.Finish();
        drain();
        if (reader.Failed())
            end.QuoteOpenOnLastLine = reader.RecordLine() == lastLine;
    }
    if (reader.Failed() && !end.Stopped) {
        end.Error = reader.Error();
        end.ErrorLine = reader.RecordLine();
    }
    return end;
}

TCsvFile::TCsvFile(std::string path, std::size_t maxRecordBytes, std::string notOursDetail, std::string badRowDetail)
    : path_(std::move(path)), maxRecordBytes_(maxRecordBytes), notOursDetail_(std::move(notOursDetail)),
      badRowDetail_(std::move(badRowDetail))
{
}

void TCsvFile::SetAside(const std::string &detail)
{
    Problem = {};
    Problem.Detail = detail;
    Problem.KeptAs = MoveAside(path_);
    ForgetRows();
}

void TCsvFile::LoadRows(std::size_t lastLines)
{
    ForgetRows();
    Problem = {};
    cutCopiedAtSize_ = -1;
    loadedTail_ = false;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0)
        return; // nothing kept yet
    if (!S_ISREG(st.st_mode)) {
        Problem.Detail = "not a file";
        return; // nothing to move; appending will fail and say so
    }
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) {
        Problem.Detail = "cannot be read";
        return;
    }
    // Only the lines asked for are read, from the end; the heading is then
    // looked at on its own, and lines are counted from the tail's start.
    const off_t start = lastLines == 0 ? 0 : TailStart(f, st.st_size, lastLines + 1);
    if (start < 0 || ::fseeko(f, start, SEEK_SET) != 0) {
        std::fclose(f);
        Problem.Detail = "cannot be read";
        return;
    }
    loadedTail_ = start > 0;
    if (start > 0 && !StartsWithHeading()) {
        std::fclose(f);
        SetAside(notOursDetail_);
        return;
    }
    std::string detail;
    int detailLine = 0;
    bool first = start == 0;
    bool headed = start > 0;
    bool cut = false;
    const TCsvReadEnd end = ReadCsvRecords(f, maxRecordBytes_, [&](std::vector<std::string> &fields, int line,
                                                                   bool atEnd) {
        if (first) {
            first = false;
            CsvTakeOffBom(fields);
            headed = true;
            if (!TakeHeading(fields))
                detail = notOursDetail_;
            return detail.empty();
        }
        if (fields.size() == 1 && fields[0].empty())
            return true; // a blank line
        if (!TakeRow(fields, true)) {
            if (atEnd)
                cut = true;
            else
                detail = badRowDetail_;
            detailLine = line;
            return false;
        }
        return true;
    });
    std::fclose(f);
    if (detail.empty() && end.ReadError) {
        Problem.Detail = "cannot be read";
        ForgetRows();
        return;
    }
    if (detail.empty() && !cut && !end.Error.empty()) {
        // A quote opened on the last line and never closed: that line was
        // cut short. One opened earlier swallowed whole lines.
        if (headed && end.QuoteOpenOnLastLine)
            cut = true;
        else
            detail = end.Error;
        detailLine = end.ErrorLine;
    }
    if (detail.empty() && !headed && st.st_size > 0)
        detail = notOursDetail_;
    // Lines are numbered from the top only when the whole file was read.
    if (start > 0)
        detailLine = 0;
    if (!detail.empty()) {
        SetAside(detail);
        Problem.Line = detailLine;
        return;
    }
    if (cut) {
        // The rows before it stand; the file stays, and a copy of it is kept
        // before the next append takes the cut line away.
        Problem.Detail = "the last line is cut short";
        Problem.Line = detailLine;
        Problem.CutLine = true;
        Problem.KeptAs = KeepCopy(path_);
        if (!Problem.KeptAs.empty())
            cutCopiedAtSize_ = st.st_size;
    }
}

std::vector<std::string> TCsvFile::FirstRecord() const
{
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr)
        return {};
    std::vector<std::string> first;
    ReadCsvRecords(f, maxRecordBytes_, [&](std::vector<std::string> &fields, int, bool) {
        first = std::move(fields);
        return false;
    });
    std::fclose(f);
    CsvTakeOffBom(first);
    return first;
}

bool TCsvFile::StartsWithHeading()
{
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 || st.st_size == 0)
        return true; // nothing there to keep
    const std::vector<std::string> first = FirstRecord();
    return !first.empty() && TakeHeading(first);
}

bool TCsvFile::SetAsideIfForeign()
{
    // A damaged file that could not be moved is left alone for the run.
    if (!Problem.Empty() && Problem.KeptAs.empty())
        return false;
    if (StartsWithHeading())
        return true;
    SetAside(notOursDetail_);
    return !Problem.KeptAs.empty();
}

bool TCsvFile::IsWholeRow(const std::string &text)
{
    TCsvReader reader(maxRecordBytes_);
    reader.Feed(text.data(), text.size());
    reader.Finish();
    std::vector<std::string> fields;
    return !reader.Failed() && reader.Next(fields) && TakeRow(fields, false);
}

bool TCsvFile::MendCutLastLine(int fd, off_t &size, std::string &prefix)
{
    // The end of the file, back to the last line end (a whole row fits).
    const off_t window = std::min<off_t>(size, off_t(maxRecordBytes_) + 2);
    std::string tail(std::size_t(window), '\0');
    if (::pread(fd, tail.data(), tail.size(), size - window) != ssize_t(window))
        return false;
    if (tail.back() == '\n')
        return true;
    const std::size_t end = tail.rfind('\n');
    const std::string last = end == std::string::npos ? std::string() : tail.substr(end + 1);
    // A whole row without its line end (edited by hand), or a line too long
    // to be a row at all: kept, and the new row starts on a line of its own.
    if (end == std::string::npos || last.find_first_not_of('\r') == std::string::npos || IsWholeRow(last)) {
        prefix = "\r\n";
        return true;
    }
    // A row cut short: the file as it is now is kept first (unless that was
    // done when the cut was found), then the cut part goes.
    if (size != cutCopiedAtSize_ && KeepCopy(path_).empty())
        return false;
    const off_t lineStart = size - window + off_t(end) + 1;
    if (::ftruncate(fd, lineStart) != 0)
        return false;
    cutCopiedAtSize_ = -1;
    size = lineStart;
    return true;
}

bool TCsvFile::AppendText(const std::string &heading, const std::string &rows)
{
    struct stat before;
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    // Read and write: the last line is looked at before appending.
    const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    off_t size = ok ? st.st_size : 0;
    std::string text;
    if (ok && size == 0)
        text = heading;
    else if (ok)
        ok = MendCutLastLine(fd, size, text);
    text += rows;
    if (ok && !WriteAll(fd, text)) {
        // Whole rows or none: the part that was written goes again (should
        // that fail too, the next append finds a cut last line and mends it).
        ok = false;
        if (::ftruncate(fd, size) != 0)
            size = -1;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok && !existed && size == 0)
        ::unlink(path_.c_str()); // made here, and still empty
    return ok;
}

bool TCsvFile::Rewrite(const std::string &text) const
{
    cutCopiedAtSize_ = -1;
    return WriteFileWhole(path_, [&](int fd) { return WriteAll(fd, text); });
}

std::string TCsvFile::ArchiveAndRewrite(const std::string &text) const
{
    // The new file first, beside it.
    const std::string temp = path_ + ".rotating";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return "";
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // The old file keeps its rows under a dated name that was free.
    std::string archive;
    if (ok) {
        char date[16] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) != nullptr)
            std::strftime(date, sizeof date, "%Y%m%d", &local);
        std::string stem = path_;
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".csv") == 0)
            stem.resize(stem.size() - 4);
        for (int n = 1; n < 1000 && archive.empty(); ++n) {
            const std::string name = stem + "-" + date + (n == 1 ? "" : "-" + std::to_string(n)) + ".csv";
            if (::link(path_.c_str(), name.c_str()) == 0)
                archive = name;
            else if (errno != EEXIST)
                break;
        }
    }
    // Then the new file takes the name; until then the old one holds it.
    if (archive.empty() || ::rename(temp.c_str(), path_.c_str()) != 0) {
        if (!archive.empty())
            ::unlink(archive.c_str());
        ::unlink(temp.c_str());
        return "";
    }
    cutCopiedAtSize_ = -1;
    return archive;
}
