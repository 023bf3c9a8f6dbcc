// Every window opens inside its screen's available area, on screens of
// several sizes and scale factors: the main window (its layout shrinks where
// the screen is too small for it), the options dialog (its pages scroll, its
// bottom bar stays in sight), the about box, and the picked-numbers window,
// which goes below the main window where it fits and inside the screen where
// it does not (full screen). Each screen is a child process of its own on the
// offscreen platform, whose screen size a configuration file sets.
#include "help/AboutBox.h"
#include "tests/gui/child_process.h"
#include "tests/gui/window_fixture.h"

#include "controls/ChevronButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <string>

namespace {

const char *const kChildVariable = "LOTORA_SCREEN_FIT_CHILD";

struct TScreenCase {
    int Width, Height;
    const char *Scale;
};

::testing::AssertionResult FrameInside(const QWidget *w, const QRect &area)
{
    const QRect frame = w->frameGeometry();
    if (area.contains(frame))
        return ::testing::AssertionSuccess();
    const auto text = [](const QRect &r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
               std::to_string(r.y());
    };
    return ::testing::AssertionFailure() << w->objectName().toStdString() << " frame " << text(frame)
                                         << " is not inside " << text(area);
}

// The child: one screen, every window.
class ScreenFitChild : public TWindowTest {};

TEST_F(ScreenFitChild, EveryWindowOpensInsideTheScreen)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "run by ScreenFit.EveryWindowOpensInsideTheScreen with a screen of its own";
    WriteProfile();
    window_ = std::make_unique<Tfrm_lotora>();
    options_ = std::make_unique<Tfrm_options>();
    picked_ = std::make_unique<TfrmPicked>();
    TAboutBox about(window_.get());
    window_->SetWindows(options_.get(), &about, picked_.get());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->FormActivate();
    QApplication::processEvents();
    const QRect area = window_->screen()->availableGeometry();

    // The main window, every button in it.
    EXPECT_TRUE(FrameInside(window_.get(), area));
    for (QWidget *b : {static_cast<QWidget *>(window_->btn_go), static_cast<QWidget *>(window_->btn_quit),
                       static_cast<QWidget *>(window_->btn_options), static_cast<QWidget *>(window_->btn_about)})
        EXPECT_TRUE(window_->rect().contains(b->geometry())) << b->objectName().toStdString();

    // The options dialog and its bottom row.
    options_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options_.get()));
    EXPECT_TRUE(FrameInside(options_.get(), area));
    for (QWidget *b : {static_cast<QWidget *>(options_->btn_ok), static_cast<QWidget *>(options_->btn_cancel),
                       static_cast<QWidget *>(options_->chk_sequences)}) {
        const QRect r(b->mapTo(options_.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(options_->rect().contains(r)) << b->objectName().toStdString();
    }
    options_->hide();

    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(FrameInside(&about, area));
    about.hide();

    // A pick in a window: the picked numbers below it where there is room.
    window_->btn_quickClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked_->isVisible(); }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(FrameInside(picked_.get(), area));
    const QRect main = window_->frameGeometry();
    if (main.bottom() + picked_->frameGeometry().height() < area.bottom())
        EXPECT_GT(picked_->frameGeometry().top(), main.bottom());
    picked_->hide();

    // Full screen, then a pick: the picked numbers are inside the screen.
    window_->ToggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isFullScreen(); }, 5000));
    window_->btn_quickClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked_->isVisible(); }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(FrameInside(picked_.get(), area));
}

// The parent: a table of screens.
TEST(ScreenFit, EveryWindowOpensInsideTheScreen)
{
    if (!qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "the child runs only its own case";
    const TScreenCase cases[] = {
        {1920, 1080, "1"}, {1920, 1080, "2"}, {1280, 1024, "2"}, {1024, 768, "1"}, {800, 600, "1"}, {1366, 768, "1.5"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TScreenCase &c : cases) {
        const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height) + " at " + c.Scale;
        SCOPED_TRACE(name);
        const QString config = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(c.Width).arg(c.Height));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"fit\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(c.Width)
                       .arg(c.Height)
                       .toUtf8());
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.Scale));
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        QString output;
        EXPECT_TRUE(RunTestChild("ScreenFitChild.*", env, &output)) << output.toStdString();
    }
}

} // namespace
