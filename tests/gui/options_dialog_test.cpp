// The options dialog on the offscreen platform, with its settings file in a
// temporary program folder.
#include "options/options.h"

#include "controls/TrackBar.h"
#include "controls/ChevronButton.h"
#include "display/Ticket.h"
#include "core/lang/language.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/storage_testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens in binary mode so the "\r\n" line ends in the test texts reach the file byte for byte, and
// truncates any file already at that path.
void WriteAll(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Gives each test its own temporary program folder and a freshly loaded translator, and turns
// every message box or error report that the test did not capture itself into a failure at
// TearDown.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion ends SetUp here, before the program folder override is installed.
        ASSERT_TRUE(dir_.isValid());
        // The trailing slash matters because SettingsPath and the language test append file names
        // directly to this string.
        folder_ = dir_.path().toStdString() + "/";
        // From here on, settings and language files are read and written in the temporary folder.
        SetProgramFolderOverride(folder_);
        // The translator reads the language file of the current program folder.
        ReleaseTranslator();
        // No test may block on a box: anything not captured by the test
        // itself lands here and fails it.
        strayBoxes_ = std::make_unique<TDialogCapture>();
        // Error reports are collected next to the boxes, and TearDown reports each one as a
        // failure.
        errors_ = std::make_unique<TErrorReportCapture>();
    }
    void TearDown() override
    {
        // A test that expects a box either holds its own TDialogCapture for that scope, which
        // takes the box away from this one, or clears strayBoxes_->Requests itself, as the
        // language test does.
        for (const TDialogRequest &r : strayBoxes_->Requests)
            ADD_FAILURE() << "unexpected box: " << r.Text;
        for (const std::string &m : errors_->Messages)
            ADD_FAILURE() << "unexpected error report: " << m;
        // The captures are read before they are reset, so nothing reported during the test is
        // lost.
        errors_.reset();
        strayBoxes_.reset();
        // The translator is released while the override still points at the temporary folder, so
        // any language file it writes on release lands there. The language test below relies on
        // that write.
        ReleaseTranslator();
        // Clearing the override last returns later code to the normal program folder.
        SetProgramFolderOverride("");
    }
    // This is the file name the dialog's settings live in. Tests write raw text into it and
    // compare its bytes before and after an action.
    std::string SettingsPath() const { return folder_ + "lotoraprefs.ini"; }

    // A dialog shown and filled as at its first activation.
    std::unique_ptr<Tfrm_options> Open()
    {
        auto d = std::make_unique<Tfrm_options>();
        d->show();
        // FormActivate is called directly instead of waiting for a window activation event, so the
        // controls are filled before the test reads them.
        d->FormActivate();
        return d;
    }

    // The numbers of the selection ticket that are not in play, 0..MaxNumbers.
    static std::vector<int> NotInPlay(Tfrm_options &d)
    {
        std::vector<int> out;
        // The bound is inclusive and starts at 0, so a ticket that starts at zero has its zero
        // checked as well.
        for (int n = 0; n <= d.ticket_selection->MaxNumbers(); ++n)
            if (!d.ticket_selection->IsAvailable(n))
                out.push_back(n);
        return out;
    }

    // This is an inclusive range. For example, Range(2, 48, 2) gives the 24 even numbers 2..48 and
    // Range(1, 2) gives {1, 2}. It gives an empty vector when from is greater than to.
    static std::vector<int> Range(int from, int to, int step = 1)
    {
        std::vector<int> v;
        for (int n = from; n <= to; n += step)
            v.push_back(n);
        return v;
    }

    // QTemporaryDir deletes the folder and its files when it is destroyed. Being declared first,
    // it outlives the captures below.
    QTemporaryDir dir_;
    std::string folder_;
    // These are held by unique_ptr so that SetUp can create them after the override and TearDown
    // can read and destroy them before the override is cleared.
    std::unique_ptr<TDialogCapture> strayBoxes_;
    std::unique_ptr<TErrorReportCapture> errors_;
};

TEST_F(OptionsDialogTest, PickCountGivesMaxHighlightedByWhetherTheSliderMoved)
{
    // Defaults: PickCount 6.
    auto d = Open();
    // The slider already sits at the profile's PickCount of 6, so FillControls leaves it where it
    // is and the ticket allows exactly 6.
    d->track_select->SetPosition(6);
    d->FillControls();
    EXPECT_EQ(d->track_select->value(), 6);
    EXPECT_EQ(d->ticket_selection->MaxHighlighted(), 6) << "slider already at 6";

    // Starting from 3, FillControls has to move the slider to 6. That move gives the ticket one
    // more than the pick count, 7.
    d->track_select->SetPosition(3);
    d->FillControls();
    EXPECT_EQ(d->track_select->value(), 6);
    EXPECT_EQ(d->ticket_selection->MaxHighlighted(), 7) << "slider moved to 6";
}

TEST_F(OptionsDialogTest, FillControlsShowsTheLoadedProfile)
{
    // The [config] entry makes "club" the current profile, and [Profiles] lists two names, which
    // gives two entries in the combo.
    WriteAll(SettingsPath(), "[config]\r\nprofile=club\r\n\r\n[Profiles]\r\nclub=1\r\nuk=1\r\n\r\n"
                             "[clubPreferences]\r\nfrom=30\r\nSelect these many=4\r\n"
                             "By_Jupiter=2.5\r\ndrop style=3\r\nmin_selection_time=200\r\n"
                             "max_selection_time=700\r\nUse Sequences=1\r\n"
                             "background_folder=/pics/\r\n\r\n");
    auto d = Open();
    EXPECT_EQ(d->lst_profiles->count(), 2);
    EXPECT_EQ(d->lst_profiles->currentText().toStdString(), "club");
    EXPECT_EQ(d->track_upto->value(), 30);
    EXPECT_EQ(d->ticket_selection->MaxNumbers(), 30);
    EXPECT_EQ(d->track_select->value(), 4);
    // The stored gravity of 2.5 appears on the slider multiplied by ten, as 25.
    EXPECT_EQ(d->track_gravity->value(), 25);
    EXPECT_EQ(d->lst_dropstyle->currentIndex(), 3);
    EXPECT_EQ(d->track_gap_after_selection->value(), 200);
    EXPECT_EQ(d->track_pick_window->value(), 700);
    EXPECT_TRUE(d->chk_sequences->isChecked());
    // With "Use Sequences=1" the sequences tab is enabled. Unchecking the box below disables it
    // again at once.
    EXPECT_TRUE(d->pages->isTabEnabled(d->pages->indexOf(d->tab_sequences)));
    EXPECT_EQ(d->txt_bg_folder->text().toStdString(), "/pics/");
    EXPECT_TRUE(d->Populated);

    d->chk_sequences->setChecked(false);
    EXPECT_FALSE(d->pages->isTabEnabled(d->pages->indexOf(d->tab_sequences)));
}

TEST_F(OptionsDialogTest, DamagedValuesAreKeptInRange)
{
    // No [config] section is written, so the dialog opens the "uk" profile, and each value here
    // lies outside its allowed range.
    WriteAll(SettingsPath(), "[ukPreferences]\r\nfrom=-7\r\nSelect these many=300\r\n"
                             "By_Jupiter=1e300\r\ndrop style=9\r\ndisplay_columns=99\r\n"
                             "drop_columns=-1\r\nbackground_speed=1000\r\ntickets=900\r\npace=5\r\n\r\n");
    auto d = Open();
    // A "from" below 1 is read as the top of the stored selection (here none
    // is stored: the default, 49).
    EXPECT_EQ(d->track_upto->value(), 49);
    // A pick count of 300 is cut down to the largest allowed.
    EXPECT_EQ(d->track_select->value(), Tfrm_options::MaxPickCount);
    // Six numbers cannot hold such a pick: the ticket keeps its range.
    EXPECT_EQ(d->ticket_selection->MaxHighlighted(), Tfrm_options::MaxPickCount + 1);
    EXPECT_EQ(d->ticket_selection->MaxNumbers(), 49);
    // The gravity of 1e300 is held to a slider position of 80, which is saved back as 8.0.
    EXPECT_EQ(d->track_gravity->value(), 80);
    // Drop style 9 matches no entry, so nothing is selected, and OK saves it as 0.
    EXPECT_EQ(d->lst_dropstyle->currentIndex(), -1);
    // display_columns of 99 ends at 10, both on the slider and on the ticket.
    EXPECT_EQ(d->track_ticket_columns->value(), 10);
    EXPECT_EQ(d->ticket_selection->Columns(), 10);
    // drop_columns of -1 rises to 3, background_speed of 1000 falls to 19, and tickets of 900
    // falls to 50.
    EXPECT_EQ(d->track_machine_columns->value(), 3);
    EXPECT_EQ(d->track_image_speed->value(), 19);
    EXPECT_EQ(d->track_tickets->value(), 50);
    // A pace of 5 is shown as "x4" and is saved back as 4.
    EXPECT_EQ(d->lst_pace->currentText(), "x4");

    // OK writes the values as the controls now hold them, so the file afterwards contains the
    // kept-in-range values and not the damaged ones.
    d->btn_okClick();
    TLotteryPrefs saved;
    saved.Load("uk");
    EXPECT_EQ(saved.DropStyle, 0);
    EXPECT_EQ(saved.MaxNumbers, 49);
    EXPECT_EQ(saved.PickCount, Tfrm_options::MaxPickCount);
    EXPECT_EQ(saved.TicketColumns, 10);
    EXPECT_DOUBLE_EQ(saved.Gravity, 8.0);
    EXPECT_EQ(saved.Tickets, 50);
    EXPECT_EQ(saved.Pace, 4);
}

TEST_F(OptionsDialogTest, SelectionButtonsTurnNumbersOff)
{
    struct Case {
        const char *what;
        // An empty string leaves the field empty, which the Evens and Odds buttons ignore.
        const char *num; // text of txt_num
        int button;      // 0 Min, 1 Max, 2 Evens, 3 Odds
        bool zero;       // numbers start at zero
        std::vector<int> off;
        // This is the text left in txt_num afterwards. Unreadable input such as "abc" or "x1" is
        // cleared and turns nothing off.
        const char *numAfter;
    };
    // Min N turns off the numbers below N, so Min 10 turns off 1..9, and Max N turns off those
    // above N. Min 0 and Min 50 turn nothing off. Evens turns off 2..48 but leaves 0 in play.
    const std::vector<Case> cases = {
        {"Min 10", "10", 0, false, Range(1, 9), "10"},
        {"Min 50", "50", 0, false, {}, "50"},
        {"Min 0", "0", 0, false, {}, "0"},
        {"Min abc", "abc", 0, false, {}, ""},
        {"Max 40", "40", 1, false, Range(41, 49), "40"},
        {"Max x1", "x1", 1, false, {}, ""},
        {"Evens", "", 2, true, Range(2, 48, 2), ""},
        {"Odds", "", 3, true, Range(1, 49, 2), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Open();
        d->chk_include_zero->setChecked(c.zero);
        // This checks that the box has reached the ticket before the button acts, since the
        // expected lists depend on where the numbers start.
        ASSERT_EQ(d->ticket_selection->StartAtZero(), c.zero);
        d->txt_num->setText(QString::fromLatin1(c.num));
        switch (c.button) {
        case 0: d->btn_minClick(); break;
        case 1: d->btn_maxClick(); break;
        case 2: d->btn_evensClick(); break;
        default: d->btn_oddsClick(); break;
        }
        EXPECT_EQ(NotInPlay(*d), c.off);
        EXPECT_EQ(d->txt_num->text().toStdString(), c.numAfter);

        // "All" must bring back every number after any of the buttons.
        d->btn_allClick();
        EXPECT_TRUE(NotInPlay(*d).empty());
    }
}

TEST_F(OptionsDialogTest, TicketClicksToggleButKeepEnoughNumbers)
{
    auto d = Open();
    d->track_upto->SetPosition(10); // numbers 1..10, MaxHighlighted 7
    ASSERT_EQ(d->ticket_selection->MaxNumbers(), 10);
    // Each click toggles one number. Once only MaxHighlighted + 1 numbers are left in play,
    // further clicks that would turn a number off are ignored.
    for (int n = 1; n <= 10; ++n)
        d->ticket_selectionClick(n, false);
    // The ticket keeps MaxHighlighted + 1 numbers in play.
    EXPECT_EQ(NotInPlay(*d), Range(1, 2));
    // A click on a number that is out of play puts it back, which leaves only 1 turned off.
    d->ticket_selectionClick(2, false);
    EXPECT_EQ(NotInPlay(*d), std::vector<int>{1});
}

TEST_F(OptionsDialogTest, ZeroCannotBeDroppedWhenTooFewNumbersRemain)
{
    auto d = Open();
    d->chk_include_zero->setChecked(true);
    // The sequences ticket follows the box together with the selection ticket.
    EXPECT_TRUE(d->ticket_sequences->StartAtZero());
    // With the range at 0..6, dropping zero would leave only 1..6, so the box refuses the change
    // and ticks itself again.
    d->track_upto->SetPosition(6); // 0..6: seven numbers, MaxHighlighted 7
    d->chk_include_zero->setChecked(false);
    EXPECT_TRUE(d->chk_include_zero->isChecked());
    EXPECT_TRUE(d->ticket_selection->StartAtZero());

    // With 1..20 enough numbers remain, so unticking takes zero off both tickets.
    d->track_upto->SetPosition(20);
    d->chk_include_zero->setChecked(false);
    EXPECT_FALSE(d->ticket_selection->StartAtZero());
    EXPECT_FALSE(d->ticket_sequences->StartAtZero());
}

TEST_F(OptionsDialogTest, GapAndWindowStayOrdered)
{
    auto d = Open();
    // Setting the window to 5 after the gap to 100 leaves both sliders at 10.
    d->track_gap_after_selection->SetPosition(100);
    d->track_pick_window->SetPosition(5);
    EXPECT_EQ(d->track_gap_after_selection->value(), 10);
    EXPECT_EQ(d->track_pick_window->value(), 10);

    // Raising the gap above the window carries the window up with it, here to 900.
    d->track_pick_window->SetPosition(300);
    d->track_gap_after_selection->SetPosition(900);
    EXPECT_EQ(d->track_pick_window->value(), 900);
}

TEST_F(OptionsDialogTest, ColumnsSliderFollowsTheTicket)
{
    auto d = Open();
    // The columns slider sets the selection ticket's column count directly, with no refill needed.
    d->track_ticket_columns->SetPosition(7);
    EXPECT_EQ(d->ticket_selection->Columns(), 7);
}

TEST_F(OptionsDialogTest, NewProfileIsSavedAndListed)
{
    auto d = Open();
    d->track_upto->SetPosition(20);
    // Typing a name that is not in the list and pressing Save creates that profile.
    d->lst_profiles->setEditText(QStringLiteral("club"));
    {
        TDialogCapture boxes;
        d->btn_save_prefsClick();
        // Saving confirms with a single "Saved" box, which the local capture takes so it does not
        // fail TearDown.
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Text, "Saved");
    }
    TLotteryPrefs file;
    // Saving also makes the saved profile the current one in the file.
    EXPECT_EQ(file.GetCurrentProfileName(), "club");
    file.Load("club");
    EXPECT_EQ(file.MaxNumbers, 20);

    // Hiding first makes the next activation count as a new showing, so the profile list is
    // refilled from the file. The file lists only "club", and not "uk".
    d->hide();
    d->show();
    d->FormActivate();
    QStringList items;
    for (int i = 0; i < d->lst_profiles->count(); ++i)
        items << d->lst_profiles->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("club")}));
    EXPECT_EQ(d->lst_profiles->currentText(), QStringLiteral("club"));

    // A second profile joins the list, sorted without regard to case.
    d->lst_profiles->setEditText(QStringLiteral("Abc"));
    // OK also saves under the typed name, and it hides the dialog, which is why it is shown again
    // before the next check.
    d->btn_okClick();
    d->show();
    d->FormActivate();
    items.clear();
    for (int i = 0; i < d->lst_profiles->count(); ++i)
        items << d->lst_profiles->itemText(i);
    // Sorting is done without regard to case; "Abc" comes first and becomes the current profile.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Abc"), QStringLiteral("club")}));
    EXPECT_EQ(d->lst_profiles->currentText(), QStringLiteral("Abc"));
}

TEST_F(OptionsDialogTest, CancelAfterChoosingAnotherProfileKeepsTheCurrentOne)
{
    {
        // The block ends the TLotteryPrefs object's life before the dialog opens.
        TLotteryPrefs p;
        p.Load("club");
        p.MaxNumbers = 35;
        // Only "club" gets MaxNumbers 35. The same object is then loaded as "uk" and saved again,
        // so "uk" keeps its own values.
        p.Save("club");
        p.Load("uk");
        // Saving "uk" last leaves it as the current profile, which the assertion after Open
        // checks.
        p.Save("uk");
    }
    auto d = Open();
    ASSERT_EQ(d->lst_profiles->currentText(), QStringLiteral("uk"));
    d->lst_profiles->setCurrentIndex(d->lst_profiles->findText(QStringLiteral("club")));
    // Choosing a profile in the combo loads its values into the controls, which is why 35 appears.
    d->lst_profilesSelect();
    EXPECT_EQ(d->track_upto->value(), 35);
    // The bytes are captured after the switch to "club", so the comparison below shows that
    // neither the switch nor Cancel wrote anything.
    const std::string before = ReadFileBytes(SettingsPath());
    d->btn_cancelClick();
    EXPECT_FALSE(d->isVisible());
    // Cancel also clears Populated, so the next showing refills the controls from the file.
    EXPECT_FALSE(d->Populated);
    // The current profile in the file is still "uk", even though "club" was shown.
    EXPECT_EQ(TLotteryPrefs().GetCurrentProfileName(), "uk");
    EXPECT_EQ(ReadFileBytes(SettingsPath()), before);
}

// While randomness is on the machine ignores the drop order: the choice is
// greyed out with a hint that says why, and the stored order is kept (saved
// unchanged, and usable again once randomness is off).
TEST_F(OptionsDialogTest, DropOrderIsDisabledWhileRandomnessIsOn)
{
    WriteAll(SettingsPath(), "[config]\r\nprofile=uk\r\n\r\n[Profiles]\r\nuk=1\r\n\r\n"
                             "[ukPreferences]\r\ndrop style=2\r\nchaos=1\r\n\r\n");
    auto d = Open();
    const std::string why = "so that every number has the same chance";
    EXPECT_TRUE(d->chk_randomness->isChecked());
    EXPECT_FALSE(d->lst_dropstyle->isEnabled());
    EXPECT_EQ(d->lst_dropstyle->currentIndex(), 2);
    EXPECT_NE(d->lst_dropstyle->toolTip().toStdString().find(why), std::string::npos);

    // Toggling the randomness box enables or disables the drop choice and swaps its hint each
    // time.
    d->chk_randomness->setChecked(false);
    EXPECT_TRUE(d->lst_dropstyle->isEnabled());
    EXPECT_EQ(d->lst_dropstyle->toolTip().toStdString(), "control how the balls are released");
    d->chk_randomness->setChecked(true);
    EXPECT_FALSE(d->lst_dropstyle->isEnabled());
    EXPECT_NE(d->lst_dropstyle->toolTip().toStdString().find(why), std::string::npos);

    // The disabled choice still keeps index 2, and OK saves it unchanged together with the
    // randomness flag.
    d->btn_okClick();
    TLotteryPrefs p;
    p.Load(p.ProfileName);
    EXPECT_TRUE(p.Randomness);
    EXPECT_EQ(p.DropStyle, 2);

    // A profile without randomness opens with the choice free.
    WriteAll(SettingsPath(), "[config]\r\nprofile=uk\r\n\r\n[Profiles]\r\nuk=1\r\n\r\n"
                             "[ukPreferences]\r\ndrop style=4\r\nchaos=0\r\n\r\n");
    // A second dialog is opened on the rewritten file while the first one still exists, and it
    // reads the new values.
    auto e = Open();
    EXPECT_FALSE(e->chk_randomness->isChecked());
    EXPECT_TRUE(e->lst_dropstyle->isEnabled());
    EXPECT_EQ(e->lst_dropstyle->currentIndex(), 4);
}

TEST_F(OptionsDialogTest, OkSavesAndCloses)
{
    auto d = Open();
    d->chk_sorted->setChecked(true);
    // Slider 37 is stored as a gravity of 3.7, one tenth of the position.
    d->track_gravity->SetPosition(37);
    // A new settings file starts with 1 ticket and pace "x1".
    EXPECT_EQ(d->track_tickets->value(), 1);
    EXPECT_EQ(d->lst_pace->currentText(), "x1");
    d->track_tickets->SetPosition(3);
    // Combo index 3 is saved as pace 8.
    d->lst_pace->setCurrentIndex(3);
    d->txt_num->setText(QStringLiteral("40"));
    // Max with "40" takes 41..49 out of play, and OK writes that into the profile's InPlay list.
    d->btn_maxClick();
    d->btn_okClick();
    EXPECT_FALSE(d->isVisible());
    TLotteryPrefs p;
    p.Load(p.ProfileName);
    EXPECT_EQ(p.ProfileName, "uk");
    EXPECT_TRUE(p.PickSorted);
    EXPECT_DOUBLE_EQ(p.Gravity, 3.7);
    EXPECT_EQ(p.Tickets, 3);
    EXPECT_EQ(p.Pace, 8);
    EXPECT_EQ(p.InPlay->GetValue(40), 1);
    EXPECT_EQ(p.InPlay->GetValue(41), 0);
}

TEST_F(OptionsDialogTest, RevertRefillsFromMemoryNotTheFile)
{
    // A new settings file plays sounds: the box starts clear.
    auto d = Open();
    // Reset refills the controls from the preferences held in memory, so the tick set by hand is
    // cleared.
    d->chk_mute->setChecked(true);
    d->btn_resetClick();
    EXPECT_FALSE(d->chk_mute->isChecked());
    // Neither Open nor Reset writes the settings file, so it still does not exist.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
}

TEST_F(OptionsDialogTest, RefusedProfileNamesLeaveTheFileUntouched)
{
    {
        TLotteryPrefs p;
        p.Load("uk");
        // The file is written once here so that there are bytes to compare after each refused
        // name.
        p.Save("uk");
    }
    const std::string before = ReadFileBytes(SettingsPath());
    // Besides empty or space-only names, the refused names contain '=', brackets, line breaks or
    // tabs, or have space at either end, or begin with ';', '/' or '!'. The accepted list below
    // shows that ';', '/' and '#' are fine inside a name.
    const std::vector<std::string> bad = {"",     "   ",   "a=b",  "[x",   "x]",  "a\nb",
                                          "a\rb", ";note", "/x",   "!x",   " x",  "x ",
                                          "\tx",  "a\tb"};
    for (const std::string &name : bad) {
        SCOPED_TRACE("name '" + name + "'");
        EXPECT_FALSE(Tfrm_options::IsValidProfileName(name));
        auto d = Open();
        d->chk_sorted->setChecked(true);
        d->lst_profiles->setEditText(QString::fromStdString(name));
        // A new capture is made in each round, and it answers both Save and OK.
        TDialogCapture boxes;
        d->btn_save_prefsClick();
        d->btn_okClick();
        // One box comes from Save and one from OK, and the first one names the profile name as the
        // problem.
        ASSERT_EQ(boxes.Requests.size(), 2u);
        EXPECT_NE(boxes.Requests[0].Text.find("profile name"), std::string::npos);
        EXPECT_TRUE(d->isVisible()) << "OK must not close";
        // A refused name stops OK before anything is applied, so the ticked "sorted" box never
        // reaches Prefs.
        EXPECT_FALSE(d->Prefs->PickSorted) << "nothing applied";
        EXPECT_EQ(ReadFileBytes(SettingsPath()), before);
    }
    for (const char *name : {"uk", "my profile", "a;b", "x/y", "#1", "é"})
        EXPECT_TRUE(Tfrm_options::IsValidProfileName(name)) << name;
}

TEST_F(OptionsDialogTest, ActivationAfterOwnBoxesKeepsTheControls)
{
    auto d = Open();
    d->chk_mute->setChecked(true); // sounds are on in a new settings file
    d->txt_bg_folder->setText(QStringLiteral("/typed"));
    {
        TDialogCapture boxes;
        // The box shown by the dialog itself is taken by the local capture. Once it closes, the
        // window would be activated again.
        d->btnDeleteClick(); // "Nothing selected to delete"
        ASSERT_EQ(boxes.Requests.size(), 1u);
    }
    QEvent activate(QEvent::WindowActivate);
    // This activation follows the dialog's own box while the dialog is still showing, so it must
    // not refill and throw away what was typed.
    QApplication::sendEvent(d.get(), &activate);
    EXPECT_TRUE(d->chk_mute->isChecked());
    EXPECT_EQ(d->txt_bg_folder->text(), QStringLiteral("/typed"));

    // The next showing fills the controls again.
    d->hide();
    // After a hide and show, the same event counts as a new showing, and the controls come back
    // from Prefs: sounds on, so the box is clear, and no folder.
    d->show();
    QApplication::sendEvent(d.get(), &activate);
    EXPECT_FALSE(d->chk_mute->isChecked());
    EXPECT_EQ(d->txt_bg_folder->text(), QString());
}

TEST_F(OptionsDialogTest, RenderedBallsAskOnlyOnFewColours)
{
    struct Case {
        int depth;
        bool answer;
        size_t asked;
        bool checked;
    };
    // At depth 32 no question is asked. At depth 4 the answer decides: "No" unticks the box and
    // "Yes" keeps it ticked.
    for (const Case &c : {Case{32, false, 0, true}, Case{4, false, 1, false}, Case{4, true, 1, true}}) {
        SCOPED_TRACE(c.depth);
        auto d = Open();
        // This replaces the real colour depth query. Capturing c by reference is fine because c
        // outlives the dialog d in each round.
        d->ColourDepth = [&] { return c.depth; };
        // The capture's argument is the answer it gives to a question.
        TDialogCapture boxes(c.answer);
        d->chk_rendered->setChecked(true);
        ASSERT_EQ(boxes.Requests.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Question);
            EXPECT_EQ(boxes.Requests[0].Text,
                      "You dont seem to have enough colours for rendered balls.\nContinue anyway?");
        }
        EXPECT_EQ(d->chk_rendered->isChecked(), c.checked);
        // While filling, nothing is asked.
        d->Prefs->Rendered = true;
        d->chk_rendered->setChecked(false);
        d->FillControls();
        EXPECT_EQ(boxes.Requests.size(), c.asked);
    }
}

TEST_F(OptionsDialogTest, FolderButtonAppendsASeparator)
{
    auto d = Open();
    d->txt_bg_folder->setText(QStringLiteral("/old/"));
    std::string asked;
    // This stands in for the folder picker. It records the start folder it receives and returns a
    // path without a trailing separator.
    d->ChooseFolder = [&](const std::string &start) {
        asked = start;
        return std::string("/home/me/pictures");
    };
    d->btn_img_folderClick();
    EXPECT_EQ(asked, "/old/");
    // The button adds the separator to the chosen path.
    EXPECT_EQ(d->txt_bg_folder->text(), QStringLiteral("/home/me/pictures/"));
    // An empty return stands for a cancelled picker and leaves the field as it was.
    d->ChooseFolder = [](const std::string &) { return std::string(); };
    d->btn_img_folderClick();
    EXPECT_EQ(d->txt_bg_folder->text(), QStringLiteral("/home/me/pictures/"));
}

// ---------------------------------------------------------------------------
// Sequences page

class OptionsSequencesTest : public OptionsDialogTest {
protected:
    void Choose(Tfrm_options &d, const char *howMany, const char *type)
    {
        // For "" findText gives -1, and index -1 leaves the combo with nothing selected. This is
        // how a case asks for no count or no type.
        d.lst_how_many->setCurrentIndex(d.lst_how_many->findText(QString::fromLatin1(howMany)));
        d.lstType->setCurrentIndex(d.lstType->findText(QString::fromLatin1(type)));
        // The handler is called after both combos are set, so it sees the final count and type
        // when it sets up the sequences ticket.
        d.lstTypeChange();
    }
    static void Mark(Tfrm_options &d, std::initializer_list<int> numbers)
    {
        // This highlights numbers on the sequences ticket directly, without going through its
        // click handling.
        for (int n : numbers)
            d.ticket_sequences->SetHighlighted(n, true);
    }
    static QStringList Lines(Tfrm_options &d)
    {
        QStringList l;
        for (int i = 0; i < d.lst_rules->count(); ++i)
            l << d.lst_rules->item(i)->text();
        return l;
    }
    static int RuleCount(Tfrm_options &d)
    {
        int n = 0;
        // This counts the rules visited in Prefs->Sequences, which is the list in memory and not
        // the lines of the list widget.
        d.Prefs->Sequences->ForEachItem([&](int, TObject *) { ++n; });
        return n;
    }
};

TEST_F(OptionsSequencesTest, NewAndReplaceRefusals)
{
    struct Case {
        const char *what;
        const char *howMany; // "" = none
        const char *type;    // "" = none
        std::vector<int> marks;
        bool replace;
        bool select; // a rule line is selected
        const char *message;
    };
    // Each message is compared character for character with the text the dialog shows. A "numbers"
    // rule needs more marked numbers than its count, and a range needs exactly two.
    const std::vector<Case> cases = {
        {"no count", "", "random", {}, false, false, "Please select how many balls in this sequence"},
        {"no type", "2", "", {}, false, false, "PLease select a sequence type"},
        {"replace without line", "2", "random", {}, true, false, "Please select an item to replace"},
        {"range with one", "1", "range", {5}, false, false,
         "Please select the two numbers that mark your range"},
        {"numbers not more than count", "3", "numbers", {1, 2, 3}, false, false,
         "You must select more numbers"},
        {"replace numbers", "3", "numbers", {1, 2}, true, true, "You must select more numbers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Open();
        // The existing rule is added first, so a refusal can be seen to leave both the lines and
        // the rules as they were.
        d->chk_sequences->setChecked(true);
        // One existing rule.
        Choose(*d, "2", "random");
        d->btnAddClick();
        ASSERT_EQ(RuleCount(*d), 1);
        d->lst_rules->clearSelection();
        // Clearing both the selection and the current row is what lets the "replace without line"
        // case find no selected line.
        d->lst_rules->setCurrentRow(-1);
        if (c.select) {
            d->lst_rules->setCurrentRow(0);
            d->lst_rulesClick();
        }
        Choose(*d, c.howMany, c.type);
        for (int n : c.marks)
            d->ticket_sequences->SetHighlighted(n, true);
        const QStringList before = Lines(*d);
        TDialogCapture boxes;
        if (c.replace)
            d->btn_replaceClick();
        else
            d->btnAddClick();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Text, c.message);
        EXPECT_EQ(Lines(*d), before);
        EXPECT_EQ(RuleCount(*d), 1);
    }
}

TEST_F(OptionsSequencesTest, RulesAreAddedReplacedAndDeleted)
{
    auto d = Open();
    d->chk_sequences->setChecked(true);

    // range with two numbers, marked high first: stored lower first.
    Choose(*d, "1", "range");
    // The range is marked high number first. The stored rule holds 5 before 17.
    Mark(*d, {17, 5});
    d->txt_seq_name->setText(QStringLiteral("r"));
    d->btnAddClick();
    // numbers: four marked for a count of 3.
    Choose(*d, "3", "numbers");
    Mark(*d, {4, 8, 15, 16});
    d->btnAddClick();
    // random: the ticket is disabled and empty.
    Choose(*d, "2", "random");
    // The ticket is disabled for a random rule because random rules store no numbers.
    EXPECT_FALSE(d->ticket_sequences->isEnabled());
    d->txt_seq_name->setText(QStringLiteral("a"));
    d->btnAddClick();
    // Each line shows its rule's name at once (the field kept "r" for the
    // second rule).
    EXPECT_EQ(Lines(*d), (QStringList{QStringLiteral("r - 1 range"), QStringLiteral("r - 3 numbers"),
                                      QStringLiteral("a - 2 random")}));

    TLotterySequenceList &list = *d->Prefs->Sequences;
    ASSERT_EQ(RuleCount(*d), 3);
    TLotterySequence *range = list.Sequence(list.FindNonNil(0));
    // A range is stored as type 1 and random as type 0.
    EXPECT_EQ(range->SequenceType, 1);
    EXPECT_EQ(range->HowMany, 1);
    ASSERT_TRUE(range->Numbers);
    EXPECT_EQ(range->Numbers->GetValue(0), 5);
    EXPECT_EQ(range->Numbers->GetValue(1), 17);
    TLotterySequence *random = list.Sequence(list.FindNonNil(2));
    EXPECT_EQ(random->SequenceType, 0);
    EXPECT_EQ(random->Name, "a");
    EXPECT_TRUE(!random->Numbers || random->Numbers->Count() == 0);

    // Clicking a rule loads it into the editor.
    d->lst_rules->setCurrentRow(1);
    // Loading a rule into the editor enables Replace and shows its type, its count and all four of
    // its numbers.
    d->lst_rulesClick();
    EXPECT_TRUE(d->btn_replace->isEnabled());
    EXPECT_EQ(d->lstType->currentText(), QStringLiteral("numbers"));
    EXPECT_EQ(d->lst_how_many->currentText(), QStringLiteral("3"));
    EXPECT_EQ(d->ticket_sequences->HighlightCount(), 4);
    EXPECT_TRUE(d->ticket_sequences->IsHighlighted(15));

    // Replace it by a range.
    Choose(*d, "2", "range");
    Mark(*d, {30, 40});
    // Replace keeps the rule's position and line but takes the new type, count and numbers.
    d->btn_replaceClick();
    EXPECT_EQ(d->lst_rules->item(1)->text(), QStringLiteral("r - 2 range"));
    EXPECT_EQ(list.Sequence(list.FindNonNil(1))->Numbers->GetValue(1), 40);

    // A refill shows names (the name field kept "r" for the second rule).
    d->txt_seq_name->setText(QString());
    Choose(*d, "1", "random");
    d->btnAddClick();
    d->FillControls();
    EXPECT_EQ(Lines(*d),
              (QStringList{QStringLiteral("r - 1 range"), QStringLiteral("r - 2 range"),
                           QStringLiteral("a - 2 random"), QStringLiteral(" - 1 random")}));
    // The refill showed the profile's "Use sequences" (off) again.
    EXPECT_FALSE(d->chk_sequences->isChecked());
    // The page is ticked again because the refill unticked it, and the steps below work with the
    // page on.
    d->chk_sequences->setChecked(true);

    // Delete with nothing selected, then every rule.
    d->lst_rules->clearSelection();
    d->lst_rules->setCurrentRow(-1);
    {
        TDialogCapture boxes;
        d->btnDeleteClick();
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].Text, "Nothing selected to delete");
    }
    d->lst_rules->setCurrentRow(0);
    d->lst_rulesClick();
    for (int left = 3; left >= 0; --left) {
        d->lst_rules->setCurrentRow(0);
        d->btnDeleteClick();
        EXPECT_EQ(RuleCount(*d), left);
        EXPECT_EQ(d->lst_rules->count(), left);
        EXPECT_EQ(d->btn_replace->isEnabled(), left > 0);
    }

    // The rules reach the file with OK.
    Choose(*d, "2", "random");
    d->btnAddClick();
    d->btn_okClick();
    TLotteryPrefs p;
    p.Load("uk");
    EXPECT_TRUE(p.UseSequences);
    int rules = 0;
    p.Sequences->ForEachItem([&](int, TObject *) { ++rules; });
    EXPECT_EQ(rules, 1);
}

// A typed name shows in the list at once, as a refill shows it; the "own
// balls" box goes into the rule, back into the box when the rule is chosen,
// through Replace (which keeps a pool of its own one) and through the file.
TEST_F(OptionsSequencesTest, RuleNameAndOwnBallsRoundTrip)
{
    auto d = Open();
    d->chk_sequences->setChecked(true);
    EXPECT_TRUE(d->chk_seq_own_balls->isChecked()) << "a new rule picks its own balls";
    EXPECT_EQ(d->chk_seq_own_balls->text(), QStringLiteral("own balls"));
    // The box must be reachable with Tab.
    EXPECT_TRUE(d->chk_seq_own_balls->focusPolicy() & Qt::TabFocus);

    struct Rule {
        const char *name, *howMany;
        bool ownBalls;
    };
    const Rule rules[] = {{"three random", "3", false}, {"bonus", "1", true}};
    for (const Rule &r : rules) {
        Choose(*d, r.howMany, "random");
        d->txt_seq_name->setText(QString::fromUtf8(r.name));
        d->chk_seq_own_balls->setChecked(r.ownBalls);
        d->btnAddClick();
    }
    EXPECT_EQ(Lines(*d), (QStringList{QStringLiteral("three random - 3 random"), QStringLiteral("bonus - 1 random")}));
    TLotterySequenceList &list = *d->Prefs->Sequences;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rules[i].name);
        EXPECT_EQ(list.Sequence(list.FindNonNil(i))->OwnBalls, rules[i].ownBalls);
        // The box is set opposite to the stored value before the click, so the check shows that
        // the click loaded the value from the rule.
        d->chk_seq_own_balls->setChecked(!rules[i].ownBalls);
        d->lst_rules->setCurrentRow(i);
        d->lst_rulesClick();
        EXPECT_EQ(d->chk_seq_own_balls->isChecked(), rules[i].ownBalls);
    }

    // Replace the second rule with the box off: the rule takes it, and a
    // pool of its own stays one.
    list.Sequence(list.FindNonNil(1))->Apart = true;
    d->lst_rules->setCurrentRow(1);
    d->lst_rulesClick();
    d->chk_seq_own_balls->setChecked(false);
    d->txt_seq_name->setText(QStringLiteral("extra"));
    d->btn_replaceClick();
    const TLotterySequence *replaced = list.Sequence(list.FindNonNil(1));
    EXPECT_FALSE(replaced->OwnBalls);
    EXPECT_TRUE(replaced->Apart);
    EXPECT_EQ(d->lst_rules->item(1)->text(), QStringLiteral("extra - 1 random"));

    // Through the file and a refill: the same lines, the same boxes.
    d->btn_okClick();
    TLotteryPrefs p;
    p.Load("uk");
    std::vector<bool> stored;
    p.Sequences->ForEachItem(
        [&](int, TObject *o) { stored.push_back(static_cast<TLotterySequence *>(o)->OwnBalls); });
    EXPECT_EQ(stored, (std::vector<bool>{false, false}));
    d->FillControls();
    EXPECT_EQ(Lines(*d), (QStringList{QStringLiteral("three random - 3 random"), QStringLiteral("extra - 1 random")}));
}

} // namespace

TEST_F(OptionsDialogTest, ChoosingALanguageIsRememberedForTheNextStart)
{
    // Klingon is switched off with 0, and DEFAULT stands for the built-in language.
    WriteAll(folder_ + "Lang.ini", "[Config]\r\nlanguage=DEFAULT\r\n\r\n"
                                   "[LANGUAGES]\r\nDEFAULT=1\r\nDeutsch=1\r\nKlingon=0\r\n");
    auto d = Open();
    std::vector<std::string> offered;
    for (int i = 0; i < d->lst_language->count(); ++i)
        offered.push_back(d->lst_language->itemText(i).toStdString());
    // A language switched off in the list is not offered; the built-in one
    // is named "English" and still stored as "DEFAULT".
    EXPECT_EQ(offered, (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(d->lst_language->currentText(), "English");
    // Choosing the language already in use keeps "DEFAULT" as the translator's language.
    emit d->lst_language->activated(0);
    EXPECT_EQ(GetTranslator().Language(), "DEFAULT");
    // Whatever that first choice may have shown is dropped here, so the next check counts only the
    // box caused by the switch.
    strayBoxes_->Requests.clear();

    d->lst_language->setCurrentIndex(1);
    // The switch asks for a restart with exactly one box, and the fixture's capture takes it.
    emit d->lst_language->activated(1);
    ASSERT_EQ(strayBoxes_->Requests.size(), 1u);
    EXPECT_EQ(strayBoxes_->Requests[0].Text, "please restart the application for the language choice to take effect");
    strayBoxes_->Requests.clear();

    // The choice reaches the file when the translator is released at the end.
    d.reset();
    // Releasing the translator writes the chosen language into Lang.ini. The next GetTranslator
    // reads it back from that file, as the last assertion shows.
    ReleaseTranslator();
    const std::string file = ReadFileBytes(folder_ + "Lang.ini");
    EXPECT_NE(file.find("[Config]\r\nlanguage=Deutsch\r\n"), std::string::npos) << file;
    EXPECT_EQ(GetTranslator().Language(), "Deutsch");
}
