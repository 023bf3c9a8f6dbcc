// The guard at Qt's entry points, message boxes and their test hook, timers,
// message processing and the clipboard.
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(PlatformGuard, ReportsExceptionTextAndSwallowsIt)
{
    TErrorReportCapture reports;
    bool after = false;
    EXPECT_FALSE(Guarded([&] {
        throw std::runtime_error("unable to find file x.htm");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_FALSE(Guarded([] { throw 42; }));
    EXPECT_EQ(reports.Messages, (std::vector<std::string>{"unable to find file x.htm", "Unknown error"}));
}

TEST(PlatformGuard, DefaultReportIsAnErrorBox)
{
    TDialogCapture boxes;
    Guarded([] { throw std::logic_error("bad index"); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Error);
    EXPECT_EQ(boxes.Requests[0].Text, "bad index");
    EXPECT_FALSE(boxes.Requests[0].Caption.empty());
}

TEST(PlatformGuard, CaptureRestoresPreviousHook)
{
    TErrorReportCapture outer;
    {
        TErrorReportCapture inner;
        ReportError("inner");
        EXPECT_EQ(inner.Messages.size(), 1u);
    }
    ReportError("outer");
    EXPECT_EQ(outer.Messages, (std::vector<std::string>{"outer"}));
}

TEST(PlatformGuard, ExceptionInTimerTickIsReportedAndTimerKeepsTicking)
{
    TErrorReportCapture reports;
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&] {
        ++ticks;
        throw std::runtime_error("tick " + std::to_string(ticks));
    });
    // Qt's event loop runs the ticks; nothing escapes into it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    timer.SetEnabled(false);
    ASSERT_GE(reports.Messages.size(), 2u);
    EXPECT_EQ(reports.Messages[0], "tick 1");
    EXPECT_EQ(reports.Messages[1], "tick 2");
}

class TClickControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Log;
    bool ThrowInPaint = false;

protected:
    void Paint() override
    {
        Log.push_back("Paint");
        Canvas().Brush.Color = clRed;
        Canvas().FillRect(ClientRect());
        if (ThrowInPaint)
            throw std::runtime_error("paint failed");
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        TCustomControl::MouseUp(b, s, x, y);
        Log.push_back("MouseUp");
    }
};

TEST(PlatformGuard, ExceptionInClickHandlerIsReportedAndAbandonsOnlyThatHandler)
{
    TErrorReportCapture reports;
    QWidget form;
    form.resize(100, 100);
    TClickControl c(&form);
    c.SetBounds(10, 10, 40, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bool rest = false;
    c.OnClick = [&] {
        throw std::runtime_error("click failed");
        rest = true;
    };
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(rest);
    EXPECT_EQ(reports.Messages, (std::vector<std::string>{"click failed"}));
    EXPECT_EQ(std::count(c.Log.begin(), c.Log.end(), "MouseUp"), 1);
    // A press released outside the control is no click.
    reports.Messages.clear();
    c.SimulateMouseDown(mbLeft, ssLeft, 5, 5);
    c.SimulateMouseUp(mbLeft, 0, 45, 5);
    EXPECT_TRUE(reports.Messages.empty());
}

TEST(PlatformGuard, ExceptionInPaintIsReported)
{
    TErrorReportCapture reports;
    QWidget form;
    form.resize(100, 100);
    TClickControl c(&form);
    c.SetBounds(0, 0, 20, 20);
    c.ThrowInPaint = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    c.Repaint();
    ASSERT_FALSE(reports.Messages.empty());
    EXPECT_EQ(reports.Messages.back(), "paint failed");
    EXPECT_EQ(Rgb32ToColor(c.CanvasImage().pixel(3, 3)), clRed); // what was drawn stays
}

// --- message boxes ----------------------------------------------------------

TEST(PlatformDialogs, HookReceivesEveryKindAndAnswersQuestions)
{
    TDialogCapture boxes(false);
    ShowInformationBox("Profile saved");
    ShowMessageBox("plain", "Caption");
    EXPECT_FALSE(AskYesNo("Delete profile?"));
    boxes.Answer = true;
    EXPECT_TRUE(AskYesNo("Delete profile?"));
    ASSERT_EQ(boxes.Requests.size(), 4u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Information);
    EXPECT_EQ(boxes.Requests[0].Text, "Profile saved");
    EXPECT_EQ(boxes.Requests[0].Caption, DefaultDialogCaption());
    EXPECT_EQ(boxes.Requests[1].Kind, TDialogKind::Message);
    EXPECT_EQ(boxes.Requests[1].Caption, "Caption");
    EXPECT_EQ(boxes.Requests[2].Kind, TDialogKind::Question);
}

// --- timers -----------------------------------------------------------------

TEST(PlatformTimer, RunsOnlyWhenEnabledWithIntervalAndHandler)
{
    TTimer t;
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_FALSE(t.Active()); // no handler yet
    int ticks = 0;
    t.SetOnTimer([&] { ++ticks; });
    EXPECT_TRUE(t.Active());
    t.SetInterval(0);
    EXPECT_FALSE(t.Active());
    t.SetInterval(5);
    t.SetEnabled(false);
    EXPECT_FALSE(t.Active());
    t.Tick(); // a direct tick runs the handler regardless
    EXPECT_EQ(ticks, 1);
    t.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 4; }, 5000));
}

TEST(PlatformTimer, HandlerMayDisableItsOwnTimer)
{
    TTimer t;
    int ticks = 0;
    t.SetInterval(1);
    t.SetOnTimer([&] {
        ++ticks;
        t.SetEnabled(false);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(ticks, 1);
}

// --- message loop and clipboard ------------------------------------------------

TEST(PlatformApplication, ProcessMessagesRunsQueuedEvents)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    EXPECT_FALSE(Terminating());
    ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST(PlatformApplication, ClipboardTextAndScreenDepth)
{
    SetClipboardText("3, 14, 15, 92");
    EXPECT_EQ(ClipboardText(), "3, 14, 15, 92");
    EXPECT_GE(ScreenColorDepth(), 8);
}

} // namespace
