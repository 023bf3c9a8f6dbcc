// OpenInBrowser against a stand-in "xdg-open" on PATH that records the
// arguments it was started with.
#include "desktop/Desktop.h"
#include "core/platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/gui/helpers_testutil.h"

namespace fs = std::filesystem;

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path().toStdString();
        browser_ = std::make_unique<TStandInBrowser>(root_ + "/bin");
        fs::create_directories(root_ + "/prog");
        fs::create_directories(root_ + "/cwd/help");
        std::ofstream(root_ + "/prog/index.htm") << "<p>contents</p>";
        std::ofstream(root_ + "/cwd/help/index.htm") << "<p>local</p>";
        std::ofstream(root_ + "/cwd/local.htm") << "<p>local</p>";
        SetProgramFolderOverride(root_ + "/prog");
        oldCwd_ = fs::current_path();
        fs::current_path(root_ + "/cwd");
    }
    void TearDown() override
    {
        fs::current_path(oldCwd_);
        SetProgramFolderOverride("");
        browser_.reset();
    }
    QTemporaryDir tmp_;
    std::string root_;
    std::unique_ptr<TStandInBrowser> browser_;
    fs::path oldCwd_;
};

TEST_F(BrowserTest, FileWithAwkwardPathArrivesAsOneFileAddress)
{
    // The folder name mixes spaces, double quotes, a semicolon and a $( ) substitution; if the
    // path ever passed through a shell, a file named pwned would appear in the working folder or
    // in this folder, which the last two checks look for.
    const std::string dir = root_ + "/my \"help\"; pages $(touch pwned)";
    fs::create_directories(dir);
    const std::string page = dir + "/it's a page #1.htm";
    std::ofstream(page) << "<p>page</p>";

    TMisclib::OpenInBrowser(page, true);
    const auto args = browser_->WaitForArgs();
    ASSERT_EQ(args.size(), 1u);
    const std::string &a = args[0];
    EXPECT_EQ(a.rfind("file:///", 0), 0u) << a;
    EXPECT_EQ(QUrl(QString::fromStdString(a)).toLocalFile().toStdString(), page) << a;
    EXPECT_EQ(a.find(' '), std::string::npos) << a;
    EXPECT_EQ(a.find('#'), std::string::npos) << a; // would end the path in a browser
    EXPECT_EQ(TMisclib::BrowserCommand(), browser_->Program());
    EXPECT_FALSE(fs::exists(root_ + "/cwd/pwned"));
    EXPECT_FALSE(fs::exists(dir + "/pwned"));
}

TEST_F(BrowserTest, FileTargetsAreFoundAsWrittenOrInTheProgramFolder)
{
    struct Case {
        std::string target, opensFile;
    };
    const Case cases[] = {
        {"index.htm", root_ + "/prog/index.htm"},           // bare name: program folder
        {"help/index.htm", root_ + "/cwd/help/index.htm"},  // as written, made absolute
        {root_ + "/prog/index.htm", root_ + "/prog/index.htm"},
    };
    for (const auto &c : cases) {
        // Clear forgets the previous case's arguments, so WaitForArgs reports only this start.
        browser_->Clear();
        TMisclib::OpenInBrowser(c.target, true);
        const auto args = browser_->WaitForArgs();
        ASSERT_EQ(args.size(), 1u) << c.target;
        EXPECT_EQ(args[0], "file://" + c.opensFile) << c.target;
    }
}

TEST_F(BrowserTest, WebAddressArrivesUnchanged)
{
    // A web address passes through byte for byte as one argument, with its spaces, quotes,
    // semicolon, $( ) and fragment left unencoded.
    const std::string url = "https://example.org/a b/?q=1&r=\"2\";x=$(id)#top";
    TMisclib::OpenInBrowser(url, false);
    const auto args = browser_->WaitForArgs();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], url);
}

TEST_F(BrowserTest, MissingFilesRaiseAndStartNothing)
{
    // In every message a relative target is shown under the program folder, including
    // help/nope.htm; a bare name that exists only in the working folder gives the second wording,
    // "does not exist".
    const std::string prog = root_ + "/prog/";
    struct Case {
        std::string target, message;
    };
    const Case cases[] = {
        {"nope.htm", "unable to find file " + prog + "nope.htm"},
        {"help/nope.htm", "unable to find file " + prog + "help/nope.htm"},
        {root_ + "/gone.htm", "unable to find file " + root_ + "/gone.htm"},
        // Found beside the current folder, but a bare name means the program's folder.
        {"local.htm", "file " + prog + "local.htm does not exist"},
    };
    // Each failing target must throw std::runtime_error with exactly the expected text; a call
    // that returns normally counts as a failure.
    for (const auto &c : cases) {
        try {
            TMisclib::OpenInBrowser(c.target, true);
            ADD_FAILURE() << "no error for " << c.target;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Then a good one: the only start the stand-in ever saw.
    TMisclib::OpenInBrowser("index.htm", true);
    const auto args = browser_->WaitForArgs();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], "file://" + prog + "index.htm");
    EXPECT_EQ(browser_->Starts(), 1);
}
