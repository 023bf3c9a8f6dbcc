#pragma once
// The wall clock as the program sees it: the time of day as a fraction of a
// day (0.5 is noon). Tests replace the clock so that timing rules (a click is
// a press and release within 250 ms) can be checked without waiting.
#include <functional>

// The current time of day, 0 <= t < 1; from the override when one is set.
double NowTimeOfDay();
// Installs a replacement clock; an empty function restores the real one.
void SetClockOverride(std::function<double()> clock);
// A time of day from its parts (hours 0-23, minutes, seconds, milliseconds).
double TimeOfDay(int hours, int minutes, int seconds, int milliseconds);
