// Takes pictures of the display controls for the documentation: a ticket in
// every style and hide style, the rack while a ball is added and while it
// sorts, and the picked-numbers window with three rows.
//
//   display_shots <folder>      (run from the build folder, offscreen is fine)
#include "display/Ballrack.h"
#include "display/Ballrack_spinner.h"
#include "display/Ticket.h"
#include "display/ballGrid.h"
#include "app/PickedWindow.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

// Renders the widget through Qt's own painting, so it needs no visible window, and converts it to
// RGB32, the format the strips are built in.
QImage Grab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Lays the pictures out side by side with a caption over each.
QImage Strip(const std::vector<std::pair<QString, QImage>> &shots)
{
    // The width starts with the 10-pixel left margin, and each picture adds its own width plus a
    // 10-pixel gap. The height is the tallest picture's. For example, pictures 153 and 177 wide
    // give 10 + 163 + 187 = 360.
    int w = 10, h = 0;
    for (const auto &s : shots) {
        w += s.second.width() + 10;
        h = std::max(h, s.second.height());
    }
    // The extra 40 rows hold the caption band (y 5 to 25) and the 30-pixel top offset of the
    // pictures, which leaves 10 pixels below the tallest one.
    QImage out(w, h + 40, QImage::Format_RGB32);
    out.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&out);
    QFont f("Liberation Sans");
    f.setPixelSize(12);
    p.setFont(f);
    int x = 10;
    for (const auto &s : shots) {
        // Each caption is centred over the width of its own picture, at the same x the picture is
        // drawn at.
        p.drawText(QRect(x, 5, s.second.width(), 20), Qt::AlignCenter, s.first);
        p.drawImage(x, 30, s.second);
        x += s.second.width() + 10;
    }
    return out;
}

// Gives every ticket the same highlighted numbers, bonus 8 and unavailable numbers, so the
// pictures differ only by style. Mark checking is switched off before any of them are set.
void MarkSome(TLotteryTicket *t)
{
    t->SetMarkCheckingEnabled(false);
    for (int n : {3, 17, 29, 42})
        t->SetHighlighted(n, true);
    t->SetBonus(8, true);
    for (int n : {5, 12, 13, 36, 44})
        t->SetAvailable(n, false);
}

} // namespace

int main(int argc, char **argv)
{
    // An empty value counts as unset here too. The platform has to be chosen before the
    // QApplication is made, because Qt reads it then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QDir().mkpath(dir);

    // This never-shown parent holds each control while it is grabbed.
    QWidget host;
    host.resize(1200, 900);

    const std::pair<LotteryTicketStyle, const char *> styles[] = {
        {LtsNumbers, "Numbers"},   {LtsColouredNumbers, "ColouredNumbers"},
        {LtsCircles, "Circles"},   {LtsColouredBalls, "ColouredBalls"},
        {LtsCamelot, "Camelot"},   {LtsRendered, "Rendered"},
        {LtsMarkedRendered, "MarkedRendered"},
    };
    std::vector<std::pair<QString, QImage>> shots;
    for (const auto &[style, name] : styles) {
        // Each ticket is made, grabbed and deleted in turn, so only one is ever inside the host.
        auto *t = new TLotteryTicket(&host);
        t->SetBounds(0, 0, 153, 337);
        t->SetMaxNumbers(49);
        t->SetStyle(style);
        t->SetColor(clBtnFace);
        MarkSome(t);
        shots.emplace_back(name, Grab(t));
        delete t;
    }
    Strip(shots).save(dir + "/ticket_styles.png");

    shots.clear();
    const std::pair<LotteryTicketHideStyle, const char *> hides[] = {
        {LthsHide, "Hide"}, {LthsCross, "Cross"}, {LthsGrey, "Grey"}, {LthsGreyAndCross, "GreyAndCross"}};
    for (const auto &[hide, name] : hides) {
        auto *t = new TLotteryTicket(&host);
        t->SetBounds(0, 0, 177, 433);
        t->SetMaxNumbers(49);
        // The hide styles are all shown on the Camelot style with 1-pixel lines, at a larger size
        // than the style strip.
        t->SetStyle(LtsCamelot);
        t->SetCamelotLineThickness(1);
        t->SetHideStyle(hide);
        t->SetColor(clBtnFace);
        MarkSome(t);
        shots.emplace_back(name, Grab(t));
        delete t;
    }
    Strip(shots).save(dir + "/ticket_hide_styles.png");

    // The rack: a ball rolling in, then an exchange half done.
    for (BallRackStyle style : {brPlain, brRendered}) {
        const QString suffix = style == brRendered ? "_rendered" : "";
        auto *rack = new TBallRack(&host);
        rack->SetBounds(0, 0, 273, 50);
        rack->SetColor(clBtnFace);
        rack->SetStyle(style);
        rack->SetMode(rmSelecting);
        // After each ball is added, the mode goes through rmNone and back to rmSelecting before
        // the next one.
        for (int n : {42, 7, 19, 33}) {
            rack->AddBall(n);
            rack->SetMode(rmNone);
            rack->SetMode(rmSelecting);
        }
        rack->Advance();
        rack->Advance();
        // Picture() gives the rack's own current frame. The "sorted" shot further down comes from
        // Grab instead.
        QImage selecting = rack->Picture();
        rack->AddBall(26);
        // 220 ms of rolling in: ten 22 ms frames of two steps each.
        for (int i = 0; i < 10; ++i)
            rack->Advance();
        QImage adding = rack->Picture();
        // Runs up to 200 more steps until the rack leaves rmAdding, so a rack that stays in that
        // mode cannot hold the tool forever.
        for (int i = 0; i < 200 && rack->Mode() == rmAdding; ++i)
            rack->Advance();
        rack->AddBall(1);
        rack->SetMode(rmNone);
        rack->SortRack();
        // Six steps after SortRack give the half-done exchange named in the comment above.
        for (int i = 0; i < 6; ++i)
            rack->Advance();
        QImage sorting = rack->Picture();
        rack->SetMode(rmNone);
        QImage sorted = Grab(rack);
        Strip({{"selecting", selecting}, {"adding", adding}}).save(dir + "/rack_adding" + suffix + ".png");
        Strip({{"sorting", sorting}, {"sorted", sorted}}).save(dir + "/rack_sorting" + suffix + ".png");
        delete rack;
    }

    // Spinner frames, four times enlarged.
    {
        TBallRackSpinner spinner;
        spinner.SetSize(39);
        spinner.SetBackground(clBtnFace);
        std::vector<std::pair<QString, QImage>> frames;
        // Of the 24 frames drawn, every fourth is kept, so there are six, labelled i × 15 degrees.
        // For example, i = 8 gives "120°". Each is scaled from 39 to 156 pixels, four times its
        // size.
        for (int i = 0; i < 24; ++i) {
            QImage b(39, 39, QImage::Format_RGB32);
            {
                // The painter lives in its own block, so it has finished with b before b is scaled
                // and stored.
                QPainter p(&b);
                spinner.Draw(p, QPoint(0, 0));
            }
            if (i % 4 == 0)
                frames.emplace_back(QString::number(i * 15) + "°", b.scaled(156, 156));
        }
        Strip(frames).save(dir + "/spinner_frames.png");
    }

    TfrmPicked form;
    form.show();
    // The three rows of six numbers go into the grid column by column. Row 2 is then made current,
    // and the window is grabbed once plain and once after SetRendered(true).
    const std::vector<std::vector<int>> rows{{3, 11, 17, 25, 38, 42}, {1, 9, 12, 30, 44, 47}, {0, 5, 19, 23, 31, 60}};
    form.ballGrid1->SetRowCount(int(rows.size()));
    form.ballGrid1->SetColCount(6);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            form.ballGrid1->SetCells(c, r, QString::number(rows[r][c]));
    form.ballGrid1->SetRow(2);
    Grab(&form).save(dir + "/picked_plain.png");
    form.SetRendered(true);
    Grab(&form).save(dir + "/picked_rendered.png");
    std::printf("pictures written to %s\n", qPrintable(dir));
    return 0;
}
