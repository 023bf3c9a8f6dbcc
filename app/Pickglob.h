#pragma once
// Facts about the program shown in its windows.
#include <string>

struct TPickGlobals {
    static const char *ProductName();
    static const char *Version();
};
