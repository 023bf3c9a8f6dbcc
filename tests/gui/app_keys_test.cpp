// The keyboard, end to end on the offscreen platform: the underlined letters
// of the buttons with Alt, Space and Return on the main window, Escape in
// the options dialog and the about box, and the focus frame.
#include "app/MainWindow.h"
#include "core/machine/MachineModel.h"
#include "app/PickedWindow.h"
#include "display/Ballrack.h"
#include "controls/ChevronButton.h"
#include "help/AboutBox.h"
#include "machine/Machine.h"
#include "options/options.h"
#include "platform/Application.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/storage_testutil.h"
#include "tests/gui/window_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class KeyboardTest : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        TLotteryPrefs p;
        p.Load("uk");
        p.AnimationInterval = 1;
        p.Save("uk");
    }

    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        options_ = std::make_unique<Tfrm_options>();
        picked_ = std::make_unique<TfrmPicked>();
        window_->SetWindows(options_.get(), nullptr, picked_.get());
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        window_->FormActivate();
    }

    bool Running() const { return window_->btn_go->text().toStdString() == window_->StopCaption; }

};

// Alt+G starts a pick and Alt+S stops it; with the focus on the window
// itself, Space and Return do the same as Go/Stop.
TEST_F(KeyboardTest, AltLetterAndSpaceRunGoAndStop)
{
    Open();
    ASSERT_EQ(window_->GoCaption, "&Go");
    EXPECT_EQ(QApplication::focusWidget(), window_->btn_go); // the keyboard starts at Go
    QTest::keyClick(window_.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(window_->Machine->Running());
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(window_->Machine->Running());

    struct Case {
        const char *name;
        QWidget *focus;
        Qt::Key key;
    } cases[] = {{"Space on Go", window_->btn_go, Qt::Key_Space},
                 {"Return on Go", window_->btn_go, Qt::Key_Return},
                 {"Space on the window", window_.get(), Qt::Key_Space},
                 {"Return on the window", window_.get(), Qt::Key_Return}};
    for (const Case &c : cases) {
        c.focus->setFocus();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, c.key);
        EXPECT_TRUE(Running()) << c.name;
        QTest::keyClick(target, c.key);
        EXPECT_FALSE(Running()) << c.name;
    }
    // A letter without Alt does nothing here.
    QTest::keyClick(window_.get(), Qt::Key_G);
    EXPECT_FALSE(Running());
}

// Alt+O opens the options dialog; Escape closes it as Cancel: nothing the
// user changed is kept and the file is not written.
TEST_F(KeyboardTest, EscapeCancelsTheOptionsDialog)
{
    Open();
    const std::string path = folder_ + TLotteryPrefs::DefaultFileName;
    const std::string before = ReadFileBytes(path);
    bool shown = false;
    int seenPickCount = -1;
    QTimer::singleShot(0, [&] {
        // Runs inside the dialog's modal loop.
        shown = options_->isVisible();
        options_->Prefs->PickCount = 3; // a change that Cancel must drop
        seenPickCount = options_->Prefs->PickCount;
        QTest::keyClick(options_.get(), Qt::Key_Escape);
    });
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seenPickCount, 3);
    EXPECT_FALSE(options_->isVisible());
    EXPECT_EQ(options_->result(), QDialog::Rejected);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(window_->Prefs->PickCount, 6);
    EXPECT_TRUE(window_->btn_options->isEnabled());
}

// Escape closes the about box as its Close button does; other keys do not.
TEST_F(KeyboardTest, EscapeClosesTheAboutBox)
{
    TAboutBox about;
    about.show();
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// The focused button shows a dotted frame inside its outline, and Tab moves
// the focus through the main window's buttons from top to bottom.
TEST_F(KeyboardTest, FocusIsVisibleAndTabFollowsTheLayout)
{
    Open();
    ChevronButton *go = window_->btn_go;
    const QImage focused = go->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    window_->btn_about->setFocus();
    QApplication::processEvents();
    const QImage unfocused = go->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(focused, unfocused);
    const int inset = (go->height() - 2) / 2;
    EXPECT_EQ(focused.pixel(inset + 1, 3), 0xFF000000u); // the frame's top left dot, in the font's black
    EXPECT_NE(unfocused.pixel(inset + 1, 3), 0xFF000000u);

    // After Go: the drum, the rack under it, and round to the top again.
    const QWidget *order[] = {window_->btn_about,   window_->btn_quit,   window_->btn_options,
                              window_->btn_fullscreen, window_->btn_history, window_->btn_quick,
                              window_->btn_go,      window_->machine_view, window_->ball_rack,
                              window_->btn_about};
    for (const QWidget *expected : order) {
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// Tab from Go reaches the drum, whose release point then turns with the keys
// the way a drag turns it: the profile's angle follows, for the options
// dialog to save.
TEST_F(KeyboardTest, TheDrumsReleasePointTurnsWithTheKeys)
{
    Open();
    window_->btn_go->setFocus();
    QTest::keyClick(window_->btn_go, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window_->machine_view);
    const int start = window_->Machine->GetReleaseAngle();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window_->machine_view, Qt::Key_Right);
    QTest::keyClick(window_->machine_view, Qt::Key_PageUp);
    const int expect = TLotteryMachine::TurnedReleaseAngle(start, 13);
    ASSERT_NE(expect, start);
    EXPECT_EQ(window_->Machine->GetReleaseAngle(), expect);
    EXPECT_EQ(window_->Prefs->ReleaseAngle, expect);
    // Tab goes on to the rack: the drum does not keep it.
    QTest::keyClick(window_->machine_view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window_->ball_rack);
}

} // namespace
