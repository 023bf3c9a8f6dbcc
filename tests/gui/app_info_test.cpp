/*
 * Checks that the tests run on Qt's offscreen platform, that the version macros agree with one
 * another, and that GetAppInfo returns the fields last passed to SetAppInfo.
 */
#include "app/Version.h"
#include "core/AppInfo.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>

TEST(Application, RunsOnTheOffscreenPlatformWithVersion)
{
    EXPECT_EQ(QApplication::platformName(), "offscreen");
    // The one version (project() in CMakeLists.txt) as the about box shows it.
    EXPECT_EQ(std::string(LOTORA_VERSION), "2.3.2");
    // The major number, a dot and the rest must rebuild the full version, so 2 + "." + "3.2" gives
    // "2.3.2".
    EXPECT_EQ(std::to_string(LOTORA_VERSION_MAJOR) + "." + LOTORA_VERSION_REST, LOTORA_VERSION);
}

TEST(Application, AppInfoRecordKeepsWhatWasSet)
{
    SetAppInfo(2, "3.2", "Number Lotora", kAppCopyright, kAppWebAddress);
    const TAppInfo &info = GetAppInfo();
    EXPECT_EQ(info.AppMajorVersion, 2);
    EXPECT_EQ(info.AppVersion, "3.2");
    EXPECT_EQ(info.AppProductName, "Number Lotora");
    EXPECT_NE(info.AppCopyright.find('#'), std::string::npos);
    EXPECT_EQ(info.AppWebAddress, kAppWebAddress);
}
