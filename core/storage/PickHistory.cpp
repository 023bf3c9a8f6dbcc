#include "core/storage/PickHistory.h"

#include "core/storage/Inifile.h"
#include "core/storage/PickGroups.h"

#include <cerrno>
#include <cstdio>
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
    row.GroupSizes = sizes;
    return row;
}

const std::vector<std::string> &TPickHistory::Heading()
{
    static const std::vector<std::string> heading = {"Date", "Time", "Profile", "Numbers", "Sorted"};
    return heading;
}

std::string TPickHistory::RowLine(const THistoryRow &row)
{
    return CsvLine({row.Date, row.Time, row.Profile, PickText(row.Numbers, row.GroupSizes),
                    PickText(SortedInGroups(row.Numbers, row.GroupSizes), row.GroupSizes)});
}

bool TPickHistory::ParseRow(const std::vector<std::string> &fields, THistoryRow &row)
{
    if (fields.size() != Heading().size())
        return false;
    for (const std::size_t i : {0u, 1u})
        if (fields[i].empty() || fields[i].size() > 32)
            return false;
    THistoryRow parsed;
    parsed.Date = fields[0];
    parsed.Time = fields[1];
    if (fields[2].size() > MaxProfileBytes)
        return false;
    parsed.Profile = fields[2];
    std::vector<int> sorted, sortedSizes;
    if (!ParsePickText(fields[3], parsed.Numbers, parsed.GroupSizes) || parsed.Numbers.empty() ||
        parsed.Numbers.size() > MaxNumbersInRow || !ParsePickText(fields[4], sorted, sortedSizes))
        return false;
    row = std::move(parsed);
    return true;
}

// ---------------------------------------------------------------------------
// The file

namespace {
const std::string Bom = "\xEF\xBB\xBF";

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
} // namespace

void TPickHistory::Keep(THistoryRow row)
{
    rows_.push_back(std::move(row));
    while (rows_.size() > MaxKeptRows)
        rows_.pop_front();
}

void TPickHistory::SetAside(const std::string &detail)
{
    Problem = {};
    Problem.Detail = detail;
    Problem.KeptAs = MoveAside(path_);
    rows_.clear();
}

void TPickHistory::Load()
{
    rows_.clear();
    Problem = {};
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0)
        return; // no history yet
    if (!S_ISREG(st.st_mode)) {
        Problem.Detail = "not a file";
        return; // nothing to move; appending will fail and say so
    }
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) {
        Problem.Detail = "cannot be read";
        return;
    }
    TCsvReader reader(MaxRowBytes);
    std::string detail;
    int detailLine = 0;
    bool first = true;
    bool headed = false;
    char buf[1 << 15];
    std::vector<std::string> fields;
    const auto drain = [&] {
        while (detail.empty()) {
            const int line = reader.RecordLine();
            if (!reader.Next(fields))
                break;
            if (first) {
                first = false;
                if (!fields.empty() && fields[0].compare(0, Bom.size(), Bom) == 0)
                    fields[0].erase(0, Bom.size());
                headed = true;
                if (fields != Heading())
                    detail = "not a history of picked numbers";
                continue;
            }
            if (fields.size() == 1 && fields[0].empty())
                continue; // a blank line
            THistoryRow row;
            if (!ParseRow(fields, row)) {
                detail = "not a row of picked numbers";
                detailLine = line;
                continue;
            }
            Keep(std::move(row));
        }
    };
    std::size_t n;
    while (detail.empty() && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        reader.Feed(buf, n);
        drain();
        if (reader.Failed() && detail.empty()) {
            detail = reader.Error();
            detailLine = reader.RecordLine();
        }
    }
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (detail.empty() && readError) {
        Problem.Detail = "cannot be read";
        rows_.clear();
        return;
    }
    if (detail.empty()) {
        reader.Finish();
        drain();
        if (reader.Failed() && detail.empty()) {
            detail = reader.Error();
            detailLine = reader.RecordLine();
        }
    }
    if (detail.empty() && !headed && st.st_size > 0)
        detail = "not a history of picked numbers";
    if (!detail.empty()) {
        SetAside(detail);
        Problem.Line = detailLine;
    }
}

bool TPickHistory::StartsWithHeading() const
{
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr)
        return true; // nothing there to keep
    char buf[64];
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    if (n == 0)
        return true;
    std::string start(buf, n);
    if (start.compare(0, Bom.size(), Bom) == 0)
        start.erase(0, Bom.size());
    const std::string heading = CsvLine(Heading());
    const std::string bare = heading.substr(0, heading.size() - 2) + "\n";
    return start.compare(0, heading.size(), heading) == 0 || start.compare(0, bare.size(), bare) == 0;
}

bool TPickHistory::SetAsideIfForeign()
{
    // A damaged file that could not be moved is left alone for the run.
    if (!Problem.Empty() && Problem.KeptAs.empty())
        return false;
    if (StartsWithHeading())
        return true;
    SetAside("not a history of picked numbers");
    return !Problem.KeptAs.empty();
}

bool TPickHistory::Append(const THistoryRow &row)
{
    // A file that is not ours is never written to, not even at its end.
    if (!SetAsideIfForeign())
        return false;
    // Read and write: the last byte is looked at before appending.
    const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    if (ok && st.st_size == 0)
        text = CsvLine(Heading());
    else if (ok) {
        // A last line cut short (the program stopped while writing) must not
        // run into this row.
        char last = '\n';
        ok = ::pread(fd, &last, 1, st.st_size - 1) == 1;
        if (last != '\n')
            text = "\r\n";
    }
    text += RowLine(row);
    ok = ok && WriteAll(fd, text);
    ok = ::close(fd) == 0 && ok;
    if (ok)
        Keep(row);
    return ok;
}

bool TPickHistory::Clear()
{
    if (!SetAsideIfForeign())
        return false;
    rows_.clear();
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, CsvLine(Heading()));
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool TPickHistory::SaveAs(const std::string &path) const
{
    // Written beside the target first, so a failed write leaves it as it was.
    const std::string temp = path + ".saving";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    bool wrote = false;
    if (StartsWithHeading()) {
        if (FILE *f = std::fopen(path_.c_str(), "rb")) {
            char buf[1 << 15];
            std::size_t n;
            while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
                ok = WriteAll(fd, std::string(buf, n));
                wrote = true;
            }
            ok = ok && std::ferror(f) == 0;
            std::fclose(f);
        }
    }
    if (ok && !wrote)
        ok = WriteAll(fd, CsvLine(Heading()));
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}
