/*
 * Finds the running executable's folder by reading the /proc/self/exe link and keeping everything
 * up to its last slash, unless a test has set an override, which is stored with a trailing slash.
 */
#include "platform/core/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace {
std::string g_override;
}

std::string ProgramFolder()
{
    if (!g_override.empty())
        return g_override;
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so n alone bounds the string.
    std::string path(buf, size_t(n));
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

void SetProgramFolderOverride(const std::string &folder)
{
    if (folder.empty() || folder.back() == '/')
        g_override = folder;
    else
        g_override = folder + "/";
}
