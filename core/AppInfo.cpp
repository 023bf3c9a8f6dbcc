/*
 * Keeps one file-local application information record: SetAppInfo overwrites every field and
 * GetAppInfo returns it by reference, so a holder of that reference sees later writes.
 */
#include "core/AppInfo.h"

const char *const kAppCopyright = "Copyright (c) 2026 #Lotora Workshop#";
const char *const kAppWebAddress = "";

namespace {
TAppInfo g_info;
}

void SetAppInfo(int majorVersion, const std::string &version, const std::string &productName,
                const std::string &copyright, const std::string &webAddress)
{
    g_info.AppMajorVersion = majorVersion;
    g_info.AppVersion = version;
    g_info.AppProductName = productName;
    g_info.AppCopyright = copyright;
    g_info.AppWebAddress = webAddress;
}

const TAppInfo &GetAppInfo() { return g_info; }
