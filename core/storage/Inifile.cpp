/*
 * Keeps an INI file as named sections of key=value pairs and reads the file lazily, on the first
 * lookup or write. A parse error leaves the object stuck in its loading state: reads still answer
 * from the lines before the error, but saving is refused until KeepDamagedCopy has kept a copy of
 * the damaged file. Writes mark the object modified, and UpdateFile or the destructor then rewrite
 * the whole file through a temporary file and a rename. Snapshot gives shared read-only copies,
 * parsed again only when the file's bytes change. A failed save goes to the process-wide handler
 * when one is set, and is thrown otherwise.
 */
#include "core/storage/Inifile.h"

#include "core/platform/ProgramFolder.h"
#include "core/storage/FileStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mutex guards g_saveFailureHandler. CurrentHandler returns a copy taken under the lock, so
// the handler runs without the lock held.
std::mutex g_handlerMutex;
// Counts the parses of existing, readable files. A Snapshot that is served from its cache does not
// add to it.
std::atomic<long> g_parseCount{0};
Tinifile::SaveFailureHandler g_saveFailureHandler;

Tinifile::SaveFailureHandler CurrentHandler()
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    return g_saveFailureHandler;
}

// Leading and trailing blanks and control characters off.
std::string_view Trimmed(std::string_view s)
{
    // Every byte up to the space character is cut off. Bytes of 0x80 and above are kept, because
    // the comparison is made on unsigned values.
    while (!s.empty() && (unsigned char)s.front() <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && (unsigned char)s.back() <= ' ')
        s.remove_suffix(1);
    return s;
}

// A line quoted in a message: at most 200 characters, then "...".
std::string Quoted(std::string_view line)
{
    constexpr size_t Limit = 200;
    if (line.size() <= Limit)
        return std::string(line);
    size_t cut = Limit;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(line.substr(0, cut)) + "...";
}

// Turns an errno value into the cause shown to the user. Any number not listed, including 0,
// counts as an input/output error.
TIniSaveFailure CauseOf(int err)
{
    switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
        return TIniSaveFailure::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return TIniSaveFailure::Full;
    case ENOENT:
    case ENOTDIR:
        return TIniSaveFailure::NoFolder;
    default:
        return TIniSaveFailure::IoError;
    }
}

// The cause of a stream error: the system's error number is kept in errno
// by the stream's last failing call.
TIniSaveFailure CauseOfLastError() { return CauseOf(errno); }

constexpr std::string_view Bom = "\xEF\xBB\xBF";

enum class ReadResult { Absent, Read, Unreadable };

// Any stat failure counts as an absent file, and anything other than a regular file (a folder, for
// example) as unreadable. The buffer is one byte larger than the file, so a read that fills it
// means the file grew. For a 10-byte file, the buffer holds 11 bytes and fread returns 10, which
// ends the loop.
ReadResult ReadWholeFile(const std::string &path, std::string &text)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return ReadResult::Absent;
    if (!S_ISREG(st.st_mode))
        return ReadResult::Unreadable;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return ReadResult::Unreadable;
    // Read straight into the text, sized for the file as it stands (it may
    // still grow or shrink while being read).
    size_t size = st.st_size > 0 ? size_t(st.st_size) : 0;
    text.resize(size + 1);
    size_t got = 0;
    for (;;) {
        got += std::fread(text.data() + got, 1, text.size() - got, f);
        if (got < text.size())
            break;
        // A full buffer grows by half its size, and by at least 64 KiB, before the next read.
        text.resize(text.size() + std::max<size_t>(text.size() / 2, 1 << 16));
    }
    text.resize(got);
    // A short read can mean either the end of the file or an error; ferror tells the two apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadResult::Unreadable : ReadResult::Read;
}

} // namespace

void Tinifile::SetSaveFailureHandler(SaveFailureHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_saveFailureHandler = std::move(handler);
}

std::string Tinifile::PathFor(const std::string &fileName)
{
    return fileName.find('/') != std::string::npos ? fileName : WritableFilePath(fileName);
}

Tinifile::Tinifile(const std::string &fileName) : fileName_(PathFor(fileName)) {}

long Tinifile::ParseCount()
{
    return g_parseCount.load();
}

// Only the last path read is cached. Every call reads the file again, and the parsed copy is
// reused only when the path, the read result and the bytes all match the last call. Alternating
// between two paths therefore parses each time.
std::shared_ptr<Tinifile> Tinifile::Snapshot(const std::string &fileName)
{
    struct TKept {
        std::string Path;
        ReadResult Result = ReadResult::Absent;
        std::string Bytes;
        std::shared_ptr<Tinifile> Ini;
    };
    static std::mutex keptMutex;
    static TKept kept;

    const std::string path = PathFor(fileName);
    std::string text;
    const ReadResult result = ReadWholeFile(path, text);
    std::lock_guard<std::mutex> lock(keptMutex);
    if (kept.Ini && kept.Path == path && kept.Result == result && kept.Bytes == text)
        return kept.Ini;
    auto ini = std::make_shared<Tinifile>(path);
    ini->snapshot_ = true;
    try {
        // A parse error leaves the snapshot in its loading state with LoadError set. It is never
        // modified, so it never tries to save.
        ini->LoadFrom(result != ReadResult::Absent, result == ReadResult::Unreadable, text);
    } catch (const EBadIniData &) {
        // Kept in LoadError; the snapshot answers from what was read.
    }
    kept = TKept{path, result, std::move(text), ini};
    return ini;
}

// The path stands between "#" marks, like the variable parts of the other texts for the
// translator.
std::string Tinifile::SaveFailureText(TIniSaveFailure cause, const std::string &path)
{
    switch (cause) {
    case TIniSaveFailure::ReadOnly:
        return "The file #" + path + "# could not be saved: it or its folder is read only";
    case TIniSaveFailure::Damaged:
        return "The file #" + path + "# was not saved: it is damaged, and saving it would lose what follows the damaged line";
    case TIniSaveFailure::DamagedNotCopied:
        return "The file #" + path + "# was not saved: it is damaged and no copy of it could be kept";
    case TIniSaveFailure::Full:
        return "The file #" + path + "# could not be saved: the disk is full";
    case TIniSaveFailure::NoFolder:
        return "The file #" + path + "# could not be saved: its folder does not exist";
    default:
        return "The file #" + path + "# could not be saved: input/output error";
    }
}

// Any unsaved change is written here, but no exception may leave a destructor, so a failure is
// printed to stderr instead. A file whose save failure was already reported is not tried again.
Tinifile::~Tinifile()
{
    if (saveFailureReported_)
        return;
    try {
        UpdateFile();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The file %s could not be saved\n", fileName_.c_str());
    }
}

void Tinifile::EnsureLoaded()
{
    // loading_ stays set after a failed parse, so a damaged file is read only once and later calls
    // answer from what that read produced.
    if (loaded_ || loading_)
        return;
    std::string text;
    const ReadResult result = ReadWholeFile(fileName_, text);
    LoadFrom(result != ReadResult::Absent, result == ReadResult::Unreadable, text);
}

void Tinifile::LoadFrom(bool exists, bool unreadable, const std::string &text)
{
    loading_ = true;
    // An unreadable file is kept as empty, and the unreadable_ flag makes later saves fail as
    // ReadOnly instead of replacing a file that could not be read. An absent file simply loads as
    // empty.
    if (unreadable) {
        unreadable_ = true;
    } else if (exists) {
        ++g_parseCount;
        try {
            // parsing_ makes StoreValue leave modified_ unset, so loading a file never counts as a
            // change to save.
            parsing_ = true;
            ParseText(text);
            parsing_ = false;
        } catch (const EBadIniData &e) {
            parsing_ = false;
            // Loading stays set: later reads answer from what was read.
            loadError_ = e.what();
            loadErrorLine_ = e.Line;
            // loaded_ is not set on this path; the object stays in its loading state until
            // KeepDamagedCopy ends it.
            throw;
        }
    }
    loading_ = false;
    loaded_ = true;
}

// Keys and values are not trimmed around the first "=": "a = b=c" stores key "a " with value "
// b=c". Lines starting with ';', '/' or '!' are skipped. Keys that come before any section header
// go to the section named "". The line count starts at 1 and is what EBadIniData reports.
void Tinifile::ParseText(const std::string &text)
{
    std::string sectionName;
    TIniFileSection *section = nullptr; // made when its first key arrives
    std::string filtered;
    size_t pos = std::string_view(text).substr(0, Bom.size()) == Bom ? Bom.size() : 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view t = Trimmed(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        // A CR inside the line is dropped (one at either end went with the
        // trimming); the line is trimmed again without it.
        if (t.find('\r') != std::string_view::npos) {
            filtered.clear();
            for (char c : t)
                if (c != '\r')
                    filtered += c;
            t = Trimmed(filtered);
        }

        if (t.empty() || t[0] == ';' || t[0] == '/' || t[0] == '!')
            continue;
        if (t[0] == '[') {
            // "[]" passes and names the section "", while a lone "[" or "[a" is an error.
            if (t.size() < 2 || t.back() != ']')
                throw EBadIniData("bad section identifier: " + Quoted(t), lineNumber);
            sectionName = std::string(t.substr(1, t.size() - 2));
            // A section is only made when its first key arrives, so a header followed by no keys
            // adds no section.
            section = nullptr;
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            throw EBadIniData("bad key value: " + Quoted(t), lineNumber);
        if (section == nullptr)
            section = SectionForWrite(sectionName);
        StoreValue(section, t.substr(0, eq), t.substr(eq + 1));
    }
}

TIniFileSection *Tinifile::SectionForWrite(std::string_view name)
{
    auto *section = static_cast<TIniFileSection *>(Get(name));
    if (section == nullptr) {
        section = new TIniFileSection(std::string(name));
        Put(name, section);
    }
    return section;
}

void Tinifile::StoreValue(TIniFileSection *section, std::string_view key, std::string_view value)
{
    section->WriteValue(key, value);
    // Outside a parse, every store marks the object as modified, even when the value did not
    // change.
    modified_ = !parsing_;
}

std::vector<std::string> Tinifile::Keys()
{
    EnsureLoaded();
    return TStringHash::Keys();
}

TIniFileSection *Tinifile::GetSection(std::string_view name)
{
    EnsureLoaded();
    return static_cast<TIniFileSection *>(Get(name));
}

std::string Tinifile::ReadString(std::string_view section, std::string_view key, const std::string &def)
{
    std::string value;
    if (TIniFileSection *s = GetSection(section))
        value = s->ReadValue(key);
    // An empty stored value counts as missing and gives def, just like a missing section or key.
    return value.empty() ? def : value;
}

int Tinifile::ReadInteger(std::string_view section, std::string_view key, int def)
{
    // The default is passed in as text, so a missing key is converted back to def itself.
    return StrToIntDef(ReadString(section, key, std::to_string(def)), def);
}

bool Tinifile::ReadBool(std::string_view section, std::string_view key, bool def)
{
    const std::string value = ReadString(section, key, "");
    // Only "1" and "0" are recognised; any other text, such as "true", gives def.
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return def;
}

double Tinifile::ReadFloat(std::string_view section, std::string_view key, double def)
{
    const std::string value = ReadString(section, key, "");
    // Only a missing or empty value gives def; any other text is passed to StrToFloat.
    if (value.empty())
        return def;
    return StrToFloat(value);
}

void Tinifile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (snapshot_)
        throw std::logic_error("a read-only snapshot of " + fileName_ + " cannot be written");
    EnsureLoaded();
    // A key or value that would be read back as a different line (or as a
    // malformed one, which would stop every later load of the file) is
    // refused before anything is stored.
    const bool badKey = !key.empty() && (key[0] == ';' || key[0] == '/' || key[0] == '!' || key[0] == '[');
    const bool breaks = key.find_first_of("=\r\n") != std::string_view::npos ||
                        value.find_first_of("\r\n") != std::string_view::npos ||
                        section.find_first_of("\r\n") != std::string_view::npos;
    if (badKey || breaks)
        throw EBadIniData("bad key value: " + Quoted(std::string(key) + "=" + std::string(value)));
    StoreValue(SectionForWrite(section), key, value);
}

void Tinifile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void Tinifile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void Tinifile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

std::string Tinifile::FindKeyByValue(std::string_view section, std::string_view value)
{
    TIniFileSection *s = GetSection(section);
    return s != nullptr ? s->FindKeyByValue(value) : std::string();
}

// The parse exception is swallowed here, so callers only get its message; the message is empty
// when the file loaded without error.
std::string Tinifile::LoadError()
{
    try {
        EnsureLoaded();
    } catch (const EBadIniData &) {
    }
    return loadError_;
}

int Tinifile::LoadErrorLine()
{
    LoadError();
    return loadErrorLine_;
}

std::string DamagedCopyBaseName(const std::string &path)
{
    // The copy is named path + ".damaged-" + the local date as YYYYMMDD. If localtime_r fails, the
    // date part stays empty.
    char date[16] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(date, sizeof date, "%Y%m%d", &local);
    return path + ".damaged-" + date;
}

// Tries base, then base-2 up to base-999. A name that already holds the same bytes is reused, and
// names with other content or that cannot be read are passed over. It returns the copy's name, or
// "" when no copy was made; damagedCopyTried_ turns a later save failure into DamagedNotCopied.
std::string Tinifile::KeepDamagedCopy()
{
    LoadError(); // the file is read first
    damagedCopyTried_ = true;
    std::string bytes;
    if (ReadWholeFile(fileName_, bytes) != ReadResult::Read)
        return "";
    const std::string base = DamagedCopyBaseName(fileName_);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        std::string existing;
        switch (ReadWholeFile(name, existing)) {
        case ReadResult::Read:
            if (existing != bytes)
                continue;
            break; // the same damaged file was kept before
        case ReadResult::Unreadable:
            continue;
        case ReadResult::Absent: {
            // O_EXCL makes the open fail if another file appeared under this name since the check,
            // rather than overwrite it; that case gives up with "".
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                return "";
            try {
                TTextFileWriter stream(fd, name);
                stream.WriteText(bytes);
                stream.Sync();
                stream.Close();
            } catch (const std::exception &) {
                ::unlink(name.c_str());
                return "";
            }
            break;
        }
        }
        // The copy is safe: what was read may now be written in its place.
        loading_ = false;
        loaded_ = true;
        return name;
    }
    return "";
}

// Reads the file from disk again on each call. Unlike ParseText, it stops quietly at the first
// malformed line instead of throwing. It returns 0 when the file cannot be read or the key is not
// found. For "[a]", "k=1", "[b]", "k=2", "[a]", "k=3", LineOf("a", "k") gives 6.
int Tinifile::LineOf(std::string_view section, std::string_view key) const
{
    std::string text;
    if (ReadWholeFile(fileName_, text) != ReadResult::Read)
        return 0;
    // The reader's rules, without storing anything: the last line that sets
    // the key in the section wins.
    bool inSection = section.empty();
    int found = 0;
    size_t pos = std::string_view(text).substr(0, Bom.size()) == Bom ? Bom.size() : 0;
    for (int lineNumber = 1; pos < text.size(); ++lineNumber) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line(Trimmed(std::string_view(text).substr(pos, end - pos)));
        pos = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        const std::string_view t = Trimmed(line);
        if (t.empty() || t[0] == ';' || t[0] == '/' || t[0] == '!')
            continue;
        if (t[0] == '[') {
            if (t.size() < 2 || t.back() != ']')
                break;
            inSection = t.substr(1, t.size() - 2) == section;
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            break;
        if (inSection && t.substr(0, eq) == key)
            found = lineNumber;
    }
    return found;
}

// On failure, modified_ stays set but saveFailureReported_ is set, so the destructor does not try
// again. The handler, when one is installed, gets the message and the call returns false; without
// a handler the message is thrown as EIniSaveError.
bool Tinifile::UpdateFile()
{
    if (!modified_)
        return true;
    const TIniSaveFailure cause = WriteWholeFile();
    if (cause == TIniSaveFailure::None) {
        modified_ = false;
        return true;
    }
    saveFailureReported_ = true;
    const std::string message = SaveFailureText(cause, fileName_);
    if (SaveFailureHandler handler = CurrentHandler()) {
        handler(message);
        return false;
    }
    throw EIniSaveError(message);
}

void Tinifile::RemoveStaleTemporaries(const std::string &target) const
{
    // A target with no folder part is looked for in "." and one directly under the root in "/".
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        // <pid>-<counter>, digits only.
        const std::string_view rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        // Only names of the form <name>.tmp<digits>-<digits> are taken, such as
        // "prefs.ini.tmp1234-0". Limiting the pid to nine digits keeps it within the range that
        // stol can convert.
        if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string_view::npos ||
            rest.find('-', dash + 1) != std::string_view::npos || dash > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        // A save of a running process (another copy, or this one) is left alone.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

TIniSaveFailure Tinifile::WriteWholeFile()
{
    // A file that could not be read, or that is still damaged and not copied, is never replaced.
    if (unreadable_)
        return TIniSaveFailure::ReadOnly;
    if (loading_)
        return damagedCopyTried_ ? TIniSaveFailure::DamagedNotCopied : TIniSaveFailure::Damaged;
    // Write through a symbolic link to the file it names, and keep the
    // permissions of the file being replaced.
    std::string target = fileName_;
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st;
    if (::stat(fileName_.c_str(), &st) == 0) {
        // An existing target that is not a regular file, has no write bits, or fails the access
        // check is reported as ReadOnly before any temporary file is made.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(fileName_.c_str(), W_OK) != 0)
            return TIniSaveFailure::ReadOnly;
        // Resolving the path with realpath makes the rename replace the file a symbolic link
        // names, not the link itself.
        if (char *real = ::realpath(fileName_.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    // A fresh file beside the target; the umask applies to new files.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only EEXIST leads to another try; any other failure to create the file ends the save
        // with its cause.
        if (fd < 0 && errno != EEXIST)
            return CauseOfLastError();
    }
    if (fd < 0)
        return TIniSaveFailure::IoError;
    // open's mode is reduced by the umask, so an existing file's permissions are copied over
    // explicitly; a new file keeps whatever the umask leaves.
    if (keepMode && ::fchmod(fd, mode) != 0) {
        const TIniSaveFailure cause = CauseOfLastError();
        ::close(fd);
        ::unlink(temp.c_str());
        return cause;
    }
    try {
        TTextFileWriter stream(fd, temp);
        for (const std::string &name : TStringHash::Keys())
            if (auto *section = static_cast<TIniFileSection *>(Get(name)))
                section->SaveToStream(stream);
        stream.Sync();
        stream.Close();
    } catch (const EFileWriteError &e) {
        ::unlink(temp.c_str());
        return CauseOf(e.Error);
    } catch (const std::exception &) {
        ::unlink(temp.c_str());
        return TIniSaveFailure::IoError;
    }
    // rename replaces the target in one step, so a reader sees either the whole old file or the
    // whole new one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const TIniSaveFailure cause = CauseOfLastError();
        ::unlink(temp.c_str());
        return cause;
    }
    // Temporary files are cleared only after a successful save, and only those whose process has
    // ended.
    RemoveStaleTemporaries(target);
    // Make the rename itself durable.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder makes the rename itself reach the disk. If the folder cannot be opened
    // this step is skipped, and the save still counts as done.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return TIniSaveFailure::None;
}
