/*
 * File checks, the program folder and time-of-day arithmetic; ResolveExistingFile builds on
 * FileExists and the program folder.
 */
#include "core/text/miscio.h"

#include "core/platform/ProgramFolder.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

bool TMiscIO::FileExists(const std::string &path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

std::string TMiscIO::ResolveExistingFile(const std::string &fileName)
{
    std::string path = fileName;
    if (path.find('/') == std::string::npos)
        path = TMiscCore::GetProgramFolder() + path;
    if (!FileExists(path))
        throw std::runtime_error("file " + path + " does not exist");
    return path;
}

std::string TMiscCore::GetProgramFolder()
{
    return ProgramFolder();
}

int TMiscCore::MsOfDay(double dateTime)
{
    if (!std::isfinite(dateTime))
        return 0;
    // Example: 1.75 leaves 0.75, giving 64800000; fabs keeps negative date-times positive.
    double frac = std::fabs(dateTime - std::trunc(dateTime));
    return int(std::llround(frac * 86400000.0));
}

int TMiscCore::TimeDiffMs(double start, double finish)
{
    return MsOfDay(finish) - MsOfDay(start);
}
