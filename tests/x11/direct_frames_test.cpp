// Frames straight to the screen on a real X server: an animated control's
// frames show without a paint pass, the whole frame or only the part that
// changed, through shared memory or (when no segment is free) the
// connection; input still reaches the control; a move or hide drops the
// patch at once and the end of the frames leaves Qt's own picture of the
// last frame on the screen. Then the lottery machine's pick shown so.
#include "core/machine/MachineSettings.h"
#include "core/storage/LotteryPrefs.h"
#include "app/AnimationClock.h"
#include "core/machine/MachineModel.h"
#include "machine/Machine.h"
#include "platform/Controls.h"
#include "tests/gui/child_process.h"
#include "tests/x11/x11_screen.h"
#include "tests/x11/xvfb.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/shm.h>

#include <memory>

namespace {

// An opaque control whose still picture (its Paint) is grey; the frames
// are handed to it as images.
class TFramed : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    using TCustomControl::DropDirectFrames;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush.Color = clGray;
        Canvas().FillRect(ClientRect());
    }
};

// A frame of size: colour with a white line, and a black square at spot.
QImage Frame(const QSize &size, const QColor &colour, const QPoint &spot)
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(colour);
    QPainter p(&frame);
    p.setPen(Qt::white);
    p.drawLine(0, 0, size.width(), size.height());
    p.fillRect(QRect(spot, QSize(6, 6)), Qt::black);
    return frame;
}

// Counts the paint events a widget gets.
struct TPaintCounter : QObject {
    int Count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest)
            ++Count;
        return false;
    }
};

struct DirectFramesTest : ::testing::Test {
    QWidget top;
    TFramed *control = nullptr;
    TPaintCounter paints;

    void SetUp() override
    {
        PointerAway();
        top.setGeometry(0, 0, 260, 180);
        control = new TFramed(&top);
        control->SetBounds(40, 30, 120, 80);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        ASSERT_TRUE(ScreenShows(top, Place(), Rendered(top, Place())));
    }

    QRect Place() const { return control->geometry(); }

    // Shows frame as an animation tick does (the control gets the image,
    // the caller's copy gets the old canvas).
    void Show(const QImage &frame, const QRect &area = QRect())
    {
        QImage image = frame.copy();
        control->ShowImage(image, area);
    }
};

TEST_F(DirectFramesTest, FramesShowWithoutAPaintAndQtTakesTheLastOneOver)
{
    const int stillPaints = control->Paints;
    control->SetDirectFrames(true);
    control->installEventFilter(&paints);
    top.installEventFilter(&paints);
    const QSize size = control->size();
    const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::yellow};
    QImage frame;
    for (int i = 0; i < 4; ++i) {
        frame = Frame(size, colours[i], QPoint(10 + 20 * i, 40));
        Show(frame);
        ASSERT_TRUE(control->OnPatch());
        EXPECT_TRUE(ScreenShows(top, Place(), frame)) << "frame " << i;
    }
    // Only the part that changed: the caller says where.
    const QImage moved = Frame(size, colours[3], QPoint(100, 10));
    Show(moved, QRect(60, 0, 60, 50));
    EXPECT_TRUE(ScreenShows(top, Place(), moved));
    // Frames faster than the event loop runs: with no segment free they go
    // through the connection, and the last one shows.
    for (int i = 0; i < 5; ++i) {
        frame = Frame(size, colours[i % 4], QPoint(5 + 10 * i, 5));
        Show(frame);
    }
    EXPECT_TRUE(ScreenShows(top, Place(), frame));
    EXPECT_EQ(paints.Count, 0) << "a frame was painted through Qt";

    // The frames end: Qt paints the last one beneath, then the patch goes
    // and the screen keeps showing it (from Qt's picture now).
    control->SetDirectFrames(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control->OnPatch(); }, 3000));
    EXPECT_GT(paints.Count, 0);
    EXPECT_TRUE(SamePixels(OnScreen(top, Place()), frame));
    EXPECT_EQ(control->Paints, stillPaints) << "the last frame was replaced by the still picture";
}

TEST_F(DirectFramesTest, PointerAndClicksGoToTheControl)
{
    control->SetDirectFrames(true);
    Show(Frame(control->size(), Qt::red, QPoint(20, 20)));
    ASSERT_TRUE(control->OnPatch());

    xcb_window_t child = 0;
    QPoint at;
    ASSERT_TRUE(PointerIn(top, control->mapToGlobal(QPoint(60, 40)), child, at));
    EXPECT_EQ(child, xcb_window_t(XCB_NONE));
    EXPECT_EQ(at, control->mapTo(&top, QPoint(60, 40)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->underMouse(); }, 3000));
}

TEST_F(DirectFramesTest, MoveHideAndRepaintsKeepTheScreenTrue)
{
    const int stillPaints = control->Paints;
    control->SetDirectFrames(true);
    const QImage red = Frame(control->size(), Qt::red, QPoint(20, 20));
    Show(red);
    ASSERT_TRUE(control->OnPatch());

    // A move drops the patch at once; Qt shows the frame at the new place,
    // and the next frame goes on a patch there.
    control->SetBounds(70, 60, 120, 80);
    EXPECT_FALSE(control->OnPatch());
    EXPECT_TRUE(ScreenShows(top, Place(), red));
    const QImage blue = Frame(control->size(), Qt::blue, QPoint(50, 20));
    Show(blue);
    ASSERT_TRUE(control->OnPatch());
    EXPECT_TRUE(ScreenShows(top, Place(), blue));

    // Qt repainting the control for its own reasons: first with the frame
    // it has not painted yet, then with its still picture, which shows on
    // the patch too.
    control->Repaint();
    EXPECT_TRUE(ScreenShows(top, Place(), blue));
    EXPECT_EQ(control->Paints, stillPaints);
    control->Repaint();
    EXPECT_EQ(control->Paints, stillPaints + 1);
    QImage grey(control->size(), QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    EXPECT_TRUE(ScreenShows(top, Place(), grey));
    EXPECT_TRUE(control->OnPatch());

    // Hidden: no patch, and where the control was Qt paints the window.
    control->SetVisible(false);
    EXPECT_FALSE(control->OnPatch());
    EXPECT_TRUE(ScreenShows(top, Place(), Rendered(top, Place())));
    Show(red);
    EXPECT_FALSE(control->OnPatch()) << "a hidden control put up a patch";

    // Shown again with frames on: the frame, through Qt, then a patch again.
    control->SetVisible(true);
    EXPECT_TRUE(ScreenShows(top, Place(), red));
    Show(blue);
    EXPECT_TRUE(control->OnPatch());
    control->DropDirectFrames();
    EXPECT_FALSE(control->OnPatch());
}

TEST_F(DirectFramesTest, ControlsThatCannotHaveAPatchPaintThroughQt)
{
    // Transparent controls show what lies beneath them: not on a patch.
    auto *glass = new TGraphicControl(&top);
    glass->SetBounds(170, 30, 60, 60);
    glass->SetDirectFrames(true);
    // A canvas at another density than the window's is scaled by Qt.
    control->SetSurfaceScale(2);
    control->SetDirectFrames(true);
    Show(Frame(control->size() * 2, Qt::red, QPoint(30, 30)));
    EXPECT_FALSE(control->OnPatch());
    // Qt shows it at half size: a point away from the line and the square
    // turns red.
    QImage red(1, 1, QImage::Format_RGB32);
    red.fill(Qt::red);
    EXPECT_TRUE(ScreenShows(top, QRect(control->mapTo(&top, QPoint(100, 20)), QSize(1, 1)), red));

    const QImage blue = Frame(glass->size(), Qt::blue, QPoint(10, 10));
    QImage image = blue;
    glass->ShowImage(image);
    EXPECT_FALSE(glass->OnPatch());
    EXPECT_TRUE(ScreenShows(top, glass->geometry(), blue));
}

TEST_F(DirectFramesTest, AWidgetOverTheControlKeepsItsFramesInQt)
{
    // A green label (painted, not marked opaque) stacked above a corner of
    // the control.
    struct TGreen : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::green); }
    };
    auto *label = new TGreen(&top);
    label->setGeometry(Place().right() - 20, Place().top() - 5, 40, 20);
    label->show();
    const QRect overlap = label->geometry() & Place();
    QImage green(overlap.size(), QImage::Format_RGB32);
    green.fill(Qt::green);
    control->SetDirectFrames(true);
    const QImage frame = Frame(control->size(), Qt::red, QPoint(10, 40));
    Show(frame);
    EXPECT_FALSE(control->OnPatch()) << "the patch would hide the label";
    EXPECT_TRUE(ScreenShows(top, overlap, green));

    // Beneath the control instead: the frames go on the patch.
    label->lower();
    Show(Frame(control->size(), Qt::blue, QPoint(10, 40)));
    EXPECT_TRUE(control->OnPatch());
    // Raised over it while the patch shows: the next frame takes it off.
    label->raise();
    Show(frame);
    EXPECT_FALSE(control->OnPatch());
    EXPECT_TRUE(ScreenShows(top, overlap, green));
}

// A screen of twice the pixel density: a canvas drawn at the window's
// pixel ratio goes on the patch one to one. Qt takes its scale factor once
// per process, so the test runs itself again at scale 2.
TEST(DirectFramesScaled, FramesAtTwiceThePixelsShowOneToOne)
{
    if (qGuiApp->devicePixelRatio() != 2) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_SCALE_FACTOR", "2");
        env.insert("X11_TESTS_CHILD", "1");
        QString output;
        EXPECT_TRUE(RunTestChild("DirectFramesScaled.*", env, &output)) << output.toStdString();
        return;
    }
    PointerAway();
    QWidget top;
    top.setGeometry(0, 0, 260, 180);
    auto *control = new TFramed(&top);
    control->SetBounds(40, 30, 120, 80);
    control->SetSurfaceScale(2);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    // The server's pixels of the control.
    const QRect place(control->mapTo(&top, QPoint()) * 2, control->size() * 2);

    control->SetDirectFrames(true);
    QImage frame = Frame(control->size() * 2, Qt::red, QPoint(30, 30));
    QImage image = frame;
    control->ShowImage(image);
    ASSERT_TRUE(control->OnPatch());
    EXPECT_TRUE(ScreenShows(top, place, frame));
    // A part given in control pixels is twice as many canvas pixels: a
    // second square in the right half.
    QPainter(&frame).fillRect(QRect(200, 30, 6, 6), Qt::black);
    image = frame;
    control->ShowImage(image, QRect(60, 0, 60, 40));
    EXPECT_TRUE(ScreenShows(top, place, frame));

    control->SetDirectFrames(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control->OnPatch(); }, 3000));
    EXPECT_TRUE(SamePixels(OnScreen(top, place), frame));
}

// A server without shared memory (one on another machine, say): every
// frame goes through the connection, and the tests above hold all the same.
// They run again in a child on an Xvfb without MIT-SHM.
TEST(DirectFramesWithoutSharedMemory, FramesGoThroughTheConnection)
{
    if (qEnvironmentVariableIsSet("X11_TESTS_NO_SHM")) {
        // In the child: the server really has no shared memory.
        const xcb_query_extension_reply_t *shm = xcb_get_extension_data(Connection(), &xcb_shm_id);
        EXPECT_TRUE(!shm || !shm->present);
        return;
    }
    pid_t server = -1;
    const int display = StartXvfb(server, {"-extension", "MIT-SHM"});
    ASSERT_GE(display, 0) << "no second Xvfb";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::number(display));
    env.insert("X11_TESTS_CHILD", "1");
    env.insert("X11_TESTS_NO_SHM", "1");
    QString output;
    const bool passed = RunTestChild("DirectFrames*", env, &output);
    StopXvfb(server);
    EXPECT_TRUE(passed) << output.toStdString();
}

// The machine of the main window running a pick paints through Qt, as every
// view does: its frames are Qt's paints, and the screen shows its picture.
TEST(MachineOnScreen, APickShowsItsFramesThroughQtsPaints)
{
    PointerAway();
    QWidget top;
    top.setGeometry(0, 0, MainWindowMachine.Side + 40, MainWindowMachine.Side + 40);
    TMachineModel model;
    auto *m = new TLotteryMachine(model, &top);
    m->setGeometry(20, 20, MainWindowMachine.Side, MainWindowMachine.Side);
    TAnimationClock clock(model, *m);
    QTemporaryDir dir;
    TLotteryPrefs prefs(dir.path().toStdString() + "/lotoraprefs.ini");
    prefs.Load("uk");
    clock.Apply(MainWindowMachine.WithPrefs(prefs));
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QRect place = m->geometry();

    clock.StartMachine();
    TPaintCounter paints;
    m->installEventFilter(&paints);
    for (int frame = 0; frame < 30; ++frame) {
        clock.Tick();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(paints.Count, 20);
    // Stopped: the last picture stays on the screen.
    clock.StopMachine();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ScreenShows(top, place, m->grab().toImage()));
}

} // namespace
