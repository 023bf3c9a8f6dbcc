// What a user must be able to read at a glance, checked on the pixels: picked
// numbers against their ball, white balls on the white ticket, emptied balls
// on the serving ticket, slider values beside the thumb, the background
// picture in the idle drum and numbers on the machine's balls.
#include "controls/TrackBar.h"
#include "display/Ticket.h"
#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "platform/Graphics.h"
#include "images/jpegwrite.h"
#include "core/machine/MachineModel.h"
#include "machine/Machine.h"
#include "platform/Dialogs.h"
#include "core/storage/LotteryPrefs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

int Luma(QRgb p) { return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000; }

struct ReadableTicket : ::testing::Test {
    QWidget parent;
    TLotteryTicket *ticket = nullptr;

    void Make(LotteryTicketStyle style, LotteryTicketHideStyle hide = LthsHide)
    {
        parent.resize(400, 900);
        ticket = new TLotteryTicket(&parent);
        ticket->SetBounds(0, 0, 153, 337);
        ticket->SetMaxNumbers(49);
        ticket->SetMarkCheckingEnabled(false);
        ticket->SetStyle(style);
        ticket->SetHideStyle(hide);
    }

    QImage Picture() { return ticket->Picture(); }

    // The cell of a number (5 columns, starting at 1).
    TRect Cell(int n) { return ticket->CellRect((n - 1) % 5, (n - 1) / 5); }
};

// A picked number's digits are drawn in a colour that stands out from the
// ball under them. The digits' own pixels are found on the number not picked
// (black digits on a light cell), then read on the picked one.
TEST_F(ReadableTicket, PickedNumberContrastsWithItsBall)
{
    for (LotteryTicketStyle style : {LtsColouredBalls, LtsMarkedRendered, LtsRendered, LtsCamelot}) {
        SCOPED_TRACE(int(style));
        Make(style);
        const int n = 29;
        const TRect cell = Cell(n);
        ticket->SetTextEnabled(false);
        const QImage bare = Picture();
        ticket->SetTextEnabled(true);
        const QImage plain = Picture();
        ticket->SetHighlighted(n, true);
        const QImage picked = Picture();
        ticket->SetTextEnabled(false);
        const QImage pickedBare = Picture();

        long digits = 0, contrast = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (Luma(bare.pixel(x, y)) - Luma(plain.pixel(x, y)) > 100) {
                    ++digits;
                    contrast += std::abs(Luma(picked.pixel(x, y)) - Luma(pickedBare.pixel(x, y)));
                }
        ASSERT_GT(digits, 10);
        EXPECT_GT(contrast / digits, 120);
        delete ticket;
    }
}

// A white ball keeps a visible rim on the white ticket, plain or rendered.
TEST(ReadableBalls, WhiteBallHasARimOnWhite)
{
    CreateBallGlobals();
    for (bool rendered : {false, true}) {
        SCOPED_TRACE(rendered);
        TRenderedBalls balls;
        balls.SetRendered(rendered);
        const int size = 30;
        balls.SetBallSize(size);
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            balls.DrawBall(5, p, BallColourIndex(5), QPoint(5, 5));
        }
        // Along the rim, every direction finds a pixel clearly darker than white.
        for (int deg = 0; deg < 360; deg += 15) {
            const double a = deg * M_PI / 180;
            int darkest = 255;
            for (double r = size / 2.0 - 2.5; r <= size / 2.0; r += 0.5) {
                const int x = int(5 + size / 2.0 + r * std::cos(a));
                const int y = int(5 + size / 2.0 + r * std::sin(a));
                darkest = std::min(darkest, Luma(img.pixel(x, y)));
            }
            EXPECT_LT(darkest, 200) << "at " << deg << " degrees";
        }
    }
}

// On the serving ticket a dropped ball is emptied: its colour leaves the
// middle of the cell, while a waiting ball keeps it; a white ball's cell
// changes too.
TEST_F(ReadableTicket, DroppedBallIsEmptiedOnTheServingTicket)
{
    for (LotteryTicketStyle style : {LtsColouredBalls, LtsRendered}) {
        SCOPED_TRACE(int(style));
        Make(style);
        const QImage waiting = Picture();
        for (int n : {5, 21, 37})
            ticket->SetAvailable(n, false);
        const QImage emptied = Picture();
        for (int n : {5, 21, 37}) {
            SCOPED_TRACE(n);
            const TRect c = Cell(n);
            const int cx = (c.Left + c.Right) / 2, cy = (c.Top + c.Bottom) / 2;
            int changed = 0;
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x)
                    changed += waiting.pixel(x, y) != emptied.pixel(x, y);
            EXPECT_GT(changed, (c.Width() * c.Height()) / 10);
            if (n != 5) { // a coloured ball: its middle is no longer its colour
                EXPECT_EQ(Rgb32ToColor(emptied.pixel(cx, cy)), ColorToRGB(ticket->Color()));
            }
            // Something of the ball is still shown: an outline.
            int marks = 0;
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x)
                    marks += Rgb32ToColor(emptied.pixel(x, y)) != ColorToRGB(ticket->Color());
            EXPECT_GT(marks, 20);
        }
        // The waiting neighbour is untouched.
        const TRect w = Cell(22);
        EXPECT_EQ(waiting.copy(w.Left, w.Top, w.Width(), w.Height()),
                  emptied.copy(w.Left, w.Top, w.Width(), w.Height()));
        delete ticket;
    }
}

// The value of a slider is never drawn under its thumb, at any position,
// lying or standing.
TEST(ReadableTrackBar, ValueNeverUnderTheThumb)
{
    QWidget host;
    host.resize(600, 600);
    for (const QRect bounds : {QRect(0, 0, 145, 25), QRect(0, 0, 112, 16), QRect(0, 0, 25, 433)}) {
        auto *bar = new TrackBar(&host);
        bar->setGeometry(bounds);
        bar->SetMin(0);
        bar->SetMax(bounds.height() > bounds.width() ? 49 : 10);
        for (int pos = bar->minimum(); pos <= bar->maximum(); ++pos) {
            SCOPED_TRACE(pos);
            bar->SetPosition(pos);
            bar->SetShowValue(true);
            const QImage with = bar->grab().toImage();
            bar->SetShowValue(false);
            const QImage without = bar->grab().toImage();
            const QRect thumb = bar->ThumbRect();
            int text = 0, under = 0;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y)) {
                        ++text;
                        under += thumb.contains(x, y);
                    }
            EXPECT_GT(text, 5);
            EXPECT_EQ(under, 0);
        }
        delete bar;
    }
}

// Background pictures switched on show in the drum at once, before any pick.
TEST(ReadableMachine, IdleDrumShowsThePicture)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    ASSERT_TRUE(WriteJpegFile(folder + "blue.jpg", 64, 64, JCS_RGB, 3, JCS_YCbCr,
                              [](int, int) { return std::vector<int>{30, 60, 220}; }));
    TLotteryPrefs prefs(folder + "lotoraprefs.ini");
    prefs.Load("uk");
    prefs.BackgroundImage = true;
    prefs.BackgroundFolder = folder;
    QWidget host;
    host.resize(400, 400);
    TMachineModel model;
    TLotteryMachine m(model, &host);
    m.setGeometry(0, 0, 281, 281);
    model.Apply(MainWindowMachine.WithPrefs(prefs));
    m.SettingsChanged();
    host.show();
    // The picture is decoded on a worker thread; the drum shows it when it
    // arrives, without a frame of the animation.
    const auto blue = [&] {
        const QImage image = m.grab().toImage();
        // Two points of the drum away from the hub and the paddles.
        for (const QPoint p : {QPoint(80, 110), QPoint(200, 110)}) {
            const QColor c = QColor::fromRgb(image.pixel(p));
            if (c.blue() < 180 || c.red() > 80 || c.green() > 110)
                return false;
        }
        return true;
    };
    QElapsedTimer t;
    t.start();
    while (!blue() && t.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(blue());
    EXPECT_FALSE(model.Running());
}

// Numbers on the machine's balls are drawn only when they fit inside the
// ball, and then at the largest size that fits.
TEST(ReadableMachine, NumbersOnBallsOnlyWhenTheyFit)
{
    CreateBallGlobals();
    QWidget host;
    TMachineModel model;
    TLotteryMachine m(model, &host);
    m.setGeometry(0, 0, 281, 281);
    m.SetBackgroundColor(Qt::black);
    // The ball centred at (40, 40) of the view, outside the drum's disc.
    const auto picture = [&](int radius, int number, bool numbers) {
        TMachineSettings s = MainWindowMachine;
        s.BallRadius = radius;
        s.DisplayNumbers = numbers;
        model.Apply(s);
        m.SettingsChanged();
        TMachineBall &b = model.BallRef(number);
        b.Active = true;
        b.Position = TVector{-100, -100, 0};
        b.SpeedSquared = 10;
        return m.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 80, 80);
    };
    const auto changes = [&](int radius, int number, TRect &box) {
        const QImage ia = picture(radius, number, false), ib = picture(radius, number, true);
        int n = 0;
        box = TRect(80, 80, -1, -1);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (ia.pixel(x, y) != ib.pixel(x, y)) {
                    ++n;
                    box = TRect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                std::max(box.Bottom, y + 1));
                }
        return n;
    };
    TRect box;
    EXPECT_EQ(changes(5, 49, box), 0); // the default ball: "49" cannot fit
    for (int radius : {9, 15, 25}) {
        SCOPED_TRACE(radius);
        for (int number : {7, 49}) {
            ASSERT_GT(changes(radius, number, box), 0);
            EXPECT_GE(box.Left, 40 - radius);
            EXPECT_LE(box.Right, 40 + radius);
            EXPECT_GE(box.Top, 40 - radius);
            EXPECT_LE(box.Bottom, 40 + radius);
        }
        // The largest size that fits: "49" takes at least half the ball's width.
        changes(radius, 49, box);
        EXPECT_GE(box.Width(), radius);
    }
}

} // namespace

namespace {

// A message box is wide enough for its whole title, even for a one-word text
// like "Saved".
TEST(ReadableBoxes, TitleIsNeverCut)
{
    for (const char *text : {"Saved", "please restart the application for the language choice to take effect"}) {
        SCOPED_TRACE(text);
        QMessageBox box;
        PrepareMessageBox(box, TDialogKind::Information, "Number Lotora", text);
        box.show();
        QApplication::processEvents();
        const int need = MessageBoxTitleWidth("Number Lotora");
        EXPECT_GT(need, QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("Number Lotora")));
        EXPECT_GE(box.width(), need);
        box.hide();
    }
}

} // namespace
