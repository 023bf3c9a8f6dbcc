// Takes the pictures of the history window for the README: the table of kept
// picks with their hits against an entered draw, and the statistics tab, in
// English and German.
//
//   history_shots <folder>      (run from the build folder, offscreen is fine)
//
// The program runs on copies of the shipped data files in a private folder;
// the history is made up here (forty picks of "5 of 50 + 2 of 12" from a
// fixed seed) and one draw is entered for today.
#include "app/HistoryViews.h"
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "core/lang/language.h"
#include "core/storage/DrawHistory.h"
#include "core/storage/GamePresets.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"
#include "display/RenderedBalls.h"
#include "tools/shots_common.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Sets the language of the private folder's Lang.ini.
bool UseLanguage(const std::string &folder, const char *language)
{
    QFile file(QString::fromStdString(folder + "Lang.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const qsizetype at = text.indexOf("language=");
    if (at < 0)
        return false;
    const qsizetype end = text.indexOf('\r', at);
    text.replace(at, end - at, QByteArray("language=") + language);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    ReleaseTranslator();
    return true;
}

// numbers distinct numbers from 1 to high.
std::vector<int> Draw(std::mt19937 &random, int numbers, int high)
{
    std::vector<int> all(static_cast<std::size_t>(high));
    for (int i = 0; i < high; ++i)
        all[std::size_t(i)] = i + 1;
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::size_t(numbers));
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    TShotRun run(argc, argv);
    if (!run.Made)
        return 1;
    const std::string &folder = run.Folder->Path;
    const std::string profile = GamePresets()[3].Name();
    {
        TLotteryPrefs p;
        p.Load("uk");
        ApplyGamePreset(p, GamePresets()[3]);
        p.Rendered = true;
        p.Mute = true;
        p.Save(profile);
    }
    {
        TPickHistory history(folder + TPickHistory::DefaultFileName);
        history.Load();
        std::mt19937 random(20261217);
        for (int i = 0; i < 40; ++i) {
            std::vector<int> numbers = Draw(random, 5, 50);
            const std::vector<int> bonus = Draw(random, 2, 12);
            numbers.insert(numbers.end(), bonus.begin(), bonus.end());
            history.Append(MakeHistoryRow(profile, numbers, {5, 2}));
        }
        TDrawHistory draws(folder + TDrawHistory::DefaultFileName);
        draws.Load();
        const std::deque<THistoryRow> &rows = history.Rows();
        // The draw: three main numbers and one bonus of the last pick, the
        // rest numbers it does not hold.
        const THistoryRow &last = history.Rows().back();
        const auto holds = [&](int from, int to, int n) {
            return std::find(last.Numbers.begin() + from, last.Numbers.begin() + to, n) != last.Numbers.begin() + to;
        };
        TDraw draw{QDate::currentDate().toString("yyyy-MM-dd").toStdString(), profile,
                   {last.Numbers[0], last.Numbers[1], last.Numbers[2]}, {5, 2}};
        for (int n = 50; draw.Numbers.size() < 5; --n)
            if (!holds(0, 5, n))
                draw.Numbers.push_back(n);
        draw.Numbers.push_back(last.Numbers[5]);
        for (int n = 12; draw.Numbers.size() < 7; --n)
            if (!holds(5, 7, n))
                draw.Numbers.push_back(n);
        draws.Add(draw);
    }

    bool ok = true;
    const struct {
        const char *Language, *Code;
    } languages[] = {{"DEFAULT", "en"}, {"Deutsch", "de"}};
    for (const auto &lang : languages) {
        if (!UseLanguage(folder, lang.Language)) {
            std::fprintf(stderr, "cannot set the language in %sLang.ini\n", folder.c_str());
            return 1;
        }
        Tfrm_lotora main;
        TfrmPicked picked;
        picked.SetHistory(std::make_unique<TPickHistory>(folder + TPickHistory::DefaultFileName));
        main.FormActivate();
        main.SetWindows(nullptr, nullptr, &picked); // shows the history at start
        picked.resize(720, 380);
        picked.tabs->setCurrentWidget(picked.tbl_history);
        picked.tbl_history->scrollToBottom();
        QApplication::processEvents();
        const struct {
            QWidget *Page;
            const char *Name;
        } pages[] = {{picked.tbl_history, "history_hits"}, {picked.tabs->widget(picked.tabs->count() - 1), "history_statistics"}};
        for (const auto &page : pages) {
            picked.tabs->setCurrentWidget(page.Page);
            QApplication::processEvents();
            const QImage image = picked.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString file = run.Dir + QStringLiteral("/%1_%2.png").arg(page.Name, lang.Code);
            const bool saved = image.save(file, "PNG", 9);
            std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
            ok &= saved;
        }
    }
    ReleaseTranslator();
    return ok ? 0 : 1;
}
