#include "core/platform/ProgramFolder.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {
std::string g_override;

bool IsFolder(const std::string &path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string &folder)
{
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsFolder(folder);
}

// Copies a whole file through a temporary name, so a reader never sees half
// of it; false (and nothing left behind) on any failure.
bool CopyFile(const std::string &from, const std::string &to)
{
    FILE *in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const std::string temp = to + ".tmp";
    FILE *out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr;
    char buf[1 << 16];
    size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
        ok = std::fwrite(buf, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (out)
        ok = (std::fclose(out) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

} // namespace

std::string ProgramFolder()
{
    if (!g_override.empty())
        return g_override;
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return {};
    std::string path(buf, size_t(n));
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

void SetProgramFolderOverride(const std::string &folder)
{
    g_override = WithSlash(folder);
}

std::string ShareFolderFor(const std::string &programFolder)
{
    const std::string bin = "/bin/";
    if (programFolder.size() < bin.size() ||
        programFolder.compare(programFolder.size() - bin.size(), bin.size(), bin) != 0)
        return {};
    return programFolder.substr(0, programFolder.size() - bin.size() + 1) + "share/lotora/";
}

std::string DataFolderFor(const std::string &programFolder, bool shareFolderExists)
{
    const std::string share = ShareFolderFor(programFolder);
    return !share.empty() && shareFolderExists ? share : programFolder;
}

namespace {

// The program folder when the data lie beside it and it is writable, else
// the user's folder from an XDG variable or its place under the home folder.
std::string UserFolderFor(const std::string &programFolder, bool installed, bool writable,
                          const char *xdgValue, const char *home, const char *underHome)
{
    if (!installed && writable)
        return programFolder;
    // Only an absolute XDG value counts; a relative one is ignored.
    if (xdgValue && xdgValue[0] == '/')
        return WithSlash(xdgValue) + "lotora/";
    if (home && home[0] == '/')
        return WithSlash(home) + underHome;
    return {};
}

struct TLayout {
    std::string Program;
    bool Installed = false;
    bool Writable = false;
};

TLayout CurrentLayout()
{
    TLayout l;
    l.Program = ProgramFolder();
    l.Installed = DataFolder() != l.Program;
    l.Writable = !l.Program.empty() && ::access(l.Program.c_str(), W_OK) == 0;
    return l;
}

} // namespace

std::string ConfigFolderFor(const std::string &programFolder, bool installed, bool writable,
                            const char *xdgConfigHome, const char *home)
{
    return UserFolderFor(programFolder, installed, writable, xdgConfigHome, home, ".config/lotora/");
}

std::string UserDataFolderFor(const std::string &programFolder, bool installed, bool writable,
                              const char *xdgDataHome, const char *home)
{
    return UserFolderFor(programFolder, installed, writable, xdgDataHome, home, ".local/share/lotora/");
}

std::string DataFolder()
{
    const std::string prog = ProgramFolder();
    return DataFolderFor(prog, IsFolder(ShareFolderFor(prog)));
}

std::string ConfigFolder()
{
    const TLayout l = CurrentLayout();
    const std::string user =
        ConfigFolderFor(l.Program, l.Installed, l.Writable, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // No home at all: the program's folder, where a failed save is reported.
    return user.empty() ? l.Program : user;
}

std::string UserDataFolder()
{
    const TLayout l = CurrentLayout();
    const std::string user =
        UserDataFolderFor(l.Program, l.Installed, l.Writable, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // No home at all: beside the settings, as everything else.
    return user.empty() ? ConfigFolder() : user;
}

std::string DataFilePath(const std::string &name)
{
    return DataFolder() + name;
}

std::string WritableFilePath(const std::string &name)
{
    const std::string folder = ConfigFolder();
    // A folder that cannot be made shows up as a failed save of the file.
    if (!IsFolder(folder))
        MakeFolders(folder);
    return folder + name;
}

std::string MoveEarlierFile(const std::string &oldPath, const std::string &newPath)
{
    struct stat st;
    if (oldPath == newPath || ::lstat(newPath.c_str(), &st) == 0 || !IsFile(oldPath))
        return newPath;
    const auto slash = newPath.rfind('/');
    if (slash != std::string::npos && !IsFolder(newPath.substr(0, slash + 1)) &&
        !MakeFolders(newPath.substr(0, slash + 1)))
        return oldPath;
    // link() never replaces a file that appeared at newPath meanwhile.
    if (::link(oldPath.c_str(), newPath.c_str()) == 0) {
        ::unlink(oldPath.c_str());
        return newPath;
    }
    if (errno == EEXIST)
        return newPath;
    // Another file system (or one without hard links): copy, then remove.
    if (!CopyFile(oldPath, newPath))
        return oldPath;
    ::unlink(oldPath.c_str());
    return newPath;
}

std::string UserDataFilePath(const std::string &name)
{
    const std::string folder = UserDataFolder();
    const std::string earlier = ConfigFolder();
    if (folder != earlier) {
        // The damaged copies an earlier version set aside go along (each
        // only when its name is free), then the file itself.
        const std::string prefix = name + ".damaged-";
        if (DIR *dir = ::opendir(earlier.c_str())) {
            std::vector<std::string> aside;
            while (const dirent *e = ::readdir(dir))
                if (std::string(e->d_name).rfind(prefix, 0) == 0)
                    aside.emplace_back(e->d_name);
            ::closedir(dir);
            for (const std::string &n : aside)
                MoveEarlierFile(earlier + n, folder + n);
        }
        const std::string path = MoveEarlierFile(earlier + name, folder + name);
        if (path != folder + name)
            return path;
    }
    if (!IsFolder(folder))
        MakeFolders(folder);
    return folder + name;
}

TLanguageFiles LanguageFiles(const std::string &name)
{
    const std::string shipped = DataFilePath(name);
    const std::string user = WritableFilePath(name);
    if (user == shipped)
        return {user, {}};
    return {user, shipped};
}

bool TakeOverFileBesideProgram(const std::string &name)
{
    const TLayout l = CurrentLayout();
    return TakeOverFileFor(l.Program, l.Installed, l.Writable, ConfigFolder(), name);
}

bool TakeOverFileFor(const std::string &programFolder, bool installed, bool writable,
                     const std::string &configFolder, const std::string &name)
{
    if (installed || writable || programFolder.empty() || configFolder.empty())
        return false;
    const std::string beside = programFolder + name;
    const std::string user = configFolder + name;
    struct stat st;
    if (user == beside || ::lstat(user.c_str(), &st) == 0 || !IsFile(beside))
        return false;
    if (!IsFolder(configFolder) && !MakeFolders(configFolder))
        return false;
    return CopyFile(beside, user);
}
