// The guard at Qt's entry points, message boxes and their test hook, timers,
// message processing and the clipboard.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Guarded returns false when its function throws and true otherwise; a std::exception is reported
// by its what() text, anything else as "Unknown error", and the code after the throw never runs.
TEST(PlatformGuard, ReportsExceptionTextAndSwallowsIt)
{
    // Collects reports in Messages instead of showing them.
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
    // Without a report capture the error goes to an error box, which TDialogCapture records
    // instead of showing.
    TDialogCapture boxes;
    Guarded([] { throw std::logic_error("bad index"); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Error);
    EXPECT_EQ(boxes.Requests[0].Text, "bad index");
    EXPECT_FALSE(boxes.Requests[0].Caption.empty());
}

TEST(PlatformGuard, CaptureRestoresPreviousHook)
{
    // Captures nest: leaving the inner one's scope hands reports back to the outer.
    TErrorReportCapture outer;
    {
        TErrorReportCapture inner;
        ReportError("inner");
        EXPECT_EQ(inner.Messages.size(), 1u);
    }
    ReportError("outer");
    EXPECT_EQ(outer.Messages, (std::vector<std::string>{"outer"}));
}

// The program's timers run their handlers through the guard: an exception is
// reported, nothing escapes into Qt's event loop, and the timer goes on.
TEST(PlatformGuard, ExceptionInTimerTickIsReportedAndTimerKeepsTicking)
{
    TErrorReportCapture reports;
    QTimer timer;
    int ticks = 0;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        Guarded([&] {
            ++ticks;
            throw std::runtime_error("tick " + std::to_string(ticks));
        });
    });
    timer.start();
    // Up to five seconds for two ticks; the second tick proves the first exception did not stop
    // the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    timer.stop();
    // At least two, since another tick may run before stop.
    ASSERT_GE(reports.Messages.size(), 2u);
    EXPECT_EQ(reports.Messages[0], "tick 1");
    EXPECT_EQ(reports.Messages[1], "tick 2");
}

// --- message boxes ----------------------------------------------------------

TEST(PlatformDialogs, HookReceivesEveryKindAndAnswersQuestions)
{
    // Questions are answered from Answer, first false and then true; every kind, questions
    // included, lands in Requests.
    TDialogCapture boxes(false);
    ShowInformationBox("Profile saved");
    ShowMessageBox("plain", "Caption");
    EXPECT_FALSE(AskYesNo("Delete profile?"));
    boxes.Answer = true;
    EXPECT_TRUE(AskYesNo("Delete profile?"));
    ASSERT_EQ(boxes.Requests.size(), 4u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Information);
    EXPECT_EQ(boxes.Requests[0].Text, "Profile saved");
    // A box shown without a caption gets DefaultDialogCaption.
    EXPECT_EQ(boxes.Requests[0].Caption, DefaultDialogCaption());
    EXPECT_EQ(boxes.Requests[1].Kind, TDialogKind::Message);
    EXPECT_EQ(boxes.Requests[1].Caption, "Caption");
    EXPECT_EQ(boxes.Requests[2].Kind, TDialogKind::Question);
}

// --- message loop and clipboard ------------------------------------------------

TEST(PlatformApplication, ProcessMessagesRunsQueuedEvents)
{
    bool ran = false;
    // A zero-delay timer is only queued; ProcessMessages must run it for ran to change.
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
