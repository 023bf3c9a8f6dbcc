#include "core/platform/ProgramFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ConfigFolderFor(const std::string &programFolder, bool installed, bool writable,
                            const char *xdgConfigHome, const char *home)
{
    if (!installed && writable)
        return programFolder;
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return WithSlash(xdgConfigHome) + "lotora/";
    if (home && home[0] == '/')
        return WithSlash(home) + ".config/lotora/";
    return {};
}

std::string DataFolder()
{
    const std::string prog = ProgramFolder();
    return DataFolderFor(prog, IsFolder(ShareFolderFor(prog)));
}

std::string ConfigFolder()
{
    const std::string prog = ProgramFolder();
    const bool installed = DataFolder() != prog;
    const bool writable = !prog.empty() && ::access(prog.c_str(), W_OK) == 0;
    const std::string user =
        ConfigFolderFor(prog, installed, writable, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // No home at all: the program's folder, where a failed save is reported.
    return user.empty() ? prog : user;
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

std::string UserLanguageFilePath(const std::string &name)
{
    const std::string shipped = DataFilePath(name);
    const std::string user = WritableFilePath(name);
    if (user == shipped || IsFile(user))
        return user;
    // No user's copy yet: made from the shipped file. When it cannot be made
    // the shipped file is read as it is (a change then fails to save and is
    // reported like any other failed save).
    if (IsFile(shipped) && !CopyFile(shipped, user))
        return shipped;
    return user;
}
