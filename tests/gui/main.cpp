// Runs the window tests inside one QApplication on the offscreen platform.
#include "platform/Dialogs.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // A message box nobody captured would wait for a click forever and hang
    // the run: print it instead and answer "No". Tests that expect a box use
    // TDialogCapture, which replaces this for its scope.
    SetDialogHook([](const TDialogRequest &r) {
        std::fprintf(stderr, "[message box] %s: %s\n", r.Caption.c_str(), r.Text.c_str());
        return false;
    });
    return RUN_ALL_TESTS();
}
