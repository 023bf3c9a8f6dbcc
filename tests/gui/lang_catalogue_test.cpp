// The shipped language file against the windows: every window of the program
// is created with the translator collecting, the cheap paths that show status
// texts and messages are run, and afterwards the catalogue must not have
// grown (every text the windows showed was already in it), and every
// catalogued text must have its German and French translation with the same
// variable parts.
#include "app/MainWindow.h"
#include "display/Ballrack.h"
#include "display/ballGrid.h"
#include "app/PickedWindow.h"
#include "core/pick/PickSession.h"
#include "help/AboutBox.h"
#include "core/text/TextEscape.h"
#include "core/lang/language.h"
#include "machine/Machine.h"
#include "options/options.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"
#include "tests/core/storage_testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Marks(const std::string &s) { return int(std::count(s.begin(), s.end(), '#')); }

class LangCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearTerminating();
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString() + "/";
        const std::string real = ProgramFolder();
        for (const char *name : {"lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
            QFile::copy(QString::fromStdString(real + name), QString::fromStdString(folder_ + name));
        // The shipped file, switched to collecting.
        std::string text = ReadFileBytes(LOTORA_SOURCE_DIR "/data/Lang.ini");
        const std::string key = "language=DEFAULT";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.insert(at, "collect=1\r\n");
        std::ofstream(folder_ + "Lang.ini", std::ios::binary) << text;
        SetProgramFolderOverride(folder_);
        ReleaseTranslator();
        ASSERT_TRUE(GetTranslator().Collect());
        ASSERT_EQ(GetTranslator().Language(), "DEFAULT");
    }
    void TearDown() override
    {
        ReleaseTranslator();
        SetProgramFolderOverride("");
        ClearTerminating();
    }

    // Runs every window and the paths that show texts, then writes the
    // language file back.
    void RunWindows(std::vector<std::string> &shown)
    {
        QWidget *credits = nullptr; // the box waiting for a key after its message
        TDialogHook previous = SetDialogHook([&](const TDialogRequest &r) {
            shown.push_back(r.Text);
            if (credits)
                QTimer::singleShot(0, credits, [credits] { QTest::keyClick(credits, Qt::Key_Space); });
            return true;
        });
        {
            Tfrm_lotora main;
            Tfrm_options options(&main);
            TAboutBox about(&main);
            TfrmPicked picked;
            main.SetWindows(&options, &about, &picked);
            main.show();
            main.FormActivate();

            // Main window: the status texts of the pick workflow.
            main.RackClick(); // nothing picked yet
            main.MachineAllBallsDropped();
            main.MachineSelectStart();
            main.MachineBallEjected();
            main.MachineSelectBall(5);
            main.MachineSelectSequence(1, nullptr);
            main.MachineSequenceIncomplete();
            main.RackClick(); // the rack is busy adding
            main.ball_rack->SetMode(rmNone);
            main.RackClick(); // copies the picked number
            main.Prefs->KeepPicking = true;
            main.Prefs->RemovePicked = true;
            main.Prefs->PickCount = 200; // more than are left: stops
            main.Session->PickComplete();
            main.Session->StartPicking(true);
            main.RackClick(); // running, not selecting yet
            main.Prefs->KeepPicking = false;
            main.Prefs->RemovePicked = false;
            main.Prefs->Tickets = 2;
            main.Session->PickComplete(); // the first of two tickets: the second starts
            main.Session->StopPicking();
            for (const std::string &s : main.StatusHistory)
                shown.push_back(s);
            EXPECT_GE(main.StatusHistory.size(), 12u);

            // Options dialog: its messages.
            options.ColourDepth = [] { return 4; };
            options.show();
            options.FormActivate();
            QApplication::processEvents();
            options.chk_sequences->setChecked(true);
            options.chk_rendered->setChecked(false);
            options.chk_rendered->setChecked(true); // asks about colours
            options.btn_save_prefsClick();          // "Saved"
            options.lst_profiles->setEditText("no=name");
            options.btn_save_prefsClick(); // refused name
            options.lst_languageSelect();
            options.lst_how_many->setCurrentIndex(-1);
            options.btnAddClick(); // how many?
            options.lst_how_many->setCurrentIndex(0);
            options.lstType->setCurrentIndex(-1);
            options.btnAddClick(); // which type?
            options.lstType->setCurrentIndex(1);
            options.lst_rules->clearSelection();
            options.btn_replaceClick(); // nothing to replace
            options.lstTypeChange();
            options.btnAddClick(); // a range needs two numbers
            options.lstType->setCurrentIndex(2);
            options.lstTypeChange();
            options.btnAddClick(); // more numbers needed
            options.btnDeleteClick(); // nothing to delete
            options.hide();

            // About box: labels, and the credits message (answered by a key).
            about.show();
            QApplication::processEvents();
            credits = &about;
            for (int i = 0; i < 9; ++i)
                about.ProgramIconClick();
            credits = nullptr;
            about.close();

            // Picked-numbers window with one logged row.
            picked.show();
            QApplication::processEvents();
            picked.ballGrid1DblClick(picked.ballGrid1); // copies the log
            picked.btn_clearClick();                    // asks first
            // A damaged history: said, with the place and what was wrong.
            {
                std::ofstream(folder_ + "damaged.csv", std::ios::binary) << "x\"y\r\n";
            }
            picked.SetHistory(std::make_unique<TPickHistory>(folder_ + "damaged.csv"));
            picked.close();
            shown.push_back(PickedBallText(5, 1));
        }
        SetDialogHook(previous);
        ReleaseTranslator();
    }

    QTemporaryDir dir_;
    std::string folder_;
};

TEST_F(LangCatalogueTest, EveryShownTextIsCataloguedAndTranslated)
{
    const std::string file = folder_ + "Lang.ini";
    int before = 0;
    {
        Tinifile ini(file);
        before = ini.ReadInteger("DEFAULT", "count", 0);
    }
    ASSERT_GT(before, 100);

    std::vector<std::string> shown;
    RunWindows(shown);
    // The paths above did show their messages.
    for (const char *expected : {"Saved", "Nothing selected to delete", "You must select more numbers",
                                 "sorry credits screen not yet developed", "not enough balls left, stopping",
                                 "numbers have been copied to clipboard",
                                 "Picked ball number 5", "numbers (5) copied to paste buffer",
                                 "Picking ticket 2 of 2"})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const std::string &s) { return s.rfind(expected, 0) == 0; }))
            << expected;

    Tinifile ini(file);
    const int after = ini.ReadInteger("DEFAULT", "count", 0);
    for (int i = before + 1; i <= after; ++i)
        ADD_FAILURE() << "not catalogued: \""
                      << TextEscape.Unescape(ini.ReadString("DEFAULT", std::to_string(i), "")) << "\"";
    EXPECT_EQ(after, before);

    // Every entry has both translations, with as many variable parts.
    for (int i = 1; i <= after; ++i) {
        const std::string key = std::to_string(i);
        const std::string source = TextEscape.Unescape(ini.ReadString("DEFAULT", key, ""));
        EXPECT_FALSE(source.empty()) << key;
        for (const char *language : {"Deutsch", "Français"}) {
            const std::string t = ini.ReadString(language, key, "");
            EXPECT_FALSE(t.empty()) << language << " lacks \"" << source << "\"";
            EXPECT_EQ(Marks(t), Marks(source)) << language << ": \"" << t << "\" for \"" << source << "\"";
        }
    }
    // Collecting in the default language writes no other section.
    EXPECT_EQ(ReadFileBytes(file).find("[Config]\r\ncollect=1\r\nlanguage=DEFAULT\r\n"), 0u);
}

} // namespace
