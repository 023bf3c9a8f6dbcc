#include "core/AppInfo.h"
#include "controls/ChevronButton.h"
#include "help/AboutBox.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/gui/helpers_testutil.h"

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppInfo(2, "3.2", "Number Lotora", kAppCopyright, kAppWebAddress); }
    void ClickIcon() { QTest::mouseClick(box_.ProgramIcon, Qt::LeftButton); }
    bool ControlsVisible() const { return box_.Panel1->isVisible() && box_.pnl_info->isVisible(); }
    int Credits(const TDialogCapture &c) const
    {
        int n = 0;
        for (const auto &r : c.Requests)
            n += r.Text == "sorry credits screen not yet developed";
        return n;
    }
    // Clicks the icon once; if the credits message comes, ends its wait by
    // a key press after checking the controls were hidden meanwhile.
    void ClickIconAndAnswer(bool *hiddenWhileWaiting)
    {
        QTimer::singleShot(50, [&] {
            *hiddenWhileWaiting = !box_.Panel1->isVisible() && !box_.pnl_info->isVisible();
            QTest::keyClick(&box_, Qt::Key_Space);
        });
        ClickIcon();
        QTest::qWait(100);
    }
    TAboutBox box_;
};

TEST_F(AboutBoxTest, LabelsFilledOnFirstActivationOnly)
{
    EXPECT_EQ(box_.windowTitle(), "About");
    EXPECT_EQ(box_.size(), QSize(441, 464));
    EXPECT_FALSE(box_.LabelsFilled);
    box_.show();
    EXPECT_TRUE(box_.LabelsFilled);
    EXPECT_EQ(box_.lbl_ProductName->text(), "Number Lotora");
    EXPECT_EQ(box_.Version->text(), "Version 2.3.2");
    // The maker's name keeps its place but loses its marks.
    std::string copyright = kAppCopyright;
    std::erase(copyright, '#');
    EXPECT_EQ(box_.lbl_copyright->text().toStdString(), copyright);
    // The program has no web site: no address, and no link that leads
    // nowhere (nor one a Tab or Alt+letter could reach).
    EXPECT_STREQ(kAppWebAddress, "");
    EXPECT_EQ(box_.btn_url->text().toStdString(), "");
    EXPECT_FALSE(box_.btn_url->isVisible());
    EXPECT_EQ(box_.btn_ok->text().toStdString(), "Close");
    EXPECT_TRUE(box_.Memo1->isReadOnly());
    const QString memo = box_.Memo1->toPlainText();
    EXPECT_TRUE(memo.contains("Terms of use"));
    EXPECT_TRUE(memo.contains("\"AS IS\""));

    box_.hide();
    SetAppInfo(3, "0", "other", "x", "https://other.example/");
    box_.show();
    EXPECT_EQ(box_.Version->text(), "Version 2.3.2");
    EXPECT_EQ(box_.btn_url->text().toStdString(), kAppWebAddress);
    box_.hide();
}

TEST_F(AboutBoxTest, CreditsAfterTheNinthClickUntilClosedWithClose)
{
    box_.show();
    TDialogCapture capture;
    for (int i = 0; i < 8; ++i)
        ClickIcon();
    EXPECT_EQ(Credits(capture), 0);
    EXPECT_TRUE(ControlsVisible());

    bool hidden = false;
    ClickIconAndAnswer(&hidden); // the ninth
    EXPECT_EQ(Credits(capture), 1);
    EXPECT_TRUE(hidden) << "the controls stay visible while the message waits";
    EXPECT_TRUE(ControlsVisible());
    EXPECT_TRUE(box_.isVisible()) << "a key must not close the box";

    hidden = false;
    ClickIconAndAnswer(&hidden); // every further click shows it again
    EXPECT_EQ(Credits(capture), 2);
    EXPECT_TRUE(hidden);

    // Close resets the count: eight more clicks after reopening do nothing.
    box_.btn_ok->click();
    EXPECT_FALSE(box_.isVisible());
    EXPECT_EQ(box_.IconClicks, 0);
    box_.show();
    for (int i = 0; i < 8; ++i)
        ClickIcon();
    EXPECT_EQ(Credits(capture), 2);
    box_.hide();
}

TEST_F(AboutBoxTest, ClosingTheBoxEndsTheCreditsWait)
{
    box_.show();
    TDialogCapture capture;
    box_.IconClicks = 16;
    QTimer::singleShot(50, [&] { box_.close(); });
    ClickIcon();
    EXPECT_EQ(Credits(capture), 1);
    EXPECT_FALSE(box_.isVisible());
    EXPECT_FALSE(box_.KeyPressed);
}

TEST_F(AboutBoxTest, WebAddressButtonOpensTheAddressUnchanged)
{
    // A build that has an address shows it as a link.
    const std::string address = "https://lotora.test/?a=1&b=2";
    SetAppInfo(2, "3.2", "Number Lotora", kAppCopyright, address);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TStandInBrowser browser(tmp.path().toStdString());
    box_.show();
    EXPECT_TRUE(box_.btn_url->isVisible());
    EXPECT_EQ(box_.btn_url->text().toStdString(), address);
    box_.btn_url->click();
    EXPECT_EQ(browser.WaitForArgs(), std::vector<std::string>{address});
    box_.hide();
}

// The package's copyright file (dist/copyright, machine-readable) states the
// copyright line and the terms of use exactly as the about box shows them.
TEST_F(AboutBoxTest, PackageCopyrightFileStatesTheAboutBoxTerms)
{
    std::ifstream in(LOTORA_SOURCE_DIR "/dist/copyright");
    ASSERT_TRUE(in) << "no dist/copyright";
    std::string line, copyright, license;
    std::vector<std::string> paragraphs;
    bool inLicenseText = false;
    while (std::getline(in, line)) {
        if (line.rfind("Copyright: ", 0) == 0)
            copyright = line.substr(11);
        if (line.rfind("License: ", 0) == 0) {
            // The stand-alone paragraph carries the text, the Files one the name.
            inLicenseText = line.substr(9) == license;
            license = line.substr(9);
            if (inLicenseText)
                paragraphs.emplace_back();
            continue;
        }
        if (!inLicenseText || line.empty() || line[0] != ' ')
            continue;
        if (line == " .")
            paragraphs.emplace_back();
        else
            paragraphs.back() += (paragraphs.back().empty() ? "" : " ") + line.substr(1);
    }
    std::string shown = kAppCopyright;
    std::erase(shown, '#');
    EXPECT_EQ(copyright, shown);
    std::string terms;
    for (const std::string &p : paragraphs)
        terms += (terms.empty() ? "" : "\n\n") + p;
    EXPECT_FALSE(terms.empty()) << "no license text in dist/copyright";
    EXPECT_EQ(terms, TAboutBox::TermsText());
}
