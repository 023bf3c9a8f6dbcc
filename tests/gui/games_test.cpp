// Games of more than one pool: presets from the options dialog, a 5 + 2 pick
// end to end with its groups kept apart, and the kept history in the
// picked-numbers window.
#include "tests/gui/window_fixture.h"
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "controls/ChevronButton.h"
#include "controls/TrackBar.h"
#include "core/lang/language.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/GamePresets.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "display/ballGrid.h"
#include "lang/Localiser.h"
#include "machine/Machine.h"
#include "options/options.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "tests/core/storage_testutil.h"

#include <QApplication>
#include <QMimeData>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Builds on TWindowTest. Setup releases the translator only when the base setup did not fail
// fatally. Teardown destroys the picked-numbers window, then the main window, then releases the
// translator again, all before the base teardown runs.
class GamesTest : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ReleaseTranslator();
    }
    void TearDown() override
    {
        picked_.reset();
        window_.reset();
        ReleaseTranslator();
        TWindowTest::TearDown();
    }

    // Each test keeps its pick history in the fixture's own folder_, so a test starts without rows
    // from another test.
    std::string HistoryPath() const { return folder_ + TPickHistory::DefaultFileName; }

};

// Creates a profile from a game preset in the options dialog, then checks the controls it fills,
// the prefs file, name clashes and saving with OK.
TEST_F(GamesTest, NewFromGameMakesAProfileTheDialogShows)
{
    TDialogCapture boxes;
    Tfrm_options d;
    d.show();
    d.FormActivate();
    // The sequences ticket shows the profile's own numbers (49 by default).
    EXPECT_EQ(d.ticket_sequences->MaxNumbers(), 49);

    // The games menu has one action per preset, in preset order; index 3 is the 5 + 2 game.
    const QList<QAction *> actions = d.mnu_games->actions();
    ASSERT_EQ(actions.size(), int(GamePresets().size()));
    EXPECT_EQ(actions[3]->text(), "5 of 50 + 2 of 12");
    actions[3]->trigger();

    EXPECT_EQ(d.lst_profiles->currentText(), "5 of 50 + 2 of 12");
    // The select track takes the two groups together (5 + 2 = 7), and the upto track takes the
    // larger range, 50.
    EXPECT_EQ(d.track_select->value(), 7);
    EXPECT_EQ(d.track_upto->value(), 50);
    EXPECT_TRUE(d.chk_sequences->isChecked());
    ASSERT_EQ(d.lst_rules->count(), 2);
    EXPECT_EQ(d.lst_rules->item(0)->text(), "5 of 50 - 5 range");
    EXPECT_EQ(d.lst_rules->item(1)->text(), "2 of 12 - 2 range");
    EXPECT_EQ(d.ticket_sequences->MaxNumbers(), 50);
    // Clicking the bonus rule shows its range and count on the page.
    d.lst_rules->setCurrentRow(1);
    // Row 1 is picked and its click handler called, so the page shows the bonus rule: count 2, and
    // 1 and 12 highlighted on the ticket.
    d.lst_rulesClick();
    EXPECT_EQ(d.lst_how_many->currentText(), "2");
    EXPECT_TRUE(d.ticket_sequences->IsHighlighted(1) && d.ticket_sequences->IsHighlighted(12));

    // Saved and current in the file, and a second one gets a new name.
    TLotteryPrefs file(folder_ + "lotoraprefs.ini");
    // The new profile is already saved to lotoraprefs.ini and made current, before OK is pressed.
    EXPECT_EQ(file.GetCurrentProfileName(), "5 of 50 + 2 of 12");
    // The preset's name is taken by the first profile, so the second copy gets " (2)" added.
    d.NewFromGame(3);
    EXPECT_EQ(file.GetCurrentProfileName(), "5 of 50 + 2 of 12 (2)");

    // Twenty of eighty fits the dialog's controls; OK keeps it so.
    d.NewFromGame(7);
    // Preset 7 sets 20 picks out of 80.
    EXPECT_EQ(d.track_select->value(), 20);
    EXPECT_EQ(d.track_upto->value(), 80);
    // OK saves the profile; reloading the current profile from the file shows both values were
    // kept.
    d.btn_okClick();
    file.Load(file.GetCurrentProfileName());
    EXPECT_EQ(file.PickCount, 20);
    EXPECT_EQ(file.MaxNumbers, 80);
    // No message box was raised anywhere in the test.
    EXPECT_TRUE(boxes.Requests.empty());
}

// Runs a whole 5 + 2 pick through the main window and checks the rack, the status, the logged grid
// row, the copied texts and the history file.
TEST_F(GamesTest, FiveAndTwoPickShowsAndLogsTwoGroups)
{
    {
        // The loaded prefs are turned into preset 3. An animation interval of 1 and a selection
        // time of 20 to 30 keep the draw short, and PickSorted sorts each group, before saving
        // under the preset's name.
        TLotteryPrefs p;
        p.Load("x");
        ApplyGamePreset(p, GamePresets()[3]);
        p.AnimationInterval = 1;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        p.PickSorted = true;
        ASSERT_TRUE(p.Save("5 of 50 + 2 of 12"));
    }
    window_ = std::make_unique<Tfrm_lotora>();
    picked_ = std::make_unique<TfrmPicked>();
    picked_->SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
    window_->SetWindows(nullptr, nullptr, picked_.get());
    window_->show();
    window_->FormActivate();
    // The rack has 7 slots, split into groups of 5 and 2.
    EXPECT_EQ(window_->ball_rack->NSlots(), 7);
    EXPECT_EQ(window_->ball_rack->GroupSizes(), (std::vector<int>{5, 2}));

    window_->btn_goClick();
    // The pick is over once one row is logged and the go button shows GoCaption again.
    ASSERT_TRUE(RunUntil([&] { return window_->PickedRows == 1 && window_->btn_go->text().toStdString() == window_->GoCaption; }));

    // The rack: five different main numbers, then two different bonus
    // numbers, each group sorted in its own slots.
    std::vector<int> rack;
    // Rack slots are numbered from 1.
    for (int s = 1; s <= 7; ++s)
        rack.push_back(window_->ball_rack->GetSlotNumber(s));
    const std::vector<int> main(rack.begin(), rack.begin() + 5), bonus(rack.begin() + 5, rack.end());
    EXPECT_TRUE(std::is_sorted(main.begin(), main.end()));
    EXPECT_TRUE(std::is_sorted(bonus.begin(), bonus.end()));
    EXPECT_EQ(std::set<int>(main.begin(), main.end()).size(), 5u);
    EXPECT_EQ(std::set<int>(bonus.begin(), bonus.end()).size(), 2u);
    for (int n : main)
        EXPECT_TRUE(n >= 1 && n <= 50) << n;
    for (int n : bonus)
        EXPECT_TRUE(n >= 1 && n <= 12) << n;

    std::string text;
    // Builds the expected text with " + " before the sixth number. For example, rack
    // 3,17,22,38,45,4,11 gives "3, 17, 22, 38, 45 + 4, 11".
    for (int i = 0; i < 7; ++i)
        text += (i == 0 ? "" : i == 5 ? " + " : ", ") + std::to_string(rack[std::size_t(i)]);
    // The status announced the bonus balls as such.
    const auto &h = window_->StatusHistory;
    // rfind with position 0 only tests for the prefix, so one bonus status message is enough.
    EXPECT_NE(std::find_if(h.begin(), h.end(),
                           [](const std::string &s) { return s.rfind("Picked bonus ball number ", 0) == 0; }),
              h.end());

    // The logged row: five balls, the "+" cell, two balls.
    TballGrid *grid = picked_->ballGrid1;
    // The row has 8 columns: five main numbers, the "+" cell and two bonus numbers.
    ASSERT_EQ(grid->ColCount(), 8);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->Cells(c, 0).toInt(), main[std::size_t(c)]);
    EXPECT_EQ(grid->Cells(5, 0), "+");
    EXPECT_EQ(grid->Cells(6, 0).toInt(), bonus[0]);
    EXPECT_EQ(grid->Cells(7, 0).toInt(), bonus[1]);

    // The copied texts: the rack's and the window's.
    window_->RackClick();
    EXPECT_EQ(ClipboardText(), text);
    EXPECT_EQ(window_->StatusText(), "numbers (" + text + ") copied to paste buffer");
    // The grid's text has no spaces except around the plus: "3, 17, 22, 38, 45 + 4, 11" becomes
    // "3,17,22,38,45 + 4,11".
    std::string gridLine = text;
    gridLine.erase(std::remove(gridLine.begin(), gridLine.end(), ' '), gridLine.end());
    const std::size_t plus = gridLine.find('+');
    gridLine.replace(plus, 1, " + ");
    EXPECT_EQ(picked_->PickedText().toStdString(), "Picked Numbers:\r\n\r\n" + gridLine + "\r\n");

    // The history: the row with its profile, in pick order and sorted.
    TPickHistory history(HistoryPath());
    // A fresh history object reads the file back, so the check covers what was written to disk.
    history.Load();
    ASSERT_EQ(history.Rows().size(), 1u);
    EXPECT_EQ(history.Rows()[0].Profile, "5 of 50 + 2 of 12");
    EXPECT_EQ(history.Rows()[0].GroupSizes, (std::vector<int>{5, 2}));
    // Numbers are stored in pick order. Sorting them within groups 5 and 2 must give back the
    // rack's text.
    EXPECT_EQ(PickText(SortedInGroups(history.Rows()[0].Numbers, {5, 2}), {5, 2}), text);
    std::string columns;
    for (const int n : history.Rows()[0].Numbers)
        columns += "," + std::to_string(n);
    // The Replay column holds the pick's record.
    EXPECT_EQ(history.Rows()[0].Replay.rfind("lotora-pick/", 0), 0u) << history.Rows()[0].Replay;
    // The raw CSV line holds the profile, the groups as "5+2", the replay record, then each number
    // after a comma, ending in CRLF.
    EXPECT_NE(ReadFileBytes(HistoryPath()).find(",5 of 50 + 2 of 12,5+2," + history.Rows()[0].Replay + columns +
                                                "\r\n"),
              std::string::npos);
}

TEST_F(GamesTest, PickedWindowShowsEarlierRunsAndClearsOnlyWhenAsked)
{
    {
        // The first window goes out of scope before the second one opens, as in a restart. Its
        // second pick is a single group of six.
        TfrmPicked first;
        first.SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
        first.AddPick({3, 17, 22, 38, 45, 4, 11}, {5, 2}, "games", 7);
        first.AddPick({1, 2, 3, 4, 5, 6}, {6}, "uk", 6);
    }
    // A restart: the earlier rows come back; a new pick goes below them.
    TfrmPicked picked;
    picked.SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
    ASSERT_EQ(picked.ShownRows(), 2);
    EXPECT_EQ(picked.ballGrid1->Cells(5, 0), "+");
    EXPECT_EQ(picked.ballGrid1->Cells(0, 1), "1");
    // The six-number row is padded with two empty cells for the bonus columns, giving
    // "1,2,3,4,5,6,,".
    EXPECT_EQ(picked.PickedText(),
              "Picked Numbers:\r\n\r\n3,17,22,38,45 + 4,11\r\n1,2,3,4,5,6,,\r\n");

    // Copy: the whole history as CSV, for a spreadsheet as for plain text.
    {
        // Copy puts the same CSV under text/csv and as plain text, and raises exactly one message
        // box.
        TDialogCapture boxes;
        picked.btn_copy->click();
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        const std::string csv = picked.History()->CsvText();
        // The uk row has groups "6", an empty replay, then its numbers.
        EXPECT_NE(csv.find(",uk,6,,1,2,3,4,5,6"), std::string::npos) << csv;
        EXPECT_EQ(mime->data("text/csv").toStdString(), csv);
        EXPECT_EQ(mime->text().toStdString(), csv);
        ASSERT_EQ(boxes.Requests.size(), 1u);
    }
    // Save as CSV...: the whole history; cancelling the dialog writes nothing.
    const std::string saved = folder_ + "saved.csv";
    // An empty path from ChooseSavePath counts as a cancel, so no file is written.
    picked.ChooseSavePath = [] { return std::string(); };
    picked.btn_save_csv->click();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(saved)));
    picked.ChooseSavePath = [&] { return saved; };
    picked.btn_save_csv->click();
    EXPECT_EQ(ReadFileBytes(saved), picked.History()->CsvText());
    // The widest row sets the header's columns: n1 to n6, then b1 and b2 for the bonus group.
    EXPECT_EQ(ReadFileBytes(saved).rfind("Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,n6,b1,b2\r\n", 0), 0u);

    // Clear asks first: "No" keeps everything, "Yes" empties both.
    const std::string before = ReadFileBytes(HistoryPath());
    {
        TDialogCapture boxes;
        // Answering "No" must leave both the grid and the file byte for byte as they were.
        boxes.Answer = false;
        picked.btn_clear->click();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Text, "Clear the history of picked numbers?");
    }
    EXPECT_EQ(picked.ShownRows(), 2);
    EXPECT_EQ(ReadFileBytes(HistoryPath()), before);
    {
        TDialogCapture boxes;
        boxes.Answer = true;
        picked.btn_clear->click();
    }
    EXPECT_EQ(picked.ShownRows(), 0);
    // With no rows shown, the grid still keeps one row.
    EXPECT_EQ(picked.ballGrid1->RowCount(), 1);
    // An empty history writes only the fixed header, with no number columns.
    EXPECT_EQ(ReadFileBytes(HistoryPath()), "Date,Time,Profile,Groups,Replay\r\n");
}

TEST_F(GamesTest, DamagedHistoryIsReportedAndSetAside)
{
    // The history file has an older header and a quote left open, so it cannot be read.
    const std::string damaged = "Date,Time,Profile,Numbers,Sorted\r\n2026-01-01,10:00:00,uk,\"1, 2\r\n";
    WriteFileBytes(HistoryPath(), damaged);
    TDialogCapture boxes;
    TfrmPicked picked;
    picked.SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
    // Loading reports the damage once, as an error box.
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Error);
    // KeptAs is the copy of the damaged file. The message names it, and its bytes match the
    // damaged file exactly.
    const std::string kept = picked.History()->Problem.KeptAs;
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(boxes.Requests[0].Text.find(kept), std::string::npos);
    EXPECT_EQ(ReadFileBytes(kept), damaged);
    EXPECT_EQ(picked.ShownRows(), 0);
    // A new pick goes to a fresh history. It leaves the kept copy untouched and raises no second
    // box.
    picked.AddPick({7}, {1}, "uk", 1);
    EXPECT_EQ(ReadFileBytes(kept), damaged);
    EXPECT_EQ(boxes.Requests.size(), 1u) << "said once";
}

} // namespace
