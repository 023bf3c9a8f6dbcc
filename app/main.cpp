// Start-up and shut-down of Number Lotora.
//
// The process-wide objects come first (the translator on "Lang.ini", the
// encoder, the ball pictures and colour table), then the four windows in
// their fixed order (main window, options dialog, about box, picked-numbers
// window), then the message loop. Shut-down runs the other way round; the
// translator writes "Lang.ini" back if it changed.
#include "app/Main.h"
#include "display/lottrender.h"
#include "display/picked.h"
#include "help/About.h"
#include "help/Helper.h"
#include "help/miscEncode.h"
#include "lang/language.h"
#include "options/options.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "storage/Inifile.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
try {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Number Lotora");

    // A settings file that cannot be written is reported, never silently lost.
    Tinifile::SetSaveFailureHandler([](const std::string &message) { ShowErrorBox(message); });

    // Process-wide objects, before any window exists.
    Guarded([] { GetTranslator(); });
    (void)MiscEncode;
    Guarded([] { CreateBallGlobals(); });

    int rc = 0;
    {
        Tfrm_lotora mainWindow;
        Tfrm_options options(&mainWindow);
        TAboutBox about(&mainWindow);
        TfrmPicked picked;
        mainWindow.SetWindows(&options, &about, &picked);
        mainWindow.show();
        rc = app.exec();
        picked.close();
    }

    FreeBallGlobals();
    ReleaseTranslator();
    return rc;
} catch (const std::exception &e) {
    // Last resort: every handler is guarded, but nothing may end the
    // process through an uncaught exception.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
} catch (...) {
    std::fprintf(stderr, "Unknown error\n");
    return 1;
}
