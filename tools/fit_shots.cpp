// Takes the pictures of windows on a screen too small for them: the main
// window full screen after a pick with the picked-numbers window, and the
// options dialog, each drawn where it stands on the screen (the screen's
// available area outlined). The screen is the caller's:
//
//   QT_QPA_PLATFORM=offscreen:configfile=screen.json QT_SCALE_FACTOR=2 \
//       fit_shots <folder> <tag>
//
// writes <folder>/fit_fullscreen_history_<tag>.png and fit_options_<tag>.png.
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "controls/ChevronButton.h"
#include "core/storage/LotteryPrefs.h"
#include "options/options.h"
#include "tools/shots_common.h"

#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <vector>

namespace {
// The screen with the windows drawn at their frames' places.
bool SaveScreen(const QString &file, const std::vector<QWidget *> &windows)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect all = screen->geometry();
    QImage out(all.size(), QImage::Format_RGB32);
    out.fill(QColor(0x30, 0x40, 0x50));
    QPainter painter(&out);
    for (QWidget *w : windows)
        painter.drawImage(w->geometry().topLeft() - all.topLeft(), w->grab().toImage());
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(screen->availableGeometry().adjusted(1, 1, -1, -1));
    painter.end();
    const bool saved = out.save(file, "PNG", 9);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    return saved;
}
} // namespace

int main(int argc, char **argv)
{
    TShotRun run(argc, argv);
    if (!run.Made)
        return 1;
    const QString tag = run.Arg(2, QStringLiteral("after"));
    {
        TLotteryPrefs p;
        p.Load("uk");
        p.AnimationInterval = 1;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        p.Rendered = true;
        p.Mute = true;
        p.Save("uk");
    }
    bool ok = true;
    Tfrm_lotora main;
    Tfrm_options options;
    TfrmPicked picked;
    main.SetWindows(&options, nullptr, &picked);
    main.show();
    main.FormActivate();
    main.ToggleFullScreen();
    ok &= RunUntil([&] { return main.isFullScreen(); });
    main.btn_quickClick();
    ok &= RunUntil([&] { return picked.isVisible() && main.btn_go->text().toStdString() == main.GoCaption; });
    QApplication::processEvents();
    ok &= SaveScreen(run.Dir + QStringLiteral("/fit_fullscreen_history_%1.png").arg(tag), {&main, &picked});
    picked.hide();
    main.ToggleFullScreen();
    ok &= RunUntil([&] { return !main.isFullScreen(); });
    main.hide();
    options.show();
    QApplication::processEvents();
    ok &= SaveScreen(run.Dir + QStringLiteral("/fit_options_%1.png").arg(tag), {&options});
    options.hide();
    return ok ? 0 : 1;
}
