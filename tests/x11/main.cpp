// Runs the tests that need a real X server: starts a private Xvfb, points
// Qt's X11 platform at it and stops it after the run. Xvfb comes with the
// set-up script's packages; without it the run fails and says so. A test
// that runs this program again as a child (for a setting Qt reads once, such
// as its scale factor) sets X11_TESTS_CHILD: the child uses the parent's
// server, or the one its DISPLAY names.
#include "tests/x11/xvfb.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsSet("X11_TESTS_CHILD")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    pid_t xvfb = -1;
    const int display = StartXvfb(xvfb);
    if (display < 0) {
        std::fprintf(stderr, "x11_tests: could not start Xvfb (package xvfb)\n");
        StopXvfb(xvfb);
        return 1;
    }
    qputenv("DISPLAY", (":" + std::to_string(display)).c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    StopXvfb(xvfb);
    return result;
}
