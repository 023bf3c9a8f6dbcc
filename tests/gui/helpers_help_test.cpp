// F1 help: the help index, the pages it names, and the stand-in browser that
// receives them.
#include "help/HtmlHelp.h"
#include "core/lang/language.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/storage_testutil.h"
#include "tests/gui/helpers_testutil.h"

namespace fs = std::filesystem;

// The main window has context 1 and holds one edit; the options dialog is its child with context
// 100, and its edit sits inside an extra page widget that has no context of its own. The program
// folder and the working folder are separate temporary folders, so a page is found only where the
// engine really looks.
class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path().toStdString();
        prog_ = root_ + "/prog/";
        fs::create_directories(prog_);
        fs::create_directories(root_ + "/cwd");
        browser_ = std::make_unique<TStandInBrowser>(root_ + "/bin");
        SetProgramFolderOverride(prog_);
        oldCwd_ = fs::current_path();
        fs::current_path(root_ + "/cwd");
        // Releasing the engine before InstallHtmlHelp makes that call create a fresh engine;
        // otherwise one left over from an earlier test would be reused.
        THtmlHelpEngine::Release();

        main_ = std::make_unique<QWidget>();
        SetHelpContext(main_.get(), 1);
        mainEdit_ = new QLineEdit(main_.get());
        InstallHtmlHelp(main_.get());
        options_ = std::make_unique<QDialog>(main_.get());
        SetHelpContext(options_.get(), 100);
        auto *page = new QWidget(options_.get());
        optionsEdit_ = new QLineEdit(page);
    }
    void TearDown() override
    {
        // options_ is a child of main_, so it must be deleted first; deleting main_ first would
        // also delete the dialog, and options_ would then delete it a second time.
        options_.reset();
        main_.reset();
        THtmlHelpEngine::Release();
        ReleaseTranslator(); // a test may have made one on this folder's Lang.ini
        fs::current_path(oldCwd_);
        SetProgramFolderOverride("");
        browser_.reset();
    }
    void Write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }
    // What one F1 press on w started, or {} when nothing started.
    std::vector<std::string> PressF1(QWidget *w)
    {
        // Clearing first ensures the result holds only what this one F1 press started.
        browser_->Clear();
        QTest::keyClick(w, Qt::Key_F1);
        return browser_->WaitForArgs();
    }

    QTemporaryDir tmp_;
    std::string root_, prog_;
    std::unique_ptr<TStandInBrowser> browser_;
    fs::path oldCwd_;
    std::unique_ptr<QWidget> main_;
    std::unique_ptr<QDialog> options_;
    QLineEdit *mainEdit_ = nullptr;
    QLineEdit *optionsEdit_ = nullptr;
};

TEST_F(HtmlHelpTest, F1OpensThePageOfTheNearestContext)
{
    // This index uses \r\n line ends while the other tests use \n, so both forms must be read.
    Write(prog_ + "help.ini", "[lotora]\r\n100=options.htm\r\n");
    Write(prog_ + "options.htm", "<p>options</p>");
    Write(prog_ + "index.htm", "<p>contents</p>");

    // The dialog's edit gets 100 from the dialog and not 1 from the main window, so the nearest
    // ancestor with a context wins.
    EXPECT_EQ(NearestHelpContext(optionsEdit_), 100);
    EXPECT_EQ(NearestHelpContext(mainEdit_), 1);
    EXPECT_EQ(PressF1(optionsEdit_), std::vector<std::string>{"file://" + prog_ + "options.htm"});
    // The main window's context 1 has no entry: the contents page.
    EXPECT_EQ(PressF1(mainEdit_), std::vector<std::string>{"file://" + prog_ + "index.htm"});
    // F1 with a modifier is not a help request.
    browser_->Clear();
    // Since no start is expected, there is nothing to wait for; the test waits a fixed 200 ms and
    // then checks that Starts() is still zero.
    QTest::keyClick(optionsEdit_, Qt::Key_F1, Qt::ShiftModifier);
    QTest::qWait(200);
    EXPECT_EQ(browser_->Starts(), 0);
}

TEST_F(HtmlHelpTest, ContentsPageAndLocationFromTheIndex)
{
    const std::string pages = root_ + "/pages/";
    fs::create_directories(pages);
    // The program folder's index only points to pages/ through location=, and its own 100 entry
    // must be ignored: the index in pages/ names both the dialog page and the contents page, and
    // both resolve inside pages/.
    Write(prog_ + "help.ini", "[info]\nlocation=" + pages + "\n[lotora]\n100=wrong.htm\n");
    Write(pages + "help.ini", "[info]\ncontents=start.htm\n[lotora]\n100=dialog.htm\n");
    Write(pages + "dialog.htm", "x");
    Write(pages + "start.htm", "x");
    EXPECT_EQ(PressF1(optionsEdit_), std::vector<std::string>{"file://" + pages + "dialog.htm"});
    EXPECT_EQ(PressF1(mainEdit_), std::vector<std::string>{"file://" + pages + "start.htm"});
    browser_->Clear();
    // A contents request returns true and opens the same contents page that F1 gives for a context
    // with no entry.
    EXPECT_TRUE(HelpContentsRequest());
    EXPECT_EQ(browser_->WaitForArgs(), std::vector<std::string>{"file://" + pages + "start.htm"});
}

TEST_F(HtmlHelpTest, MissingPageShowsTheEngineMessage)
{
    // A listed page that is missing gives one information box with the engine's message, sends
    // nothing to the error reports and starts no browser.
    Write(prog_ + "help.ini", "[lotora]\n100=missing.htm\n");
    TDialogCapture capture;
    TErrorReportCapture errors;
    QTest::keyClick(optionsEdit_, Qt::Key_F1);
    ASSERT_EQ(capture.Requests.size(), 1u);
    EXPECT_EQ(capture.Requests[0].Kind, TDialogKind::Information);
    EXPECT_EQ(capture.Requests[0].Text,
              "unable to file help file: missing.htm\napplication may not have been installed correctly");
    EXPECT_TRUE(errors.Messages.empty());
    QTest::qWait(200);
    EXPECT_EQ(browser_->Starts(), 0);
}

TEST_F(HtmlHelpTest, NoIndexAndDamagedIndex)
{
    // No help.ini at all: the contents page, found in the program's folder.
    Write(prog_ + "index.htm", "x");
    Write(prog_ + "options.htm", "x");
    // With no index, even context 100 opens the contents page, although options.htm exists.
    EXPECT_EQ(PressF1(optionsEdit_), std::vector<std::string>{"file://" + prog_ + "index.htm"});

    // A damaged index answers from what was read before the bad line.
    THtmlHelpEngine::Release();
    // Releasing and reinstalling drops what the engine read earlier, so the index written next is
    // read afresh.
    InstallHtmlHelp(main_.get());
    // The "[broken" line has no closing bracket: 100=options.htm before it still counts,
    // 1=main.htm after it does not, so the main window falls back to the contents page and no
    // error is reported.
    Write(prog_ + "help.ini", "[lotora]\n100=options.htm\n[broken\n1=main.htm\n");
    TErrorReportCapture errors;
    EXPECT_EQ(PressF1(optionsEdit_), std::vector<std::string>{"file://" + prog_ + "options.htm"});
    EXPECT_EQ(PressF1(mainEdit_), std::vector<std::string>{"file://" + prog_ + "index.htm"});
    EXPECT_TRUE(errors.Messages.empty());
}

TEST_F(HtmlHelpTest, KeywordAndPopupRequestsDoNothing)
{
    Write(prog_ + "index.htm", "x");
    TDialogCapture capture;
    ASSERT_NE(THtmlHelpEngine::Instance(), nullptr);
    // The keyword command, the popup-position command and an unknown number each return true and
    // set callHelp to false, while nothing starts and no dialog appears.
    for (int command : {int(HELP_KEY), int(HELP_SETPOPUP_POS), 42}) {
        bool callHelp = true;
        EXPECT_TRUE(THtmlHelpEngine::Instance()->HandleHelp(std::uint16_t(command), 100, callHelp));
        EXPECT_FALSE(callHelp);
    }
    EXPECT_TRUE(HelpKeywordRequest(5));
    QTest::qWait(200);
    EXPECT_EQ(browser_->Starts(), 0);
    EXPECT_TRUE(capture.Requests.empty());
    // Only the first help component makes the engine.
    THtmlHelpEngine *engine = THtmlHelpEngine::Instance();
    // A second help component on the same owner reuses the existing engine, and its SetHelpSection
    // changes that engine's Section.
    THtmlHelp second(main_.get());
    second.SetHelpSection("other");
    EXPECT_EQ(THtmlHelpEngine::Instance(), engine);
    EXPECT_EQ(engine->Section, "other");
    // Without an owner nothing is made.
    THtmlHelpEngine::Release();
    // With a null owner no engine is created, so a contents request returns false.
    THtmlHelp orphan(nullptr);
    EXPECT_EQ(THtmlHelpEngine::Instance(), nullptr);
    EXPECT_FALSE(HelpContentsRequest());
}

TEST_F(HtmlHelpTest, F1OpensThePageInTheRunningLanguage)
{
    // A section named after a language, such as "[lotora Deutsch]", replaces the plain section's
    // entries for that language; the language with a non-ASCII name is written as UTF-8 bytes.
    Write(prog_ + "help.ini", "[info]\ncontents=index.htm\n[info Deutsch]\ncontents=index_de.htm\n"
                              "[lotora]\n1=main.htm\n100=options.htm\n"
                              "[lotora Deutsch]\n100=options_de.htm\n"
                              "[lotora Fran\xc3\xa7" "ais]\n100=options_fr.htm\n");
    for (const char *page : {"index.htm", "index_de.htm", "main.htm", "options.htm", "options_de.htm"})
        Write(prog_ + page, "x");
    // options_fr.htm is listed but missing: French falls back to English.
    struct Case {
        const char *language;
        QWidget *focus;
        const char *page;
    } cases[] = {
        {"Deutsch", optionsEdit_, "options_de.htm"},
        {"Deutsch", mainEdit_, "main.htm"}, // no German page of the main window
        {"Fran\xc3\xa7" "ais", optionsEdit_, "options.htm"},
        {"DEFAULT", optionsEdit_, "options.htm"},
    };
    for (const Case &c : cases) {
        // Rewriting Lang.ini and then releasing the translator makes GetTranslator read the new
        // language; the assert confirms it before F1 is pressed.
        Write(prog_ + "Lang.ini", std::string("[Config]\r\nlanguage=") + c.language + "\r\n");
        ReleaseTranslator();
        ASSERT_EQ(GetTranslator().Language(), c.language);
        EXPECT_EQ(PressF1(c.focus), std::vector<std::string>{"file://" + prog_ + c.page}) << c.language;
    }
    // The contents in German.
    Write(prog_ + "Lang.ini", "[Config]\r\nlanguage=Deutsch\r\n");
    ReleaseTranslator();
    browser_->Clear();
    EXPECT_TRUE(HelpContentsRequest());
    EXPECT_EQ(browser_->WaitForArgs(), std::vector<std::string>{"file://" + prog_ + "index_de.htm"});
}

// Runs on the real help index and pages installed beside the test program. Context 0 in the list
// marks the contents request, and every request must open its page with no message box.
TEST(HtmlHelpShipped, EveryContextOfTheShippedIndexOpensAPageBesideTheProgram)
{
    // The help index and pages installed beside this program.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TStandInBrowser browser(tmp.path().toStdString());
    THtmlHelpEngine::Release();
    QWidget owner;
    InstallHtmlHelp(&owner);
    const std::string prog = ProgramFolder();
    for (auto [context, page] : {std::pair{1, "main.htm"}, std::pair{100, "options.htm"},
                                 std::pair{0, "index.htm"}}) {
        browser.Clear();
        TDialogCapture capture;
        if (context)
            HelpContextRequest(context);
        else
            HelpContentsRequest();
        EXPECT_TRUE(capture.Requests.empty()) << page;
        EXPECT_EQ(browser.WaitForArgs(), std::vector<std::string>{"file://" + prog + page});
    }
    // Releasing the engine before owner goes out of scope leaves no engine behind for later tests.
    THtmlHelpEngine::Release();
}

TEST(HtmlHelpShipped, EveryPageInEveryLanguageIsListedAndLinksToTheOthers)
{
    // For index, main and options, each of the English, _de and _fr pages must be non-empty and
    // link by href to all three versions, itself included. The index's language sections must name
    // the matching _de and _fr pages for the contents page and for contexts 1 and 100.
    Tinifile index(ProgramFolder() + "help.ini");
    for (const char *base : {"index", "main", "options"}) {
        const std::string en = std::string(base) + ".htm", de = std::string(base) + "_de.htm",
                          fr = std::string(base) + "_fr.htm";
        for (const std::string &page : {en, de, fr}) {
            const std::string text = ReadFileBytes(ProgramFolder() + page);
            ASSERT_FALSE(text.empty()) << page;
            for (const std::string &other : {en, de, fr})
                EXPECT_NE(text.find("href=\"" + other + "\""), std::string::npos) << page << " -> " << other;
        }
    }
    for (auto [section, language] : {std::pair{"Deutsch", "de"}, std::pair{"Fran\xc3\xa7" "ais", "fr"}}) {
        EXPECT_EQ(index.ReadString(std::string("info ") + section, "contents", ""),
                  std::string("index_") + language + ".htm");
        EXPECT_EQ(index.ReadString(std::string("lotora ") + section, "1", ""),
                  std::string("main_") + language + ".htm");
        EXPECT_EQ(index.ReadString(std::string("lotora ") + section, "100", ""),
                  std::string("options_") + language + ".htm");
    }
}
