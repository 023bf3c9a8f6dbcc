// The main window and the about box in every shipped language: no control
// lies outside its window, cuts its caption or overlaps another, and the
// accelerators stay unique.
#include "app/MainWindow.h"
#include "help/AboutBox.h"
#include "core/lang/language.h"
#include "platform/Application.h"
#include "core/platform/ProgramFolder.h"
#include "tests/gui/lang_layoutcheck.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

#include <string>

namespace {

using namespace langcheck;

struct TWindowCase {
    const char *Language;
    const char *Code;
    const char *Quit;  // the Quit button's caption
    const char *Close; // the about box's Close button
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const TWindowCase &c, std::ostream *os) { *os << c.Language; }

class LangWindowLayoutTest : public ::testing::TestWithParam<TWindowCase> {
protected:
    void SetUp() override
    {
        ClearTerminating();
        ASSERT_TRUE(dir_.isValid());
        const std::string folder = dir_.path().toStdString() + "/";
        const std::string real = ProgramFolder();
        for (const char *name : {"lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
            QFile::copy(QString::fromStdString(real + name), QString::fromStdString(folder + name));
        WriteLangFile(folder + "Lang.ini", GetParam().Language);
        SetProgramFolderOverride(folder);
        ReleaseTranslator();
    }
    void TearDown() override
    {
        ReleaseTranslator();
        SetProgramFolderOverride("");
        ClearTerminating();
    }
    QTemporaryDir dir_;
};

TEST_P(LangWindowLayoutTest, MainWindowAndAboutBoxFit)
{
    const TWindowCase &c = GetParam();
    Tfrm_lotora main;
    TAboutBox about(&main);
    main.SetWindows(nullptr, &about, nullptr);
    main.show();
    main.FormActivate();
    QApplication::processEvents();
    EXPECT_EQ(main.btn_quit->text().toStdString(), c.Quit);
    CheckContainer(&main, "main");
    // The status line keeps the window's whole width for its texts.
    EXPECT_EQ(main.pnl_status->width(), main.width());
    CheckAccelerators(&main, 2);

    about.show();
    QApplication::processEvents();
    EXPECT_EQ(about.btn_ok->text().toStdString(), c.Close);
    CheckContainer(&about, "about");
    CheckContainer(about.Panel1, "about/Panel1");
    about.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, LangWindowLayoutTest,
                         ::testing::Values(TWindowCase{"DEFAULT", "en", "Quit", "Close"},
                                           TWindowCase{"Deutsch", "de", "Beenden", "Schlie\xc3\x9f" "en"},
                                           TWindowCase{"Fran\xc3\xa7" "ais", "fr", "Quitter", "Fermer"}),
                         [](const auto &info) { return std::string(info.param.Code); });

} // namespace
