// The history window: opened on demand (the History button, Ctrl+H) and at
// start when picks are kept; rows deleted only after a question whose
// default is No; the draw dialog; hits shown against an entered draw; the
// statistics chart counting what the history holds.
#include "app/HistoryViews.h"
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "controls/ChevronButton.h"
#include "core/storage/DrawHistory.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"
#include "platform/Dialogs.h"
#include "tests/core/storage_testutil.h"
#include "tests/gui/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The two pools these tests use: six numbers from 1..49, then one from 1..10. The order matches
// the group sizes {6, 1} that Keep writes into each row.
std::vector<TPickPool> SixAndOne()
{
    TPickPool main, bonus;
    main.Count = 6;
    for (int n = 1; n <= 49; ++n)
        main.Numbers.push_back(n);
    bonus.Count = 1;
    for (int n = 1; n <= 10; ++n)
        bonus.Numbers.push_back(n);
    return {main, bonus};
}

// Fixture whose history and draw files sit in the test's own folder_, so every file the windows
// read or write belongs to the test.
class HistoryWindowTest : public TWindowTest {
protected:
    std::string HistoryPath() const { return folder_ + TPickHistory::DefaultFileName; }
    std::string DrawsPath() const { return folder_ + TDrawHistory::DefaultFileName; }

    // Appends each pick as a row of the given profile with group sizes {6, 1}, so a seven-number
    // pick is six main numbers and then the bonus. Successive calls add up: two calls in the draw
    // test give three rows. A failed append is a fatal failure, but it only leaves this helper.
    void Keep(const std::vector<std::vector<int>> &picks, const std::string &profile = "p")
    {
        TPickHistory history(HistoryPath());
        history.Load();
        for (const std::vector<int> &numbers : picks)
            ASSERT_TRUE(history.Append(MakeHistoryRow(profile, numbers, {6, 1})));
    }

    // A picked-numbers window over the kept history, the profile "p" with
    // six of 49 and one of 10.
    void OpenPicked()
    {
        picked_ = std::make_unique<TfrmPicked>();
        // The profile and pools are supplied as callbacks, so the window runs without a main
        // window. Here the profile is fixed at "p" and the pools at SixAndOne.
        picked_->CurrentProfile = [] { return std::string("p"); };
        picked_->CurrentPools = [] { return SixAndOne(); };
        picked_->SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
    }

    // Builds a picked window only when OpenPicked has not already made one. It then waits until
    // the main window is active, because the key clicks in the tests are sent to it.
    void OpenMain()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        if (!picked_) {
            picked_ = std::make_unique<TfrmPicked>();
            picked_->SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
        }
        window_->SetWindows(nullptr, nullptr, picked_.get());
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
};

TEST_F(HistoryWindowTest, OpensOnDemandAndAtStartWithHistory)
{
    // No history: the window waits to be asked for.
    OpenMain();
    // With no history file the window stays hidden; the History button, Ctrl+H and Alt+H each have
    // to open it.
    EXPECT_FALSE(picked_->isVisible());
    window_->btn_history->click();
    EXPECT_TRUE(picked_->isVisible());
    picked_->close();
    EXPECT_FALSE(picked_->isVisible());
    // Closing the picked window moves focus, so the main window is activated again before each key
    // click is sent to it.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(picked_->isVisible()) << "Ctrl+H";
    picked_->close();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(picked_->isVisible()) << "Alt+H";
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(window_->btn_history);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), "History");

    // With kept picks: shown from the start, its table holding them.
    window_.reset();
    // Both windows are dropped so that the next OpenMain builds fresh ones, which find the kept
    // pick when they start.
    picked_.reset();
    Keep({{1, 2, 3, 4, 5, 6, 7}});
    OpenMain();
    EXPECT_TRUE(picked_->isVisible());
    EXPECT_EQ(picked_->tbl_history->rowCount(), 1);
}

TEST_F(HistoryWindowTest, DeleteAndClearAskWithNoAsDefault)
{
    Keep({{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 8}, {21, 22, 23, 24, 25, 26, 9}});
    OpenPicked();
    THistoryTable *table = picked_->tbl_history;
    ASSERT_EQ(table->rowCount(), 3);
    // A row shows its six main numbers, then " + " and the bonus, split by the row's group sizes
    // {6, 1}.
    EXPECT_EQ(table->item(1, THistoryTable::ColNumbers)->text(), "11, 12, 13, 14, 15, 16 + 8");
    EXPECT_EQ(table->item(1, THistoryTable::ColProfile)->text(), "p");
    // The file's bytes are kept so the test can check that answering No leaves it unchanged.
    const std::string before = ReadFileBytes(HistoryPath());

    table->selectRow(1);
    {
        // The capture answers every box with false, which is No here, so the delete must change
        // neither the table nor the file.
        TDialogCapture boxes(false); // the default answer
        picked_->btn_delete->click();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Question);
        EXPECT_TRUE(boxes.Requests[0].DefaultNo);
    }
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(ReadFileBytes(HistoryPath()), before);

    // Yes, from the Delete key on the table.
    picked_->show();
    // The Delete key goes to the table, so the window is made active, its tab is shown and the
    // table is focused first.
    picked_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picked_.get()));
    picked_->tabs->setCurrentWidget(table);
    table->selectRow(1);
    table->setFocus();
    {
        TDialogCapture boxes(true);
        QTest::keyClick(table, Qt::Key_Delete);
        ASSERT_EQ(boxes.Requests.size(), 1u);
    }
    // Yes removes the selected middle row. Rows one and three remain, so index 1 now holds the
    // third pick, and rereading the file gives the same two rows.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, THistoryTable::ColNumbers)->text(), "21, 22, 23, 24, 25, 26 + 9");
    EXPECT_EQ(picked_->ShownRows(), 2);
    TPickHistory reread(HistoryPath());
    reread.Load();
    ASSERT_EQ(reread.Rows().size(), 2u);
    EXPECT_EQ(reread.Rows()[1].Numbers.front(), 21);

    // Clear: No keeps everything.
    {
        TDialogCapture boxes(false);
        picked_->btn_clear->click();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_TRUE(boxes.Requests[0].DefaultNo);
    }
    EXPECT_EQ(table->rowCount(), 2);
}

TEST_F(HistoryWindowTest, DrawDialogEnablesOkOnlyForADrawThatReads)
{
    struct Case {
        const char *text;
        bool ok;
        const char *inMessage; // part of the message shown
    };
    // Each case gives the typed text, whether OK is enabled, and a part the message must hold; an
    // empty part matches any message. The failing cases have 53 outside 1..49, 45 twice, only four
    // main numbers, and 11 outside 1..10. Commas without "+" also read, since the seven numbers
    // are split as six and one.
    const Case cases[] = {
        {"3 17 22 38 45 49 + 4", true, ""},
        {"3, 17, 22, 38, 45, 49, 4", true, ""},
        {"3 17 22 38 45 53 + 4", false, "53"},
        {"3 17 22 38 45 45 + 4", false, "45"},
        {"3 17 22 38 + 4", false, ""},
        {"3 17 22 38 45 49 + 11", false, "11"},
    };
    TDrawDialog dialog(SixAndOne());
    EXPECT_FALSE(dialog.btn_ok->isEnabled());
    EXPECT_TRUE(dialog.lbl_message->text().isEmpty()) << "nothing typed is no error";
    for (const Case &c : cases) {
        dialog.edit_numbers->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.btn_ok->isEnabled(), c.ok) << c.text;
        EXPECT_EQ(dialog.lbl_message->text().isEmpty(), c.ok) << c.text;
        EXPECT_TRUE(dialog.lbl_message->text().contains(QString::fromUtf8(c.inMessage))) << c.text;
        EXPECT_FALSE(dialog.lbl_message->text().contains('#')) << "translated: " << c.text;
    }
    dialog.edit_numbers->setText("3 17 22 38 45 49 + 4");
    // The entry's date comes out as yyyy-MM-dd, and its group sizes follow the pools given to the
    // dialog.
    dialog.edit_date->setDate(QDate(2026, 12, 5));
    ASSERT_TRUE(dialog.Entry().Ok);
    EXPECT_EQ(dialog.Entry().Draw.Date, "2026-12-05");
    EXPECT_EQ(dialog.Entry().Draw.GroupSizes, (std::vector<int>{6, 1}));
}

TEST_F(HistoryWindowTest, EnteredDrawShowsHitsOnTheRowsOfItsProfile)
{
    // Two rows of "p" and one of "other". The entered draw matches the "other" row exactly, yet
    // only rows of the draw's own profile receive hits.
    Keep({{3, 17, 30, 31, 32, 33, 4}, {1, 2, 5, 6, 7, 8, 9}});
    Keep({{3, 17, 22, 38, 45, 49, 4}}, "other");
    OpenPicked();
    // Entered through the dialog, dated today (the rows' own day).
    QTimer::singleShot(0, [] {
        // Runs inside the modal loop that the click below starts, so it can fill in and accept the
        // dialog while the click is still blocked.
        auto *dialog = qobject_cast<TDrawDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->edit_numbers->setText("3 17 22 38 45 49 + 4");
        dialog->btn_ok->click();
    });
    picked_->btn_enter_draw->click();

    ASSERT_EQ(picked_->Draws()->Draws().size(), 1u);
    EXPECT_EQ(picked_->Draws()->Draws()[0].Profile, "p");
    // The stored line holds the profile, the group sizes as "6+1", and the numbers with the main
    // ones first and the bonus last.
    EXPECT_NE(ReadFileBytes(DrawsPath()).find(",p,6+1,3,17,22,38,45,49,4"), std::string::npos);
    ASSERT_EQ(picked_->lst_draws->count(), 1);
    EXPECT_TRUE(picked_->lst_draws->item(0)->text().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));

    THistoryTable *table = picked_->tbl_history;
    ASSERT_EQ(table->rowCount(), 3);
    // Worked example: the row 3, 17, 30, 31, 32, 33 + 4 checked against 3 17 22 38 45 49 + 4 hits
    // 3 and 17, plus the bonus 4, giving "2 + 1". The row 1, 2, 5, 6, 7, 8 + 9 hits nothing.
    EXPECT_EQ(table->item(0, THistoryTable::ColHits)->text(), "2 + 1");
    EXPECT_EQ(table->item(1, THistoryTable::ColHits)->text(), "0 + 0");
    EXPECT_EQ(table->item(2, THistoryTable::ColHits)->text(), "") << "another profile's row";
    const QString html = table->item(0, THistoryTable::ColNumbers)->data(THistoryTable::HitsHtmlRole).toString();
    // The three hits, 3, 17 and the bonus 4, are each bolded in the numbers cell's HTML, while the
    // miss 30 is not.
    EXPECT_EQ(html.count("<b"), 3);
    EXPECT_TRUE(html.contains(">17</b>"));
    EXPECT_FALSE(html.contains(">30</b>"));

    // Removing the draw asks, default No; Yes takes the hits away.
    picked_->lst_draws->setCurrentRow(0);
    {
        TDialogCapture boxes(false);
        picked_->btn_remove_draw->click();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_TRUE(boxes.Requests[0].DefaultNo);
    }
    EXPECT_EQ(picked_->lst_draws->count(), 1);
    {
        TDialogCapture boxes(true);
        picked_->btn_remove_draw->click();
    }
    EXPECT_EQ(picked_->lst_draws->count(), 0);
    EXPECT_EQ(table->item(0, THistoryTable::ColHits)->text(), "");
}

TEST_F(HistoryWindowTest, ChartsCountWhatTheHistoryHolds)
{
    // Three "p" picks are counted. The "other" pick is kept only to show that it stays out of the
    // counts.
    const std::vector<std::vector<int>> picks = {
        {1, 2, 3, 4, 5, 6, 1}, {1, 7, 8, 9, 10, 11, 2}, {49, 1, 2, 20, 30, 40, 2}};
    Keep(picks);
    Keep({{1, 2, 3, 4, 5, 6, 3}}, "other");
    OpenPicked();
    // The last tab is the one holding the charts, one chart per pool.
    picked_->tabs->setCurrentIndex(picked_->tabs->count() - 1);
    ASSERT_EQ(picked_->Charts.size(), 2u);

    // Counted here by hand, per group.
    std::map<int, int> mainCounts, bonusCounts;
    // Counted independently of the window: the first six numbers of each pick are main numbers and
    // the seventh is the bonus.
    for (const std::vector<int> &pick : picks) {
        for (std::size_t i = 0; i < 6; ++i)
            ++mainCounts[pick[i]];
        ++bonusCounts[pick[6]];
    }
    const TCountChart *mainChart = picked_->Charts[0];
    const TCountChart *bonusChart = picked_->Charts[1];
    ASSERT_EQ(mainChart->Pool().Pool.Numbers.size(), 49u);
    ASSERT_EQ(bonusChart->Pool().Pool.Numbers.size(), 10u);
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(mainChart->Pool().CountOf(n), mainCounts[n]) << n;
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(bonusChart->Pool().CountOf(n), bonusCounts[n]) << n;
    EXPECT_EQ(mainChart->Pool().Rows, 3);

    // The counts in text for a screen reader.
    EXPECT_FALSE(mainChart->accessibleName().isEmpty());
    // Worked counts: 1 is in all three main groups, giving 3; 2 is in the first and third, giving
    // 2; 3 and 4 appear once each. For the bonus, 1 appears once and 2 twice, while 3 appears only
    // in the "other" row and so counts 0.
    EXPECT_TRUE(mainChart->accessibleDescription().startsWith("1: 3, 2: 2, 3: 1, 4: 1"));
    EXPECT_TRUE(bonusChart->accessibleDescription().startsWith("1: 1, 2: 2, 3: 0"));
    EXPECT_FALSE(picked_->lbl_evenness->text().isEmpty());
    // 12 is the lowest main number that no kept "p" pick holds.
    EXPECT_TRUE(picked_->lbl_unseen->text().contains("12")) << picked_->lbl_unseen->text().toStdString();
}

} // namespace
