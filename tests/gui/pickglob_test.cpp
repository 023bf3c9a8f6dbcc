/*
 * Checks that the test application runs on Qt's offscreen platform and reports its version.
 */
#include "app/Pickglob.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>

TEST(Application, RunsOnTheOffscreenPlatformWithVersion)
{
    EXPECT_EQ(QApplication::platformName(), "offscreen");
    EXPECT_EQ(std::string(TPickGlobals::Version()), "Version 2.3.2");
}
