// Measures how long a pick takes on the main window at each pace and as a
// quick pick: the real window with its timers, the default profile (6 of 49,
// a frame every 89 ms, a ball every 1 to 5 s), offscreen unless a platform
// is named. Each run is seeded, so every pace runs the same picks frame for
// frame and only the wall time differs.
//
//   measure_pace [runs]      (run from the build folder; 3 runs by default)
//
// Prints, for x1, x2, x4, x8 and the quick pick, the wall time of each run
// from Go (or the Quick pick click) until the row is logged and the window
// is idle, and their mean.
#include "app/MainWindow.h"
#include "tools/private_folder.h"
#include "app/PickedWindow.h"
#include "controls/ChevronButton.h"
#include "display/RenderedBalls.h"
#include "machine/Machine.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One pick from the click until the window is idle with a new row, in
// milliseconds; -1 when it did not end within ten minutes.
double TimePick(int pace, bool quick, std::uint64_t seed)
{
    {
        TLotteryPrefs p;
        p.Load("uk"); // the defaults
        p.Pace = pace;
        p.Mute = true;
        p.Save("uk");
    }
    SetFixedRandomSeed(seed);
    Tfrm_lotora main;
    TfrmPicked picked;
    main.SetWindows(nullptr, nullptr, &picked);
    main.show();
    main.FormActivate();
    QElapsedTimer t;
    t.start();
    if (quick) {
        main.btn_quick->click();
    } else {
        main.btn_goClick();
    }
    while (main.Session->Running() || main.PickedRows < 1) {
        if (t.elapsed() > 600000)
            return -1;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ClearFixedRandomSeed();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    SetDialogHook([](const TDialogRequest &) { return false; });

    QTemporaryDir tmp;
    UsePrivateProgramFolder(tmp);

    struct Mode {
        const char *name;
        int pace;
        bool quick;
    };
    bool ok = true;
    for (const Mode m : {Mode{"x1", 1, false}, Mode{"x2", 2, false}, Mode{"x4", 4, false}, Mode{"x8", 8, false},
                         Mode{"quick pick", 1, true}}) {
        double sum = 0;
        std::printf("%-10s", m.name);
        for (int r = 0; r < runs; ++r) {
            const double ms = TimePick(m.pace, m.quick, 1000 + std::uint64_t(r));
            ok = ok && ms >= 0;
            sum += ms;
            std::printf(" %9.1f ms", ms);
            std::fflush(stdout);
        }
        std::printf("   mean %9.1f ms\n", sum / runs);
    }
    SetProgramFolderOverride("");
    return ok ? 0 : 1;
}
