#pragma once
// The application information record: written once at start-up by the main
// window, read by the about box.
#include <string>

struct TAppInfo {
    int AppMajorVersion = 0;
    std::string AppVersion;
    std::string AppProductName;
    std::string AppCopyright;
    std::string AppWebAddress;
};

// The maker's copyright line (the maker's name between "#" marks so the
// translator leaves it alone) and web address. The program has no web site
// of its own, so the address is empty and the about box shows no link: a
// user is never sent to a site that is not the program's. The copyright
// line and the about box's terms of use are also the package's copyright
// file (dist/copyright), which a test holds to them.
extern const char *const kAppCopyright;
extern const char *const kAppWebAddress;

void SetAppInfo(int majorVersion, const std::string &version, const std::string &productName,
                const std::string &copyright, const std::string &webAddress);
const TAppInfo &GetAppInfo();
