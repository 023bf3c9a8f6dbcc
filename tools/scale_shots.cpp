// Takes the pictures of the main window at any size: in the middle of a pick
// at its designed size, laid out twice as large, and full screen. Run it
// once more on a screen of twice the pixel density to see the drum drawn at
// that density:
//
//   scale_shots <folder>                      main_window_scale1.png, main_window_scale2.png,
//                                             main_window_fullscreen.png
//   QT_SCALE_FACTOR=2 scale_shots <folder>    main_window_hidpi2.png
//
// (run from the build folder; offscreen is fine). The program runs on copies
// of the shipped data files in a private folder, with the default profile
// at fast timings and a fixed seed, so every picture shows the same pick.
#include "app/MainWindow.h"
#include "controls/ChevronButton.h"
#include "display/Ballrack.h"
#include "display/RenderedBalls.h"
#include "display/Ticket.h"
#include "machine/Machine.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"
#include "tools/ShotsKit.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

// The window as it is on screen, in device pixels: every view paints its
// current frame when grabbed.
bool SaveWindow(Tfrm_lotora &w, const QString &file)
{
    QImage out = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(1.0);
    const bool ok = out.save(file, "PNG", 9);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(file), out.width(), out.height());
    return ok;
}

// Starts a seeded pick and waits until three balls lie in the rack.
bool PickToThirdBall(Tfrm_lotora &w)
{
    SetFixedRandomSeed(7);
    w.btn_goClick();
    const bool ok = RunUntil([&] { return w.ticket_receiving->HighlightCount() >= 3; });
    ClearFixedRandomSeed();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    ShotsPlatform();
    QApplication app(argc, argv);
    const QString dir = ShotsFolder();
    if (dir.isEmpty())
        return 1;

    QTemporaryDir tmp;
    ShotsProgramFolder(tmp);
    {
        TLotteryPrefs p;
        p.Load("uk"); // no file yet: the defaults
        p.AnimationInterval = 1;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        p.Rendered = true;
        p.Save("uk");
    }
    CreateBallGlobals();
    bool ok = true;
    const bool hidpi = qApp->devicePixelRatio() > 1.0;

    if (hidpi) {
        Tfrm_lotora main;
        main.show();
        main.FormActivate();
        ok &= PickToThirdBall(main);
        ok &= SaveWindow(main, dir + QStringLiteral("/main_window_hidpi%1.png").arg(qApp->devicePixelRatio()));
    } else {
        for (const double f : {1.0, 2.0}) {
            Tfrm_lotora main;
            main.show();
            main.FormActivate();
            main.resize(int(main.DesignSize().width() * f), int(main.DesignSize().height() * f));
            ok &= RunUntil([&] { return main.LayoutScale() == f; }, 5000);
            ok &= PickToThirdBall(main);
            ok &= SaveWindow(main, dir + QStringLiteral("/main_window_scale%1.png").arg(f));
        }
        Tfrm_lotora main;
        main.show();
        main.FormActivate();
        main.ToggleFullScreen();
        ok &= RunUntil([&] { return main.isFullScreen() && main.LayoutScale() > 1.0; }, 5000);
        ok &= PickToThirdBall(main);
        ok &= SaveWindow(main, dir + QStringLiteral("/main_window_fullscreen.png"));
    }
    FreeBallGlobals();
    SetProgramFolderOverride("");
    return ok ? 0 : 1;
}
