// Takes the pictures that show how readable the main window is: the main
// window in the middle of a pick, the receiving ticket after a pick, and the
// idle drum with a background picture switched on. Each file name ends in the
// given tag, so pictures of two versions of the program can lie side by side.
//
//   read_shots <folder> <tag>      (run from the build folder, offscreen is fine)
//
// The program runs on copies of the shipped data files in a private folder,
// with the default profile at fast timings (the look does not depend on them).
#include "app/MainWindow.h"
#include "controls/ChevronButton.h"
#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "display/RenderedBalls.h"
#include "images/jpegwrite.h"
#include "machine/Machine.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/LotteryPrefs.h"
#include "tools/shots_common.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Save(QWidget *w, const QString &file)
{
    const bool ok = w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(file, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

// The window as it is on screen: every view paints its current picture when
// grabbed.
QImage GrabWindow(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool SaveImage(const QImage &image, const QString &file)
{
    const bool ok = image.save(file, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

void WriteProfile(bool background, const std::string &pictures)
{
    TLotteryPrefs p;
    p.Load("uk"); // no file yet: the defaults
    p.AnimationInterval = 1;
    p.MinSelectionTime = 20;
    p.MaxSelectionTime = 30;
    p.BackgroundImage = background;
    p.BackgroundFolder = pictures;
    p.Save("uk");
}

} // namespace

int main(int argc, char **argv)
{
    TShotRun run(argc, argv);
    if (!run.Made)
        return 1;
    const QString &dir = run.Dir;
    const QString tag = run.Arg(2, QStringLiteral("now"));
    const std::string &folder = run.Folder->Path;
    bool ok = true;

    {
        // A pick: the window when three balls lie in the rack, then the
        // receiving ticket when the pick is over.
        WriteProfile(false, folder);
        Tfrm_lotora main;
        main.show();
        main.FormActivate();
        main.btn_goClick();
        ok &= RunUntil([&] { return main.ticket_receiving->HighlightCount() >= 3; });
        ok &= SaveImage(GrabWindow(&main),
                        dir + QStringLiteral("/main_window_pick_%1.png").arg(tag));
        ok &= RunUntil([&] { return main.btn_go->text().toStdString() == main.GoCaption; });
        QApplication::processEvents();
        ok &= Save(main.ticket_receiving, dir + QStringLiteral("/receiving_ticket_%1.png").arg(tag));
    }
    {
        // The idle drum with background pictures switched on: one picture
        // of colour bands in a folder of its own.
        const std::string pictures = folder + "pictures/";
        QDir().mkpath(QString::fromStdString(pictures));
        ok &= WriteJpegFile(pictures + "bands.jpg", 240, 240, JCS_RGB, 3, JCS_YCbCr, [](int x, int y) {
            const double a = std::atan2(y - 120.0, x - 120.0);
            return std::vector<int>{int(127 + 120 * std::cos(a)), int(127 + 120 * std::sin(a)),
                                    (x + y) / 2};
        });
        WriteProfile(true, pictures);
        Tfrm_lotora main;
        main.show();
        main.FormActivate();
        Wait(1500); // the picture is decoded on a worker thread
        ok &= Save(main.machine_view, dir + QStringLiteral("/idle_drum_picture_%1.png").arg(tag));
    }
    return ok ? 0 : 1;
}
