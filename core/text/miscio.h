#pragma once
// Files, the program's folder, angle arithmetic and timing: the window-free
// part of the general helpers. The window side (desktop/Desktop) builds on these,
// so TMisclib::AddAngle and TMiscIO::ResolveExistingFile name the same thing.
#include <cstdint>
#include <string>

class TMiscIO {
public:
    TMiscIO() = delete;

    // A name without "/" is placed in the program's folder. Throws
    // std::runtime_error("file " + path + " does not exist") when no file of
    // the resulting path exists; otherwise returns that path.
    static std::string ResolveExistingFile(const std::string &fileName);
    // A regular file (or a link to one) of that name exists.
    static bool FileExists(const std::string &path);
};

class TMiscCore {
public:
    TMiscCore() = delete;

    // The running program's folder with its trailing "/", "" when unknown.
    static std::string GetProgramFolder();

    // Angles are whole degrees. a + b, less 360 when the sum exceeds 360 (a sum
    // of exactly 360 stays 360).
    // (Defined here: the machine calls them several times in every frame.)
    static int AddAngle(std::uint16_t a, std::uint16_t b)
    {
        const int sum = int(a) + int(b);
        return sum > 360 ? sum - 360 : sum;
    }
    // a - b, plus 360 when the difference is negative.
    static int SubAngle(std::uint16_t a, std::uint16_t b)
    {
        const int diff = int(a) - int(b);
        return diff < 0 ? diff + 360 : diff;
    }

    // Milliseconds from start to finish counting the time of day only (the
    // fraction of the day of each value); negative across midnight. Values
    // are date-times in days (0.5 is noon), as the platform clock gives them.
    static int TimeDiffMs(double start, double finish);
    // The time-of-day part of a date-time in whole milliseconds.
    static int MsOfDay(double dateTime);
};
