// Logged picks replayed in the main window, verified and printed: the real
// windows, machine and history file in a private program folder.
#include "tests/gui/window_fixture.h"
#include "app/AnimationClock.h"
#include "app/HistoryViews.h"
#include "app/PickReplay.h"
#include "app/TicketPrinter.h"
#include "app/VerifyDialog.h"
#include "controls/ChevronButton.h"
#include "display/Ballrack.h"
#include "display/ballGrid.h"
#include "core/pick/PickRecord.h"
#include "core/storage/PickHistory.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <fstream>
#include <sstream>

namespace {

class ReplayTest : public TWindowTest {
protected:
    // The picked window (through Open) and ReadBack both use this path, so whatever the window
    // logs is what the tests read back.
    std::string HistoryPath() const { return folder_ + "lotorahistory.csv"; }

    // Each call builds a fresh main window and picked window. Tests that call it in a loop reset
    // both and remove the history file first, so every case starts from an empty history.
    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        picked_ = std::make_unique<TfrmPicked>();
        picked_->SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
        // Only the picked window is wired in; no options dialog or about box is given.
        window_->SetWindows(nullptr, nullptr, picked_.get());
        window_->show();
        window_->FormActivate();
    }

    bool Idle() const { return window_->btn_go->text().toStdString() == window_->GoCaption; }

    // One watched pick (or a quick one), to its logged row.
    void Pick(bool quick)
    {
        // The wait counts rows past this value instead of a fixed total, because one pick logs a
        // row per ticket. With Tickets = 2 it adds two rows. Waiting for Idle as well keeps the
        // file from being read before the machine has finished.
        const int before = window_->PickedRows;
        if (quick)
            window_->btn_quickClick();
        else
            window_->btn_goClick();
        ASSERT_TRUE(RunUntil([&] { return window_->PickedRows > before && Idle(); }));
    }

    std::vector<int> RackNumbers() const
    {
        std::vector<int> v;
        // Rack slots run from 1 to NSlots inclusive, so the vector holds the rack's numbers in
        // slot order.
        for (int s = 1; s <= window_->ball_rack->NSlots(); ++s)
            v.push_back(window_->ball_rack->GetSlotNumber(s));
        return v;
    }

    static std::string FileText(const std::string &path)
    {
        // Binary mode keeps the bytes exact, so two reads compare equal only if nothing was
        // written in between. A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The history file as it reads back.
    std::deque<THistoryRow> ReadBack() const
    {
        // A separate TPickHistory loads from disk rather than using the window's copy in memory.
        // The tests see only what was actually written.
        TPickHistory h(HistoryPath());
        h.Load();
        return h.Rows();
    }
};

TEST_F(ReplayTest, EveryLoggedPickKeepsARecordThatGivesItsNumbers)
{
    // The same checks run for a watched pick and a quick pick. Each pass logs two rows, one per
    // ticket.
    for (const bool quick : {false, true}) {
        WriteProfile([](TLotteryPrefs &p) { p.Tickets = 2; });
        Open();
        Pick(quick);
        const std::deque<THistoryRow> rows = ReadBack();
        ASSERT_EQ(rows.size(), 2u) << quick;
        std::set<std::uint64_t> seeds;
        for (const THistoryRow &row : rows) {
            TPickRecord record;
            std::string error;
            ASSERT_TRUE(TPickRecord::FromText(row.Replay, record, error)) << error << " " << row.Replay;
            seeds.insert(record.Seed);
            // ReplayPick runs the parsed record without any window, and must give back exactly the
            // numbers the row logged.
            const TReplayResult again = ReplayPick(record);
            ASSERT_TRUE(again.Ok) << again.Error;
            EXPECT_EQ(again.Numbers, row.Numbers) << (quick ? "quick" : "watched");
        }
        // The two tickets of one pick must carry different seeds. If they shared a seed, the set
        // would hold one entry.
        EXPECT_EQ(seeds.size(), 2u) << "each pick has a seed of its own";
        picked_.reset();
        window_.reset();
        QFile::remove(QString::fromStdString(HistoryPath()));
    }
}

TEST_F(ReplayTest, ReplayAtAnyPaceEndsWithTheRowsNumbersAndLogsNothing)
{
    struct Case {
        const char *name;
        int pace;
        bool quickPick;
        bool sorted;
    };
    const Case cases[] = {
        {"pace 1", 1, false, false},
        {"pace 8", 8, false, false},
        {"after a quick pick, sorted", 1, true, true},
    };
    for (const Case &c : cases) {
        WriteProfile([&](TLotteryPrefs &p) {
            p.Pace = c.pace;
            p.PickSorted = c.sorted;
            p.RemovePicked = true;
            p.Tickets = 2;
        });
        Open();
        const int inPlay = window_->Prefs->AvailableCount();
        Pick(c.quickPick);
        const THistoryRow row = ReadBack().back();
        const std::string fileBefore = FileText(HistoryPath());
        const int rowsBefore = window_->PickedRows;
        // Another pick in between: the replay does not depend on what the
        // machine did last.
        Pick(true);
        const std::string fileBetween = FileText(HistoryPath());
        ASSERT_NE(fileBetween, fileBefore);

        std::string reason;
        // The replayed row is the first pick's, which by now is no longer the latest row.
        ASSERT_TRUE(window_->ReplayPick(row, reason)) << c.name << ": " << reason;
        EXPECT_TRUE(window_->Replaying());
        EXPECT_TRUE(window_->windowTitle().endsWith("Replay")) << window_->windowTitle().toStdString();
        // rfind(prefix, 0) == 0 is used as a starts-with test here and below.
        EXPECT_EQ(window_->StatusText().rfind("Replay: ", 0), 0u) << window_->StatusText();
        // A second request made while the first replay still runs must be refused.
        EXPECT_FALSE(window_->ReplayPick(row, reason)) << "one replay at a time";
        ASSERT_TRUE(RunUntil([&] { return !window_->Replaying() && Idle(); })) << c.name;
        // This gives the event loop a few more milliseconds after the wait condition holds, before
        // the rack is read.
        QTest::qWait(5);

        EXPECT_EQ(RackNumbers(), row.Numbers) << c.name;
        EXPECT_EQ(window_->LastReplayVerdict.rfind("Replay over: the same numbers as logged", 0), 0u)
            << window_->LastReplayVerdict;
        EXPECT_EQ(window_->StatusText(), window_->LastReplayVerdict);
        EXPECT_EQ(window_->windowTitle(), "Number Lotora");
        // Nothing logged, no ball taken out of play, the profile the user's.
        EXPECT_EQ(window_->PickedRows, rowsBefore + 2);
        EXPECT_EQ(FileText(HistoryPath()), fileBetween);
        EXPECT_EQ(window_->Prefs->Tickets, 2);
        EXPECT_TRUE(window_->Prefs->RemovePicked);
        EXPECT_EQ(window_->Prefs->AvailableCount(), inPlay);

        // The user's next pick is an ordinary one, logged.
        Pick(false);
        EXPECT_EQ(window_->PickedRows, rowsBefore + 4);
        picked_.reset();
        window_.reset();
        QFile::remove(QString::fromStdString(HistoryPath()));
    }
}

TEST_F(ReplayTest, AClickOnTheRackThatPickedAtOnceIsReplayed)
{
    // Long waits between balls: the click picks well before the machine would.
    WriteProfile([](TLotteryPrefs &p) {
        p.MinSelectionTime = 200;
        p.MaxSelectionTime = 250;
    });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return window_->Session->SelectStarted(); }));
    // Waiting for the first ball puts the click in the middle of the pick rather than before it
    // starts.
    ASSERT_TRUE(RunUntil([&] { return window_->Session->Rack().Numbers().size() == 1; }));
    window_->RackClick();
    ASSERT_TRUE(RunUntil([&] { return window_->PickedRows == 1 && Idle(); }));
    const THistoryRow row = ReadBack().back();
    TPickRecord record;
    std::string error;
    ASSERT_TRUE(TPickRecord::FromText(row.Replay, record, error)) << error;
    ASSERT_EQ(record.Interventions.size(), 1u) << row.Replay;
    EXPECT_EQ(record.Interventions[0].Kind, TPickIntervention::SelectNow);
    // Without the click the pick gives other numbers or other timings: the
    // click is part of what the record replays.
    TPickRecord unclicked = record;
    // This is the same record without its click. If its replay frames differ, the click is part of
    // the record and not a detail the replay ignores.
    unclicked.Interventions.clear();
    EXPECT_NE(ReplayPick(unclicked).Frames, ReplayPick(record).Frames);

    std::string reason;
    ASSERT_TRUE(window_->ReplayPick(row, reason)) << reason;
    ASSERT_TRUE(RunUntil([&] { return !window_->Replaying() && Idle(); }));
    EXPECT_EQ(RackNumbers(), row.Numbers);
    EXPECT_EQ(window_->LastReplayVerdict.rfind("Replay over: the same numbers as logged", 0), 0u)
        << window_->LastReplayVerdict;
    // The replay added no row; the only row is the clicked pick.
    EXPECT_EQ(window_->PickedRows, 1);
}

TEST_F(ReplayTest, StopEndsAReplayAndQuitSavesTheUsersProfile)
{
    WriteProfile([](TLotteryPrefs &p) { p.Tickets = 3; });
    Open();
    Pick(true);
    const THistoryRow row = ReadBack().back();
    const std::string fileBefore = FileText(HistoryPath());
    std::string reason;
    ASSERT_TRUE(window_->ReplayPick(row, reason)) << reason;
    // While a replay runs, the go button acts as Stop. The replay ends at once, with no event loop
    // run needed.
    window_->btn_goClick(); // Stop
    EXPECT_FALSE(window_->Replaying());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(window_->LastReplayVerdict, "The replay was stopped.");
    EXPECT_EQ(FileText(HistoryPath()), fileBefore);

    ASSERT_TRUE(window_->ReplayPick(row, reason)) << reason;
    // Quitting during a replay must save the profile that was in use before the replay. Reloading
    // "uk" from disk shows this: Tickets = 3 there.
    window_->btn_quitClick();
    EXPECT_FALSE(window_->Replaying());
    TLotteryPrefs saved;
    saved.Load("uk");
    EXPECT_EQ(saved.Tickets, 3) << "the replay's own profile was saved";
    EXPECT_EQ(FileText(HistoryPath()), fileBefore);
}

TEST_F(ReplayTest, RowsThatCannotBeReplayedSayWhy)
{
    WriteProfile();
    Open();
    Pick(true);
    const THistoryRow good = ReadBack().back();
    std::string otherVersion = good.Replay;
    const std::size_t at = otherVersion.find(" ver=");
    ASSERT_NE(at, std::string::npos);
    // This replaces the " ver=" token, up to the next space, with version 0.0.1; the rest of the
    // record is kept.
    otherVersion.replace(at, otherVersion.find(' ', at + 1) - at, " ver=0.0.1");
    struct Case {
        const char *name;
        std::string replay;
        std::string reasonStart;
    };
    const Case cases[] = {
        {"no record", "", "This pick was logged without its record"},
        {"damaged", "lotora-pick/1 seed=zz", "The record of this pick is damaged"},
        {"another version", otherVersion, "This pick was made by version 0.0.1 of the program"},
    };
    for (const Case &c : cases) {
        THistoryRow row = good;
        row.Replay = c.replay;
        ASSERT_TRUE(picked_->History()->Append(row));
    }
    picked_->SetHistory(std::make_unique<TPickHistory>(HistoryPath()));
    ASSERT_EQ(picked_->ShownRows(), 4);

    picked_->ballGrid1->setCurrentCell(0, 0);
    EXPECT_TRUE(picked_->btn_replay->isEnabled());
    EXPECT_TRUE(picked_->btn_copy_verify->isEnabled());
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        // Each broken row must disable both buttons. The replay button's tooltip and the main
        // window's refusal must both start with the case's reason.
        picked_->ballGrid1->setCurrentCell(i + 1, 0);
        EXPECT_FALSE(picked_->btn_replay->isEnabled()) << c.name;
        EXPECT_FALSE(picked_->btn_copy_verify->isEnabled()) << c.name;
        EXPECT_EQ(picked_->btn_replay->toolTip().toStdString().rfind(c.reasonStart, 0), 0u)
            << c.name << ": " << picked_->btn_replay->toolTip().toStdString();
        std::string reason;
        EXPECT_FALSE(window_->ReplayPick(*picked_->RowAt(i + 1), reason));
        EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
        EXPECT_FALSE(window_->Replaying());
    }

    // On the History tab the buttons follow the table's current row.
    picked_->tabs->setCurrentWidget(picked_->tbl_history);
    for (int i = 0; i < 3; ++i) {
        picked_->tbl_history->setCurrentCell(i + 1, 0);
        EXPECT_FALSE(picked_->btn_replay->isEnabled()) << cases[i].name;
        EXPECT_EQ(picked_->btn_replay->toolTip().toStdString().rfind(cases[i].reasonStart, 0), 0u) << cases[i].name;
    }
    picked_->tbl_history->setCurrentCell(0, 0);
    EXPECT_TRUE(picked_->btn_replay->isEnabled());
    // After switching back to the grid tab, the buttons follow the grid's current row again, not
    // the table's.
    picked_->tabs->setCurrentWidget(picked_->ballGrid1);
    picked_->ballGrid1->setCurrentCell(1, 0);
    EXPECT_FALSE(picked_->btn_replay->isEnabled());

    // The enabled button replays the current row through the main window.
    picked_->ballGrid1->setCurrentCell(0, 0);
    picked_->btn_replay->click();
    EXPECT_TRUE(window_->Replaying());
    ASSERT_TRUE(RunUntil([&] { return !window_->Replaying() && Idle(); }));
    EXPECT_EQ(RackNumbers(), good.Numbers);
}

TEST_F(ReplayTest, CopiedVerifyLineMatchesAndATamperedOneDoesNot)
{
    // A sorted row: the line still gives the numbers in pick order.
    WriteProfile([](TLotteryPrefs &p) { p.PickSorted = true; });
    Open();
    Pick(false);
    const THistoryRow row = ReadBack().back();
    picked_->ballGrid1->setCurrentCell(0, 0);
    {
        // Message boxes requested inside this scope are captured instead of shown, so the click
        // does not block.
        TDialogCapture boxes;
        picked_->btn_copy_verifyClick();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Text, "The verify line has been copied to the clipboard.");
    }
    const std::string line = ClipboardText();
    const TVerifyResult result = Verify(line);
    ASSERT_EQ(result.Status, TVerifyResult::Matches) << result.Message() << "\n" << line;
    std::vector<int> sorted = result.Replayed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, row.Numbers);

    // The dialog says so, and says what a tampered line got wrong.
    std::vector<int> numbers;
    TPickRecord record;
    std::string error;
    ASSERT_TRUE(ParseVerifyLine(line, record, numbers, error)) << error;
    std::vector<int> tampered = numbers;
    // Swapping the first two numbers keeps the same set of numbers in the wrong order, so only an
    // order check can catch it.
    std::swap(tampered[0], tampered[1]);
    std::string otherVersion = line;
    otherVersion.replace(otherVersion.find(" ver="), otherVersion.find(' ', otherVersion.find(" ver=") + 1) -
                                                         otherVersion.find(" ver="),
                         " ver=9.9.9");
    struct Case {
        std::string pasted;
        std::string verdictStart;
    };
    const Case cases[] = {
        {"  " + line + "\n", "The pick matches: it gives "},
        {VerifyLine(record, tampered), "The pick does not match: it gives "},
        {otherVersion, "This line was made by version 9.9.9 of the program"},
        {"lottery numbers 1 2 3", "This is not a verify line"},
    };
    TVerifyDialog dialog;
    for (const Case &c : cases) {
        dialog.edit_line->setPlainText(QString::fromStdString(c.pasted));
        dialog.btn_check->click();
        const std::string verdict = dialog.lbl_result->text().toStdString();
        EXPECT_EQ(verdict.rfind(c.verdictStart, 0), 0u) << verdict;
    }
    dialog.edit_line->setPlainText(QString::fromStdString(VerifyLine(record, tampered)));
    dialog.btn_check->click();
    // With the swap, the line's ball 1 is numbers[1], and the verdict must name both values.
    EXPECT_NE(dialog.lbl_result->text().indexOf("Ball 1: the pick gives " + QString::number(numbers[0]) +
                                                ", the line says " + QString::number(numbers[1])),
              -1)
        << dialog.lbl_result->text().toStdString();
}

// The text pdftotext finds in a PDF; empty when the tool is missing.
std::string PdfText(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return {};
    QProcess p;
    // -layout keeps the page's columns and "-" sends the text to standard output.
    p.start(tool, {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000))
        return {};
    return p.readAllStandardOutput().toStdString();
}

std::string WithoutBlanks(std::string s)
{
    // The cast to unsigned char keeps std::isspace defined for bytes above 127. Dropping all white
    // space lets a match survive the line breaks and padding pdftotext adds.
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    return s;
}

TEST_F(ReplayTest, PrintedTicketsHoldNumbersDateProfileAndVerifyLine)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    WriteProfile([](TLotteryPrefs &p) { p.Tickets = 3; });
    Open();
    Pick(true);
    std::deque<THistoryRow> kept = ReadBack();
    ASSERT_EQ(kept.size(), 3u);
    std::vector<THistoryRow> rows(kept.begin(), kept.end());
    rows[1].Profile = "Office pool";
    rows[1].Numbers = {5, 17, 23, 38, 41, 144, 7, 12};
    rows[1].GroupSizes = {6, 2};
    rows[1].Replay.clear();
    rows[2].Date = "2026-01-02";
    const std::vector<TPrintedTicket> tickets = TicketsOfRows(rows);
    ASSERT_EQ(tickets.size(), 3u);
    EXPECT_FALSE(tickets[0].VerifyLine.empty());
    EXPECT_TRUE(tickets[1].VerifyLine.empty());

    const QString pdf = QString::fromStdString(folder_ + "tickets.pdf");
    ASSERT_TRUE(SaveTicketsAsPdf(pdf, tickets));
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty());
    const std::string flat = WithoutBlanks(text);
    // pdftotext ends each page with a form feed, so one '\f' means one page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "three tickets fit on one page";
    for (const TPrintedTicket &t : tickets) {
        EXPECT_NE(text.find(t.Profile), std::string::npos) << t.Profile;
        EXPECT_NE(text.find(t.Date), std::string::npos) << t.Date;
        EXPECT_NE(text.find(t.Time), std::string::npos) << t.Time;
        if (!t.VerifyLine.empty()) {
            EXPECT_NE(flat.find(WithoutBlanks(t.VerifyLine)), std::string::npos) << t.VerifyLine;
        }
    }
    EXPECT_NE(flat.find(WithoutBlanks(tickets[1].Note)), std::string::npos) << tickets[1].Note;
    // The numbers in their order, each group apart.
    EXPECT_NE(WithoutBlanks(text).find("517233841144+712"), std::string::npos) << text;
    std::string first;
    for (const int n : tickets[0].Numbers)
        first += std::to_string(n);
    EXPECT_NE(flat.find(first), std::string::npos) << first;

    // Many tickets go on over pages.
    std::vector<TPrintedTicket> many(30, tickets[0]);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i].Profile = "Ticket " + std::to_string(i + 1);
    ASSERT_TRUE(SaveTicketsAsPdf(pdf, many));
    const std::string manyText = PdfText(pdf);
    const long pages = std::count(manyText.begin(), manyText.end(), '\f');
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 10);
    for (std::size_t i = 0; i < many.size(); ++i)
        EXPECT_NE(manyText.find(many[i].Profile + " "), std::string::npos) << many[i].Profile;
    QPdfWriter empty(pdf + "2");
    // Painting an empty list of tickets returns 0.
    EXPECT_EQ(PaintTickets(empty, {}), 0);
}

} // namespace
