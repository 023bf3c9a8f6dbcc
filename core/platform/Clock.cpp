/*
 * Gives the time of day as a fraction of a day, either from the local wall clock or from a
 * replacement function that NowTimeOfDay checks first on each call.
 */
#include "core/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace {
std::function<double()> &Override()
{
    static std::function<double()> f;
    return f;
}
} // namespace

double NowTimeOfDay()
{
    if (Override())
        return Override()();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm holds only whole seconds, so the milliseconds come from the epoch count.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return TimeOfDay(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

void SetClockOverride(std::function<double()> clock)
{
    Override() = std::move(clock);
}

double TimeOfDay(int hours, int minutes, int seconds, int milliseconds)
{
    // Milliseconds since midnight divided by 86,400,000; for example, 18:00:00.000 gives
    // 64,800,000 / 86,400,000 = 0.75.
    return (((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + milliseconds) / 86400000.0;
}
