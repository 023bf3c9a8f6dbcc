/*
 * Keeps an ini file in memory as named sections held in the TStringHash base. The file is read and
 * parsed only on the first read or write (EnsureLoaded). Writes are checked so they read back as
 * the same line, and they mark the file modified. UpdateFile, which the destructor also calls,
 * saves by writing a fresh file beside the target and renaming it over the target. One
 * save-failure handler is shared by every Tinifile under a mutex; with none set, a failed save
 * throws EIniSaveError.
 */
#include "storage/Inifile.h"

#include "platform/core/ProgramFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_handlerMutex;
Tinifile::SaveFailureHandler g_saveFailureHandler;

// Copies the handler under the lock, so UpdateFile calls it without holding the mutex.
Tinifile::SaveFailureHandler CurrentHandler()
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    return g_saveFailureHandler;
}

// Leading and trailing blanks and control characters off.
std::string_view Trimmed(std::string_view s)
{
    // Every byte up to and including the space counts as blank, so tab, CR and other control
    // characters go too.
    while (!s.empty() && (unsigned char)s.front() <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && (unsigned char)s.back() <= ' ')
        s.remove_suffix(1);
    return s;
}

enum class ReadResult { Absent, Read, Unreadable };

ReadResult ReadWholeFile(const std::string &path, std::string &text)
{
    struct stat st;
    // Any stat failure counts as no file; a name that exists but is not a regular file is
    // Unreadable.
    if (::stat(path.c_str(), &st) != 0)
        return ReadResult::Absent;
    if (!S_ISREG(st.st_mode))
        return ReadResult::Unreadable;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return ReadResult::Unreadable;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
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

// A name without a slash is resolved by WritableFilePath; a name with a slash is used as it
// stands.
Tinifile::Tinifile(const std::string &fileName)
{
    if (fileName.find('/') != std::string::npos)
        FFileName = fileName;
    else
        FFileName = WritableFilePath(fileName);
}

// Saves pending changes, but reports any save error on stderr rather than letting it leave the
// destructor.
Tinifile::~Tinifile()
{
    try {
        UpdateFile();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "fatal error: read only ini file %s\n", FFileName.c_str());
    }
}

void Tinifile::EnsureLoaded()
{
    if (FLoaded || FLoading)
        return;
    FLoading = true;
    std::string text;
    switch (ReadWholeFile(FFileName, text)) {
    case ReadResult::Absent:
        break;
    case ReadResult::Unreadable:
        // Marks the file so WriteWholeFile later refuses to replace it; a save would otherwise put
        // only the in-memory keys over contents never read.
        FUnreadable = true;
        break;
    case ReadResult::Read:
        ParseText(text); // a malformed line raises and leaves Loading set
        break;
    }
    FLoading = false;
    FLoaded = true;
}

void Tinifile::ParseText(const std::string &text)
{
    std::string sectionName;
    // A header with no keys under it makes no section, and keys before any header go to the
    // section named by the empty string.
    TIniFileSection *section = nullptr; // made when its first key arrives
    std::string filtered;
    size_t pos = 0;
    while (pos < text.size()) {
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

        // Lines starting with ';', '/' or '!' are comments.
        if (t.empty() || t[0] == ';' || t[0] == '/' || t[0] == '!')
            continue;
        if (t[0] == '[') {
            if (t.size() < 2 || t.back() != ']')
                throw EBadIniData("bad section identifier: " + std::string(t));
            sectionName = std::string(t.substr(1, t.size() - 2));
            section = nullptr;
            continue;
        }
        // The key ends at the first '=', so the value may contain further '=' characters.
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            throw EBadIniData("bad key value: " + std::string(t));
        // A repeated header finds its existing section through SectionForWrite, so its keys merge
        // into that section.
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
    // Values stored while parsing do not count as changes, so loading alone never causes a save.
    FModified = !FLoading;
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
    // An empty stored value also yields def, so a key cannot be read back as empty.
    return value.empty() ? def : value;
}

int Tinifile::ReadInteger(std::string_view section, std::string_view key, int def)
{
    return StrToIntDef(ReadString(section, key, std::to_string(def)), def);
}

bool Tinifile::ReadBool(std::string_view section, std::string_view key, bool def)
{
    // Only the exact texts "1" and "0" count; "true" or "yes" give def.
    const std::string value = ReadString(section, key, "");
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return def;
}

double Tinifile::ReadFloat(std::string_view section, std::string_view key, double def)
{
    const std::string value = ReadString(section, key, "");
    // Empty or absent returns def without calling StrToFloat.
    if (value.empty())
        return def;
    return StrToFloat(value);
}

void Tinifile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    EnsureLoaded();
    // A key or value that would be read back as a different line (or as a
    // malformed one, which would stop every later load of the file) is
    // refused before anything is stored.
    const bool badKey = !key.empty() && (key[0] == ';' || key[0] == '/' || key[0] == '!' || key[0] == '[');
    // For example, key "a=b" with value "c" would be parsed back as key "a" with value "b=c", so
    // '=' is refused in keys.
    const bool breaks = key.find_first_of("=\r\n") != std::string_view::npos ||
                        value.find_first_of("\r\n") != std::string_view::npos ||
                        section.find_first_of("\r\n") != std::string_view::npos;
    if (badKey || breaks)
        throw EBadIniData("bad key value: " + std::string(key) + "=" + std::string(value));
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

// Returns true when nothing changed or the save worked. With a handler, a failure returns false
// and FModified stays set, so a later call tries again.
bool Tinifile::UpdateFile()
{
    if (!FModified)
        return true;
    if (WriteWholeFile()) {
        FModified = false;
        return true;
    }
    const std::string message = "fatal error: read only ini file " + FFileName;
    if (SaveFailureHandler handler = CurrentHandler()) {
        handler(message);
        return false;
    }
    throw EIniSaveError(message);
}

bool Tinifile::WriteWholeFile()
{
    if (FUnreadable)
        return false;
    // Write through a symbolic link to the file it names, and keep the
    // permissions of the file being replaced.
    std::string target = FFileName;
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st;
    if (::stat(FFileName.c_str(), &st) == 0) {
        // An existing file must be a regular file, have some write bit set and pass access(W_OK).
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(FFileName.c_str(), W_OK) != 0)
            return false;
        // realpath resolves a symbolic link, so the rename replaces the file it points to and
        // leaves the link in place.
        if (char *real = ::realpath(FFileName.c_str(), nullptr)) {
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
        // O_EXCL guarantees a new file. A name taken by another writer (EEXIST) moves on to the
        // next counter value, up to 100 tries; any other open error gives up.
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The new file gets the old file's permission bits, which the umask at open may have narrowed.
    if (keepMode && ::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    try {
        TFilestream2 stream(fd, temp);
        for (const std::string &name : TStringHash::Keys())
            if (auto *section = static_cast<TIniFileSection *>(Get(name)))
                section->SaveToStream(stream);
        // The data reaches disk before the rename, so the target name never points at a partly
        // written file.
        stream.Sync();
        stream.Close();
    } catch (const std::exception &) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const size_t slash = target.rfind('/');
    // For example, "/x.ini" gives "/" and a bare "x.ini" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
