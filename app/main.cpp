// Start-up and shut-down of Number Lotora.
//
// The process-wide objects come first (the translator on "Lang.ini", the
// encoder, the ball pictures and colour table), then the four windows in
// their fixed order (main window, shown at once, options dialog, about box,
// picked-numbers window), then the message loop. Shut-down runs the other way round; the
// translator writes "Lang.ini" back if it changed.
//
// Before all that: without a display the program says so in one line and
// ends with status 1; a second copy on the same settings file brings the
// first one's window to the front and ends, or, when the first does not
// answer, says so by its process id (on stderr and in a box) and ends with
// status 1.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "display/RenderedBalls.h"
#include "app/PickedWindow.h"
#include "help/AboutBox.h"
#include "help/HtmlHelp.h"
#include "core/text/TextEscape.h"
#include "core/lang/language.h"
#include "options/options.h"
#include "platform/Dialogs.h"
#include "platform/FontWarmUp.h"
#include "platform/Guard.h"
#include "core/platform/Memory.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
try {
    KeepFreedMemory();
    // A file-size limit makes a write fail (and be undone) rather than end
    // the program in the middle of writing a file.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::string why = NoDisplayReason(argc, argv); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    std::unique_ptr<QApplication> application;
    GuardPlatformStart([&] { application = std::make_unique<QApplication>(argc, argv); });
    QApplication &app = *application;
    QApplication::setApplicationName("Number Lotora");

    // The font database loads on a worker while the main thread looks for
    // another copy, reads the catalogue and the pictures and builds the
    // window. (A second copy that hands over waits for it as it ends.)
    TFontWarmUp fonts(Tfrm_lotora::FontFamilies());

    // A copy in a read-only folder reads the settings file beside it until
    // the user has one of their own.
    TakeOverFileBesideProgram(TLotteryPrefs::DefaultFileName);
    const std::string settings = ConfigFolder() + TLotteryPrefs::DefaultFileName;
    TSingleInstance instance(QString::fromStdString(settings));
    switch (instance.Claim()) {
    case TSingleInstance::TAnswer::NoCopy:
        break;
    case TSingleInstance::TAnswer::Shown:
        std::fprintf(stderr, "lotora: already running with %s; its window was brought to the front\n",
                     settings.c_str());
        return 0;
    case TSingleInstance::TAnswer::NotResponding:
        // Stopped or hung: this start must neither wait for it nor run a
        // second copy on the same settings file.
        std::fprintf(stderr,
                     "lotora: Number Lotora (process %lld) is already running with %s but is not responding; "
                     "end it or let it go on, then start again\n",
                     static_cast<long long>(instance.OtherPid), settings.c_str());
        std::fflush(stderr);
        ShowStartProblem(QString::fromStdString(
            Translate("Number Lotora (process #" + std::to_string(instance.OtherPid) + "#) is already running with #" +
                      settings + "# but is not responding; end it or let it go on, then start again")));
        return 1;
    }

    // A settings file that cannot be written is reported once, never
    // silently lost.
    Tinifile::SetSaveFailureHandler([](const std::string &message) { ShowErrorBox(Translate(message)); });

    // Process-wide objects, before any window exists.
    Guarded([] { GetTranslator(); });
    (void)TextEscape;
    Guarded([] { CreateBallGlobals(); });

    int rc = 0;
    {
        Tfrm_lotora mainWindow;
        // The profile is loaded and applied before the window is shown, not
        // when a window manager first activates it: without one (a bare X
        // server, a kiosk) that never happens, and Quit must not save
        // settings that were never read.
        Guarded([&] { mainWindow.FormActivate(); });
        // The main window goes on screen first: its map request is sent
        // before the other windows are built, so it does not wait for them.
        mainWindow.show();
        QCoreApplication::processEvents();
        fonts.Wait();
        Tfrm_options options(&mainWindow);
        TAboutBox about(&mainWindow);
        TfrmPicked picked;
        // The kept history of picks: the user's data folder (UserDataFilePath).
        Guarded([&] { picked.SetHistory(std::make_unique<TPickHistory>(UserDataFilePath(TPickHistory::DefaultFileName))); });
        mainWindow.SetWindows(&options, &about, &picked);
        instance.OnAnotherStart = [&mainWindow] {
            Guarded([&] {
                mainWindow.showNormal();
                mainWindow.raise();
                mainWindow.activateWindow();
            });
        };
        // For tests of an installed copy only: LOTORA_TEST_QUIT_MS=n ends the
        // program after n ms the way the Quit button does (settings saved).
        if (int ms = qEnvironmentVariableIntValue("LOTORA_TEST_QUIT_MS"); ms > 0)
            QTimer::singleShot(ms, &mainWindow, [&mainWindow] { Guarded([&] { mainWindow.btn_quitClick(); }); });
        rc = app.exec();
        picked.close();
    }

    instance.OnAnotherStart = nullptr;
    FreeBallGlobals();
    // The translator's own save must not call back into the translator.
    Tinifile::SetSaveFailureHandler([](std::string message) {
        message.erase(std::remove(message.begin(), message.end(), '#'), message.end());
        ShowErrorBox(message);
    });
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
