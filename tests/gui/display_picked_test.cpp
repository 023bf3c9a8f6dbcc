// The picked-numbers window: the clipboard text, row heights, number cells
// drawn as balls, a grid that holds no more than the history keeps, and a
// history whose last line was cut short.
#include "display/ballGrid.h"
#include "display/ballgroups.h"
#include "app/PickedWindow.h"
#include "core/storage/PickHistory.h"
#include "tests/core/storage_testutil.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Fill(TballGrid *grid, const std::vector<std::vector<QString>> &rows)
{
    grid->SetRowCount(int(rows.size()));
    grid->SetColCount(int(rows.front().size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            grid->SetCells(c, r, rows[r][c]);
}

TEST(PickedWindow, IsBuiltAsDesigned)
{
    TfrmPicked form;
    EXPECT_EQ(form.objectName(), "frmPicked");
    EXPECT_EQ(form.windowTitle(), "Picked Numbers");
    EXPECT_EQ(form.width(), 544);
    EXPECT_EQ(form.height(), 172);
    EXPECT_EQ(form.ballGrid1->RowCount(), 1);
    EXPECT_EQ(form.ballGrid1->rowHeight(0), 32);
    EXPECT_EQ(form.ballGrid1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.ballGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(PickedWindow, DoubleClickCopiesEveryRowUnderTheHeading)
{
    TfrmPicked form;
    form.show();
    Fill(form.ballGrid1, {{"3", "11", "17", "25", "38", "42"}, {"1", "9", "12", "30", "44", "47"}});
    QApplication::clipboard()->setText("old");

    TDialogCapture boxes;
    QTest::mouseDClick(form.ballGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Picked Numbers:\r\n\r\n3,11,17,25,38,42\r\n1,9,12,30,44,47\r\n");
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Information);
    EXPECT_EQ(boxes.Requests[0].Text, "numbers have been copied to clipboard");
}

TEST(PickedWindow, CopyTextWithoutAnyPick)
{
    struct Case {
        int columns;
        QString text;
    };
    for (const Case &c : {Case{6, "Picked Numbers:\r\n\r\n,,,,,\r\n"}, Case{1, "Picked Numbers:\r\n\r\n\r\n"}}) {
        TfrmPicked form;
        form.ballGrid1->SetColCount(c.columns);
        EXPECT_EQ(form.PickedText(), c.text) << c.columns;
    }
    // Empty cells in the middle keep their commas.
    TfrmPicked form;
    Fill(form.ballGrid1, {{"4", "", "6"}});
    EXPECT_EQ(form.PickedText(), "Picked Numbers:\r\n\r\n4,,6\r\n");
}

TEST(PickedWindow, RowsAreNeverLowerThanTheBalls)
{
    TballGrid grid;
    grid.SetRowCount(3);
    grid.setRowHeight(1, 10);
    grid.verticalHeader()->resizeSection(2, 5);
    EXPECT_EQ(grid.rowHeight(1), 32);
    EXPECT_EQ(grid.rowHeight(2), 32);
    grid.setRowHeight(0, 50);
    EXPECT_EQ(grid.rowHeight(0), 50);
}

// Counts the pixels of one colour inside a cell of a grabbed grid.
int CountIn(const QImage &img, const QRect &r, TColor colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Rgb32ToColor(img.pixel(x, y)) == ColorToRGB(colour);
    return n;
}

TEST(PickedWindow, NumberCellsShowBallsOtherTextStaysText)
{
    TfrmPicked form;
    form.show();
    Fill(form.ballGrid1, {{"37", "abc", "", "7x"}});
    form.ballGrid1->clearSelection();
    const QImage img = form.ballGrid1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect ballCell = form.ballGrid1->visualRect(form.ballGrid1->model()->index(0, 0));
    const QRect textCell = form.ballGrid1->visualRect(form.ballGrid1->model()->index(0, 1));
    const QRect otherCell = form.ballGrid1->visualRect(form.ballGrid1->model()->index(0, 3));
    EXPECT_GT(CountIn(img, ballCell, BallColour(37)), 300) << "a disc of the ball's colour";
    EXPECT_EQ(CountIn(img, textCell, BallColour(37)), 0);
    EXPECT_EQ(CountIn(img, otherCell, BallColour(37)), 0);
    // The number is written over the ball in black.
    const QRect centre(ballCell.center() - QPoint(6, 6), QSize(13, 13));
    EXPECT_GT(CountIn(img, centre, clBlack), 5);

    // Rendered balls are shaded, not flat: far fewer pixels of the exact colour.
    form.SetRendered(true);
    EXPECT_TRUE(form.ballGrid1->Rendered());
    const QImage rendered = form.ballGrid1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(rendered.copy(ballCell), img.copy(ballCell));
    EXPECT_EQ(rendered.copy(textCell), img.copy(textCell));
}

// However long the run, the grid holds what the history keeps: the latest
// picks, the oldest making way, with or without a history file.
TEST(PickedWindow, GridHoldsNoMoreThanTheHistoryKeeps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("lotorahistory.csv").toStdString();
    const int kept = int(TPickHistory::MaxKeptRows);
    std::string file = CsvLine(TPickHistory::Heading());
    for (int i = 0; i < kept + 20; ++i)
        file += TPickHistory::RowLine(MakeHistoryRow("uk", {i % 200, 1}, {2}));
    WriteFileBytes(path, file);

    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        TfrmPicked picked;
        if (withFile) {
            picked.SetHistory(std::make_unique<TPickHistory>(path));
            ASSERT_EQ(picked.ShownRows(), kept);
            EXPECT_EQ(picked.ballGrid1->Cells(0, 0), QString::number(20)) << "the latest rows";
        }
        for (int i = 0; i < (withFile ? 3 : kept + 3); ++i)
            picked.AddPick({150 + i % 50, 2}, {2}, "uk", 2);
        EXPECT_EQ(picked.ShownRows(), kept);
        EXPECT_EQ(picked.ballGrid1->RowCount(), kept);
        EXPECT_EQ(picked.ballGrid1->Cells(0, kept - 1), QString::number(152)) << "the last pick last";
        EXPECT_EQ(picked.ballGrid1->Cells(0, 0), QString::number(withFile ? 23 : 153)) << "the oldest went";
        EXPECT_EQ(picked.ballGrid1->currentRow(), kept - 1);
    }
}

// A history whose last line was cut short: its whole rows are shown, that is
// said once with where the copy of the file lies, and the next pick goes on
// a line of its own.
TEST(PickedWindow, CutLastHistoryLineIsSaidOnceAndTheRowsStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("lotorahistory.csv").toStdString();
    const std::string cut = CsvLine(TPickHistory::Heading()) +
                            TPickHistory::RowLine(MakeHistoryRow("uk", {4, 9}, {2})) +
                            TPickHistory::RowLine(MakeHistoryRow("uk", {5, 8}, {2})) + "2026-01-01,10:00:00,uk,\"1, ";
    WriteFileBytes(path, cut);
    TDialogCapture boxes;
    TfrmPicked picked;
    picked.SetHistory(std::make_unique<TPickHistory>(path));
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Kind, TDialogKind::Error);
    const std::string kept = picked.History()->Problem.KeptAs;
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(boxes.Requests[0].Text.find("was cut short"), std::string::npos) << boxes.Requests[0].Text;
    EXPECT_NE(boxes.Requests[0].Text.find(kept), std::string::npos) << boxes.Requests[0].Text;
    EXPECT_EQ(ReadFileBytes(kept), cut);
    EXPECT_EQ(picked.ShownRows(), 2);
    EXPECT_EQ(picked.ballGrid1->Cells(0, 1), "5");

    picked.AddPick({7, 3}, {2}, "uk", 2);
    EXPECT_EQ(boxes.Requests.size(), 1u) << "said once";
    TPickHistory again(path);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ASSERT_EQ(again.Rows().size(), 3u);
    EXPECT_EQ(again.Rows().back().Numbers, (std::vector<int>{7, 3}));
}

} // namespace
