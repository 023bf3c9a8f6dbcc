// Takes the picture of a two-pool pick for the README: the main window after
// a pick of the "5 of 50 + 2 of 12" game format (the rack's groups parted by
// a line) above the picked-numbers window holding its row.
//
//   games_shots <folder>      (run from the build folder, offscreen is fine)
//
// The program runs on copies of the shipped data files in a private folder,
// at fast timings (the look does not depend on them).
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "controls/ChevronButton.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/GamePresets.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"
#include "display/RenderedBalls.h"
#include "tools/shots_common.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    TShotRun run(argc, argv);
    if (!run.Made)
        return 1;
    const QString &dir = run.Dir;
    const std::string &folder = run.Folder->Path;
    bool ok = true;
    {
        TLotteryPrefs p;
        p.Load("uk");
        ApplyGamePreset(p, GamePresets()[3]);
        p.AnimationInterval = 1;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        p.PickSorted = true;
        p.Rendered = true;
        p.Mute = true;
        p.Save(GamePresets()[3].Name());

        Tfrm_lotora main;
        TfrmPicked picked;
        picked.SetHistory(std::make_unique<TPickHistory>(folder + TPickHistory::DefaultFileName));
        main.SetWindows(nullptr, nullptr, &picked);
        main.show();
        main.FormActivate();
        main.btn_goClick();
        ok &= RunUntil([&] { return main.PickedRows == 1 && main.btn_go->text().toStdString() == main.GoCaption; });
        main.RackClick(); // the status bar shows the copied text
        QApplication::processEvents();
        const QImage top = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
        picked.resize(top.width(), picked.height());
        QApplication::processEvents();
        const QImage bottom = picked.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage out(top.width(), top.height() + bottom.height(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, top);
        painter.drawImage(0, top.height(), bottom);
        painter.end();
        const QString file = dir + QStringLiteral("/two_pool_pick.png");
        const bool saved = out.save(file, "PNG", 9);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
        ok &= saved;
    }
    return ok ? 0 : 1;
}
