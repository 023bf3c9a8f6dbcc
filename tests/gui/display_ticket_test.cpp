// The lottery ticket: grid geometry, the three marks and their limits,
// clicks, font fitting, setters and drawing.
#include "display/Ticket.h"

#include "display/ballgroups.h"
#include "display/RenderedBalls.h"
#include "platform/Graphics.h"
#include "platform/Guard.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"
#include "tests/gui/display_testutil.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test gets a 153 × 337 ticket of 49 numbers; with 5 columns that makes 10 rows. The ticket
// is a Qt child of parent, so it is deleted with the fixture. OnClick records each reported number
// and bonus flag, so tests can check what a click reported apart from what it marked.
struct TicketFixture : ::testing::Test {
    QWidget parent;
    TLotteryTicket *ticket = nullptr;
    std::vector<std::pair<int, bool>> clicks;

    void SetUp() override
    {
        parent.resize(400, 900);
        ticket = new TLotteryTicket(&parent);
        ticket->SetBounds(0, 0, 153, 337);
        ticket->SetMaxNumbers(49);
        ticket->OnClick = [this](std::uint8_t n, bool bonus) { clicks.emplace_back(n, bonus); };
    }

    // A press and a release at once (also outside the ticket, as a release
    // after the pointer left it).
    static void ClickOn(TLotteryTicket &t, int x, int y, Qt::KeyboardModifiers modifiers = {},
                        Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(x, y);
        // The press carries the button in both the button and buttons fields. The release at 559
        // carries it only as the button, with no buttons still held, as a real release does.
        QMouseEvent press(QEvent::MouseButtonPress, at, t.mapToGlobal(at), button, button, modifiers);
        QCoreApplication::sendEvent(&t, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, t.mapToGlobal(at), button, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&t, &release);
    }

    void Click(int x, int y, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        ClickOn(*ticket, x, y, modifiers, button);
    }

    // Renders a whole new picture on each call, so every pixel read reflects the ticket's current
    // marks and style.
    QRgb Pixel(int x, int y) { return ticket->Picture().pixel(x, y); }

    // Counts over the half-open rectangle [Left, Right) × [Top, Bottom), comparing colours after
    // conversion from the 32-bit pixel.
    int Count(const TRect &r, TColor colour)
    {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += Rgb32ToColor(Pixel(x, y)) == colour;
        return n;
    }
};

using Ticket = TicketFixture;

TEST_F(Ticket, StartsWithItsDefaults)
{
    TLotteryTicket t(&parent);
    EXPECT_EQ(t.MaxNumbers(), 200);
    EXPECT_EQ(t.Columns(), 5);
    // 200 numbers in 5 columns need 200 / 5 = 40 rows.
    EXPECT_EQ(t.Rows(), 40);
    EXPECT_EQ(t.Width(), 100);
    EXPECT_EQ(t.Height(), 800);
    EXPECT_EQ(t.Style(), LtsColouredBalls);
    EXPECT_EQ(t.HideStyle(), LthsHide);
    EXPECT_EQ(t.StartNumber(), 1);
    EXPECT_EQ(t.AvailableCount(), 200);
    EXPECT_EQ(t.MaxHighlighted(), 6);
    EXPECT_EQ(t.MaxBonusHighlighted(), 1);
    EXPECT_FALSE(t.BorderVisible());
    EXPECT_FALSE(t.TakesInput());
    EXPECT_EQ(t.focusPolicy(), Qt::NoFocus) << "no Tab stop unless the ticket takes input";
    EXPECT_TRUE(t.IsAvailable(1));
    EXPECT_TRUE(t.IsAvailable(200));
    EXPECT_FALSE(t.IsAvailable(0));
}

TEST_F(Ticket, RowsFollowNumbersColumnsAndZero)
{
    struct Case {
        int max;
        bool zero;
        int columns;
        int rows;
    };
    // Rows are the count of cells divided by columns, rounded up. The count is MaxNumbers plus one
    // when the ticket starts at zero: 50 + 1 = 51 cells in 5 columns gives 11 rows, 200 in 3 gives
    // 67, 201 in 10 gives 21, and 6 in 3 gives 2.
    const Case cases[] = {
        {49, false, 5, 10}, {49, true, 5, 10}, {50, false, 5, 10}, {50, true, 5, 11},
        {200, false, 3, 67}, {200, true, 10, 21}, {6, false, 3, 2}, {10, false, 10, 1},
    };
    for (const Case &c : cases) {
        TLotteryTicket t(&parent);
        t.SetBounds(0, 0, 200, 400);
        // A pick limit of 0 keeps SetMaxNumbers from refusing small games such as 6 numbers, which
        // fewer numbers than the pick would cause.
        t.SetMaxHighlighted(0);
        t.SetMaxNumbers(std::uint16_t(c.max));
        t.SetStartAtZero(c.zero);
        t.SetColumns(std::uint8_t(c.columns));
        EXPECT_EQ(t.Rows(), c.rows) << c.max << " " << c.zero << " " << c.columns;
    }
}

TEST_F(Ticket, CellsShareTheControlEvenly)
{
    ASSERT_EQ(ticket->Rows(), 10);
    // 153 / 5 = 30.6 and 337 / 10 = 33.7, kept as fractional values rather than rounded cell
    // sizes.
    EXPECT_EQ(ticket->CellWidth(), FloatToRealInt(30.6));
    EXPECT_EQ(ticket->CellHeight(), FloatToRealInt(33.7));
    const TRect cell = ticket->CellRect(1, 0);
    // Cell edges fall at whole pixels of multiples of 30.6: column 1 spans 30.6 to 61.2, giving 30
    // to 61.
    EXPECT_EQ(cell.Left, 30);
    EXPECT_EQ(cell.Right, 61);
    EXPECT_EQ(cell.Top, 0);
    EXPECT_EQ(cell.Bottom, 33);
    // Neighbouring cells share an edge, so no pixel column falls between them.
    EXPECT_EQ(ticket->CellRect(2, 1).Left, ticket->CellRect(1, 1).Right);
    EXPECT_EQ(ticket->CellRect(4, 9).Right, 152);
    EXPECT_EQ(ticket->CellRect(4, 9).Bottom, 336);
}

TEST_F(Ticket, HighlightsStopAtTheLimitWhenChecked)
{
    // The default limit of 6 with mark checking on refuses the seventh mark.
    for (int n = 1; n <= 7; ++n)
        ticket->SetHighlighted(n, true);
    EXPECT_EQ(ticket->HighlightCount(), 6);
    EXPECT_FALSE(ticket->IsHighlighted(7));
    ticket->SetHighlighted(3, false);
    // Clearing an already cleared number is ignored, so the count drops by one only.
    ticket->SetHighlighted(3, false);
    EXPECT_EQ(ticket->HighlightCount(), 5);
    ticket->SetHighlighted(7, true);
    EXPECT_TRUE(ticket->IsHighlighted(7));

    // Out of range: -1, above MaxNumbers, and 0 on a ticket that starts at 1.
    for (int bad : {-1, 0, 50, 201})
        ticket->SetHighlighted(bad, true);
    EXPECT_EQ(ticket->HighlightCount(), 6);

    ticket->ClearMarks();
    ticket->SetMarkCheckingEnabled(false);
    // With checking off, the limit no longer applies and every one of the 49 numbers can be
    // marked.
    for (int n = 1; n <= 49; ++n)
        ticket->SetHighlighted(n, true);
    EXPECT_EQ(ticket->HighlightCount(), 49);
}

TEST_F(Ticket, BonusMarksHaveTheirOwnLimit)
{
    // The default bonus limit is 1, so 6 is refused while 5 holds the only bonus mark.
    ticket->SetBonus(5, true);
    ticket->SetBonus(6, true);
    EXPECT_EQ(ticket->BonusCount(), 1);
    EXPECT_TRUE(ticket->IsBonus(5));
    EXPECT_FALSE(ticket->IsBonus(6));
    ticket->SetMaxBonusHighlighted(2);
    EXPECT_EQ(ticket->BonusCount(), 0) << "a new limit removes every bonus mark";
    EXPECT_FALSE(ticket->IsBonus(5));
}

TEST_F(Ticket, NumbersCanBeMadeUnavailableUntilOneMoreThanThePickRemains)
{
    EXPECT_EQ(ticket->AvailableCount(), 49);
    // Availability cannot fall below MaxHighlighted + 1 = 7. Numbers 1 to 42 go, and 43 to 49 are
    // each refused.
    for (int n = 1; n <= 49; ++n)
        ticket->SetAvailable(n, false);
    EXPECT_EQ(ticket->AvailableCount(), 7);
    for (int n = 43; n <= 49; ++n)
        EXPECT_TRUE(ticket->IsAvailable(n)) << n;
    EXPECT_FALSE(ticket->IsAvailable(42));
    ticket->SetAvailable(1, true);
    EXPECT_EQ(ticket->AvailableCount(), 8);
    // Above MaxNumbers nothing changes: 60 keeps what the list held for it.
    ticket->SetAvailable(60, false);
    EXPECT_TRUE(ticket->IsAvailable(60));
    EXPECT_EQ(ticket->AvailableCount(), 8);
}

TEST_F(Ticket, HighlightedListHoldsTheMarksInOrderFromIndexZero)
{
    for (int n : {33, 2, 49, 17})
        ticket->SetHighlighted(n, true);
    // The list comes out in ascending order whatever order the numbers were marked in.
    std::unique_ptr<TIntList> list(ticket->GetHighlightedList());
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->FirstIndex(), 0);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(list->GetValue(i));
    EXPECT_EQ(got, (std::vector<int>{2, 17, 33, 49}));
    // Reading past the last entry throws because this list is not Quiet, unlike the one built in
    // AvailabilityComesFromAList.
    EXPECT_THROW(list->GetValue(4), EIntListError) << "the list is not quiet";
}

TEST_F(Ticket, ClicksMarkTheCellUnderThePointer)
{
    // With cells 30.6 wide and 33.7 high, x = 45 is column 1 and y = 40 is row 1, so the number is
    // 1 × 5 + 1 + 1 = 7.
    Click(45, 40); // column 1, row 1: number 7
    EXPECT_TRUE(ticket->IsHighlighted(7));
    Click(45, 40);
    EXPECT_FALSE(ticket->IsHighlighted(7));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(7, false));

    // A right click does not mark but is still reported.
    Click(0, 0, {}, Qt::RightButton);
    EXPECT_FALSE(ticket->IsHighlighted(1));
    EXPECT_EQ(clicks.back(), std::make_pair(1, false));
}

TEST_F(Ticket, ClicksOnTheEdgesAndOnBlankCells)
{
    // 50 numbers fill all 10 rows of 5, so every cell holds a number.
    ticket->SetMaxNumbers(50);
    clicks.clear();
    // Exactly on the right and bottom edges: the last column and row.
    Click(153, 337);
    EXPECT_TRUE(ticket->IsHighlighted(50));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 50);
    // Outside the control (a release after leaving it) still maps to a cell.
    Click(-20, -5);
    EXPECT_TRUE(ticket->IsHighlighted(1));

    // With 49 numbers, the last cell of the last row is blank.
    ticket->SetMaxNumbers(49);
    clicks.clear();
    // (150, 330) falls in cell 50, which is empty with 49 numbers. No number is reported and
    // nothing is marked.
    Click(150, 330);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ticket->HighlightCount(), 0);
}

TEST_F(Ticket, ShiftClickTurnsAHighlightIntoABonusMark)
{
    Click(15, 15);
    ASSERT_TRUE(ticket->IsHighlighted(1));
    // With bonus marks not allowed to overlap, the Shift-click moves number 1 from highlighted to
    // bonus.
    Click(15, 15, Qt::ShiftModifier);
    EXPECT_FALSE(ticket->IsHighlighted(1));
    EXPECT_TRUE(ticket->IsBonus(1));
    EXPECT_EQ(clicks.back(), std::make_pair(1, true));
    // A plain click removes the bonus mark and highlights again.
    Click(15, 15);
    EXPECT_FALSE(ticket->IsBonus(1));
    EXPECT_TRUE(ticket->IsHighlighted(1));

    ticket->SetBonusOverlapsNumbers(true);
    // Once overlaps are allowed, the same Shift-click adds the bonus mark and keeps the highlight.
    Click(15, 15, Qt::ShiftModifier);
    EXPECT_TRUE(ticket->IsHighlighted(1));
    EXPECT_TRUE(ticket->IsBonus(1));
}

// A failing click handler is reported and abandons only itself: the mark is
// made, and nothing reaches Qt's event loop.
TEST_F(Ticket, ExceptionInClickHandlerIsReported)
{
    // Captures the messages that a click handler's failure reports, rather than letting them reach
    // the test's output.
    TErrorReportCapture reports;
    bool rest = false;
    ticket->OnClick = [&](std::uint8_t, bool) {
        throw std::runtime_error("click failed");
        rest = true;
    };
    Click(15, 15);
    EXPECT_FALSE(rest);
    EXPECT_TRUE(ticket->IsHighlighted(1));
    EXPECT_EQ(reports.Messages, (std::vector<std::string>{"click failed"}));
    // A press held longer than a click is no click.
    reports.Messages.clear();
    const QPointF at(15, 15);
    QMouseEvent press(QEvent::MouseButtonPress, at, ticket->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(ticket, &press);
    // 300 ms between press and release exceeds a click. No handler runs and no report is made, and
    // the mark from the first click stays.
    QTest::qWait(300);
    QMouseEvent release(QEvent::MouseButtonRelease, at, ticket->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(ticket, &release);
    EXPECT_TRUE(reports.Messages.empty());
    EXPECT_TRUE(ticket->IsHighlighted(1));
}

TEST_F(Ticket, LockedDisabledOrNotMarkingTickets)
{
    // A locked or disabled ticket neither marks nor reports.
    ticket->SetLocked(true);
    Click(15, 15);
    EXPECT_TRUE(clicks.empty());
    ticket->SetLocked(false);
    ticket->SetEnabled(false);
    Click(15, 15);
    EXPECT_TRUE(clicks.empty());
    ticket->SetEnabled(true);
    // With mark-on-click off, the click is still reported, as clicks.size() of 1 shows, but number
    // 1 is not marked.
    ticket->SetMarkOnClick(false);
    Click(15, 15);
    EXPECT_FALSE(ticket->IsHighlighted(1));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Ticket, TextShrinksToFitNarrowCells)
{
    // The pixel width of "99" at a point size. MinCellWidth is that width at the default size plus
    // 4.
    const auto width99 = [&](int points) {
        return QFontMetrics(ticket->TextFont(points)).horizontalAdvance(QStringLiteral("99"));
    };
    ASSERT_TRUE(ticket->ShowText());
    EXPECT_EQ(ticket->TextPoints(), TLotteryTicket::DefaultTextPoints);
    // 8 points at 96 dots per inch is 8 × 96 / 72 ≈ 10.67, rounded to 11 pixels.
    EXPECT_EQ(ticket->TextFont(8).pixelSize(), 11) << "8 points at 96 dots per inch";
    EXPECT_EQ(ticket->MinCellWidth(), width99(8) + 4);
    EXPECT_EQ(ticket->MinCellHeight(), QFontMetrics(ticket->TextFont(8)).height() + 4);

    // Cells narrower than "99" at the default size: the largest size that fits.
    const int wide = ticket->MinCellWidth();
    ticket->SetColumns(10);
    // Ten cells each 3 pixels narrower than the default minimum force a smaller size: the largest
    // whose "99" plus 4 still fits the cell.
    ticket->SetBounds(0, 0, (wide - 3) * 10, 337);
    ASSERT_TRUE(ticket->ShowText());
    const int size = ticket->TextPoints();
    EXPECT_LT(size, TLotteryTicket::DefaultTextPoints);
    EXPECT_GE(size, 3);
    const int w = ticket->Width() / 10;
    EXPECT_LE(width99(size) + 4, w);
    EXPECT_GT(width99(size + 1) + 4, w) << "a larger size would have fitted";

    // Too narrow for any size: no numbers, default size back.
    ticket->SetBounds(0, 0, 30, 337);
    EXPECT_FALSE(ticket->ShowText());
    EXPECT_EQ(ticket->TextPoints(), TLotteryTicket::DefaultTextPoints);
    // Wide again: the numbers come back.
    ticket->SetBounds(0, 0, 300, 337);
    EXPECT_TRUE(ticket->ShowText());

    ticket->SetTextEnabled(false);
    EXPECT_FALSE(ticket->ShowText());
    // With text off, only a 2-pixel minimum width remains.
    EXPECT_EQ(ticket->MinCellWidth(), 2);
}

TEST_F(Ticket, SettersKeepTheirRules)
{
    // 2 and 11 columns are refused, while 7 is accepted. 49 numbers in 7 columns make 7 rows.
    ticket->SetColumns(2);
    EXPECT_EQ(ticket->Columns(), 5);
    ticket->SetColumns(11);
    EXPECT_EQ(ticket->Columns(), 5);
    ticket->SetColumns(7);
    EXPECT_EQ(ticket->Columns(), 7);
    EXPECT_EQ(ticket->Rows(), 7);

    ticket->SetMaxNumbers(300);
    EXPECT_EQ(ticket->MaxNumbers(), 200);
    // 5 is refused because it is fewer numbers than the pick of 6. 6 is accepted and resets
    // availability to all 6 numbers.
    ticket->SetMaxNumbers(5);
    EXPECT_EQ(ticket->MaxNumbers(), 200) << "fewer numbers than MaxHighlighted";
    ticket->SetMaxNumbers(6);
    EXPECT_EQ(ticket->MaxNumbers(), 6);
    EXPECT_EQ(ticket->AvailableCount(), 6);

    // 7 is refused because it exceeds the 6 available numbers.
    ticket->SetMaxHighlighted(7);
    EXPECT_EQ(ticket->MaxHighlighted(), 6) << "above AvailableCount";
    ticket->SetHighlighted(2, true);
    ticket->SetMaxHighlighted(3);
    EXPECT_EQ(ticket->MaxHighlighted(), 3);
    EXPECT_EQ(ticket->HighlightCount(), 0) << "a new limit clears the marks";

    // Zero spacing and zero line thickness are refused; the previous values 3 and 2 stay.
    ticket->SetCamelotCellspacing(0);
    EXPECT_EQ(ticket->CamelotCellspacing(), 3);
    ticket->SetCamelotLineThickness(0);
    EXPECT_EQ(ticket->CamelotLineThickness(), 2);

    // The rendered-ball flag follows the style: on for both rendered styles, off for Camelot.
    ticket->SetStyle(LtsRendered);
    EXPECT_TRUE(ticket->RenderedBalls()->Rendered());
    ticket->SetStyle(LtsMarkedRendered);
    EXPECT_TRUE(ticket->RenderedBalls()->Rendered());
    ticket->SetStyle(LtsCamelot);
    EXPECT_FALSE(ticket->RenderedBalls()->Rendered());
}

TEST_F(Ticket, StartAtZeroAddsAndRemovesTheZeroCell)
{
    ticket->SetStartAtZero(true);
    EXPECT_EQ(ticket->StartNumber(), 0);
    EXPECT_TRUE(ticket->IsAvailable(0));
    // With zero added, 50 numbers in 5 columns still need 10 rows.
    EXPECT_EQ(ticket->AvailableCount(), 50);
    EXPECT_EQ(ticket->Rows(), 10);
    ticket->SetHighlighted(0, true);
    EXPECT_TRUE(ticket->IsHighlighted(0));
    // Pixel (1, 1) is the first cell, which now holds 0.
    Click(1, 1);
    EXPECT_EQ(clicks.back().first, 0);

    ticket->SetStartAtZero(false);
    EXPECT_EQ(ticket->StartNumber(), 1);
    EXPECT_FALSE(ticket->IsAvailable(0));
    EXPECT_FALSE(ticket->IsHighlighted(0));
    EXPECT_EQ(ticket->AvailableCount(), 49);

    // Clearing it is refused when no more than MaxHighlighted numbers are left.
    ticket->SetMaxNumbers(6);
    ticket->SetStartAtZero(true);
    ASSERT_EQ(ticket->AvailableCount(), 7);
    // With checking on, the floor of MaxHighlighted + 1 = 7 refuses each of these, so all 7
    // numbers stay available.
    for (int n = 1; n <= 6; ++n)
        ticket->SetAvailable(n, false);
    ticket->SetMarkCheckingEnabled(false);
    // Only with checking off can number 6 go, leaving exactly 6 numbers, one short of the pick
    // plus one.
    ticket->SetAvailable(6, false);
    ASSERT_EQ(ticket->AvailableCount(), 6);
    ticket->SetStartAtZero(false);
    EXPECT_TRUE(ticket->StartAtZero());
}

TEST_F(Ticket, AvailabilityComesFromAList)
{
    TIntList list;
    list.Quiet = true;
    // The list holds n % 2, so only odd numbers are available: 1, 3, …, 49 makes 25. Entries above
    // 49 are not counted.
    for (int n = 0; n <= 200; ++n)
        list.SetValue(n, n % 2);
    ticket->SetAvailableFrom(list);
    EXPECT_EQ(ticket->AvailableCount(), 25);
    EXPECT_TRUE(ticket->IsAvailable(1));
    EXPECT_FALSE(ticket->IsAvailable(2));

}

TEST_F(Ticket, PreferencesSetNumbersPickColumnsAndStyle)
{
    QTemporaryDir dir;
    TLotteryPrefs prefs((dir.path() + "/prefs.ini").toStdString());
    prefs.Load("uk");
    ASSERT_EQ(prefs.MaxNumbers, 49);
    prefs.Rendered = true;
    prefs.TicketColumns = 7;
    // Applying the same preferences twice yields the same counts: 49 numbers, not 98.
    for (int round = 0; round < 2; ++round) {
        ticket->ApplyPrefs(prefs);
        EXPECT_EQ(ticket->MaxNumbers(), 49);
        EXPECT_EQ(ticket->MaxHighlighted(), 6);
        EXPECT_EQ(ticket->AvailableCount(), 49) << "every number of the game, counted once";
        EXPECT_EQ(ticket->Columns(), 7);
        EXPECT_EQ(ticket->Rows(), 7);
        EXPECT_EQ(ticket->Style(), LtsRendered);
    }
    // Number 20 goes and 0 is added: 50 cells minus one makes 49 available.
    prefs.Available->SetValue(20, 0);
    prefs.StartAtZero = true;
    prefs.Rendered = false;
    ticket->ApplyPrefs(prefs);
    EXPECT_FALSE(ticket->IsAvailable(20));
    EXPECT_TRUE(ticket->IsAvailable(0));
    EXPECT_EQ(ticket->AvailableCount(), 49);
    EXPECT_EQ(ticket->Style(), LtsColouredBalls);

    // Values damaged in the settings file end up clamped or ignored.
    prefs.MaxNumbers = -4;
    prefs.PickCount = 300;
    prefs.TicketColumns = 1000;
    ticket->ApplyPrefs(prefs);
    EXPECT_EQ(ticket->MaxNumbers(), 49);
    EXPECT_EQ(ticket->MaxHighlighted(), 6);
    EXPECT_EQ(ticket->Columns(), 7);
    prefs.MaxNumbers = 100000;
    ticket->ApplyPrefs(prefs);
    EXPECT_EQ(ticket->MaxNumbers(), 200);
}

TEST_F(Ticket, CellsDrawByStyleMarkAndHideStyle)
{
    ticket->SetStyle(LtsNumbers);
    const TRect c1 = ticket->CellRect(0, 0);
    // Rectangle style: black outline, white inside (off the text).
    EXPECT_EQ(Rgb32ToColor(Pixel(c1.Left, c1.Top + 10)), clBlack);
    EXPECT_EQ(Rgb32ToColor(Pixel(c1.Left + 3, c1.Top + 3)), clWhite);

    ticket->SetStyle(LtsColouredNumbers);
    // Column 0, row 6 is number 6 × 5 + 1 = 31.
    const TRect c31 = ticket->CellRect(0, 6); // number 31
    EXPECT_EQ(Rgb32ToColor(Pixel(c31.Left + 3, c31.Top + 3)), BallColour(31));

    // A highlighted number shows as a black ball with white text.
    ticket->SetStyle(LtsColouredBalls);
    ticket->SetHighlighted(31, true);
    const int cx = (c31.Left + c31.Right) / 2, cy = (c31.Top + c31.Bottom) / 2;
    int black = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            black += Rgb32ToColor(Pixel(x, y)) == clBlack;
    // More than 150 of the 17 × 17 = 289 pixels round the centre are black.
    EXPECT_GT(black, 150);

    // Unavailable with a cross: red diagonals corner to corner.
    ticket->SetHideStyle(LthsCross);
    ticket->SetMarkCheckingEnabled(false);
    const TRect c2 = ticket->CellRect(1, 0);
    EXPECT_EQ(Count(c2, clRed), 0);
    ticket->SetAvailable(2, false);
    EXPECT_GT(Count(c2, clRed), 50);
    // The 5 × 5 corner box holds 4 red pixels, so a diagonal starts in the very corner.
    EXPECT_EQ(Count(TRect(c2.Left, c2.Top, c2.Left + 5, c2.Top + 5), clRed), 4);

    // Camelot: a bracket above and below the box in the line colour.
    ticket->SetStyle(LtsCamelot);
    const TRect c3 = ticket->CellRect(2, 0);
    const int s = ticket->CamelotCellspacing();
    const TRect top(c3.Left, c3.Top, c3.Right, c3.Top + s + 2);
    // The top band, spacing plus 2 rows high, holds more red than the width less both spacings and
    // 4. That is a line across nearly the whole box.
    EXPECT_GT(Count(top, clRed), c3.Width() - 2 * s - 4);
    EXPECT_EQ(Count(TRect(c3.Left, c3.Top, c3.Left + s, c3.Bottom), clRed), 0) << "the spacing stays clear";
}

// A changed mark paints its one cell over the kept picture; the window then
// shows what a whole new picture shows, without the whole being painted.
TEST_F(Ticket, SingleCellRepaintLeavesOtherCellsAlone)
{
    for (LotteryTicketStyle style : {LtsNumbers, LtsCamelot, LtsRendered}) {
        SCOPED_TRACE(int(style));
        ticket->SetStyle(style);
        // Checking off lets the later SetAvailable take effect regardless of the availability
        // floor.
        ticket->SetMarkCheckingEnabled(false);
        const QImage before = ticket->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // StillPaints counts whole-picture paints, so an unchanged count after three marks means
        // only their cells were painted.
        const int paints = ticket->StillPaints();
        ticket->SetHighlighted(1, true);
        ticket->SetBonus(9, true);
        ticket->SetAvailable(13, false);
        const QImage after = ticket->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(ticket->StillPaints(), paints) << "only the cells were painted";
        EXPECT_NE(after, before);
        EXPECT_EQ(after, ticket->Picture()) << "the cells painted alone match a whole picture";
        // A cell of a number not changed keeps its pixels.
        const TRect c20 = ticket->CellRect(4, 3);
        const QRect r20(c20.Left, c20.Top, c20.Width(), c20.Height());
        EXPECT_EQ(after.copy(r20), before.copy(r20));
        // Marks and availability are reset so the next style starts from a blank ticket.
        ticket->ClearMarks();
        ticket->ResetTicket();
    }
}

// The keyboard: a ticket that takes input is a Tab stop whose arrows move a
// focused cell and whose Space acts as a click on it; Shift+Space sets a
// bonus mark only where bonus marks are enabled. The focused cell is framed
// and named to assistive tools.
TEST_F(Ticket, KeyboardMovesTheFocusedCellAndSpaceTogglesIt)
{
    QWidget window;
    window.resize(400, 400);
    // Created before the ticket, this widget comes before it in the Tab order, so one Tab from it
    // lands on the ticket.
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto *t = new TLotteryTicket(&window);
    t->SetBounds(10, 10, 153, 337);
    t->SetMaxNumbers(49);
    t->SetTakesInput(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(t->hasFocus()) << "Tab reaches the ticket";
    EXPECT_EQ(t->FocusedNumber(), 1);

    struct Step {
        Qt::Key Key;
        int Expected;
    };
    // The grid has 5 columns, so Down and Up move by 5. Left at column 0, Up at row 0, and Down or
    // Right from 49 stay put, since cell 50 is blank. Up from 49 gives 44, Home gives 1, and End
    // gives 49.
    const Step steps[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Down, 7},  {Qt::Key_Left, 6},  {Qt::Key_Left, 6},
        {Qt::Key_Up, 1},    {Qt::Key_Up, 1},    {Qt::Key_End, 49},  {Qt::Key_Down, 49},
        {Qt::Key_Right, 49}, {Qt::Key_Up, 44},  {Qt::Key_Home, 1},  {Qt::Key_Down, 6},
    };
    for (const Step &s : steps) {
        QTest::keyClick(t, s.Key);
        EXPECT_EQ(t->FocusedNumber(), s.Expected) << s.Key;
    }
    EXPECT_TRUE(t->hasFocus()) << "the arrows stay on the ticket";

    // The focus frame: dotted pixels round the focused cell that the picture
    // without it does not have.
    const QImage shown = t->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plain = t->Picture();
    const TRect c6 = t->CellRect(0, 1);
    int framed = 0;
    for (int y = c6.Top; y < c6.Bottom; ++y)
        for (int x = c6.Left; x < c6.Right; ++x)
            framed += shown.pixel(x, y) != plain.pixel(x, y);
    // More differing pixels than one cell's width means a frame, not a stray pixel.
    EXPECT_GT(framed, c6.Width()) << "a frame round cell 6";
    const TRect c1 = t->CellRect(0, 0);
    EXPECT_EQ(shown.copy(c1.Left, c1.Top, c1.Width(), c1.Height()), plain.copy(c1.Left, c1.Top, c1.Width(), c1.Height()));

    std::vector<std::pair<int, bool>> clicked;
    t->OnClick = [&](std::uint8_t n, bool bonus) { clicked.emplace_back(n, bonus); };
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_TRUE(t->IsHighlighted(6));
    // Shift+Space on a highlighted number moves it to a bonus mark, as a Shift-click does.
    QTest::keyClick(t, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(t->IsBonus(6));
    EXPECT_FALSE(t->IsHighlighted(6));
    EXPECT_EQ(clicked, (std::vector<std::pair<int, bool>>{{6, false}, {6, true}}));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(t);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), QString::fromStdString(PickText({6}, {0, 1})));
    // The description names the focused cell and its marks, and follows the focus, as the Right
    // key below shows with 7.
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("6: in play, bonus"));
    QTest::keyClick(t, Qt::Key_Right);
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("7: in play"));
    // Moves the focus back to 6 for the following steps.
    QTest::keyClick(t, Qt::Key_Left);

    // Without bonus marks Shift+Space is a plain Space.
    t->SetEnableBonus(false);
    t->ClearMarks();
    QTest::keyClick(t, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(t->IsHighlighted(6));
    EXPECT_FALSE(t->IsBonus(6));
    EXPECT_EQ(clicked.back(), std::make_pair(6, false));

    // A locked ticket moves but takes nothing.
    t->SetLocked(true);
    // A locked ticket still moves the focus from 6 to 7, but Space marks nothing.
    QTest::keyClick(t, Qt::Key_Right);
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_EQ(t->FocusedNumber(), 7);
    EXPECT_FALSE(t->IsHighlighted(7));

    // A ticket that takes no input is no Tab stop.
    t->SetTakesInput(false);
    EXPECT_FALSE(t->hasFocus());
    EXPECT_EQ(t->focusPolicy(), Qt::NoFocus);
}

// Twice the layout (the window twice as large) or twice the pixel density:
// the same cells, marks and text, drawn with twice the pixels each way; a
// click at the same place in the control's pixels hits the same number.
TEST_F(Ticket, DrawsTheSameCellsAtTwiceThePixels)
{
    // The same marks go on both tickets, so their pictures can be compared pixel for pixel.
    const auto mark = [](TLotteryTicket &t) {
        t.SetHighlighted(7, true);
        t.SetBonus(12, true);
        t.SetAvailable(20, false);
    };
    mark(*ticket);
    for (const TScaleCase c : {TScaleCase{"layout 2", 2, 1}, TScaleCase{"density 2", 1, 2}}) {
        TLotteryTicket two(&parent);
        two.SetLayoutScale(c.Layout);
        two.SetPixelDensity(c.Density);
        // Only the layout case doubles the bounds. The density case keeps 153 × 337 and doubles
        // the pixels of its picture and cells.
        two.SetBounds(0, 0, int(153 * c.Layout), int(337 * c.Layout));
        two.SetMaxNumbers(49);
        mark(two);
        for (const auto [col, row] : {std::pair{1, 0}, std::pair{4, 9}}) {
            const TRect a = ticket->CellRect(col, row), b = two.CellRect(col, row);
            // A tolerance of 1 allows for each size rounding its fractional cell edges separately.
            EXPECT_NEAR(b.Left, 2 * a.Left, 1) << c.Name;
            EXPECT_NEAR(b.Bottom, 2 * a.Bottom, 1) << c.Name;
        }
        EXPECT_TRUE(two.ShowText()) << c.Name;
        EXPECT_EQ(two.TextFont(two.TextPoints()).pixelSize(), 2 * ticket->TextFont(ticket->TextPoints()).pixelSize())
            << c.Name;
        EXPECT_NEAR(two.MinCellWidth(), ticket->MinCellWidth(), 1) << c.Name;
        EXPECT_NEAR(two.RenderedBalls()->BallSize(), 2 * ticket->RenderedBalls()->BallSize(), 1) << c.Name;
        const QImage one = ticket->Picture(), big = two.Picture();
        ASSERT_EQ(big.size(), 2 * one.size()) << c.Name;
        // More than 90% of the small picture's pixels must match their 2 × 2 block in the large
        // one.
        EXPECT_GT(SameAtTwice(one, big), 0.9) << c.Name;

        // (45, 40) scaled by the layout lands on number 7, as on the small ticket, so the click
        // removes its mark.
        ClickOn(two, int(45 * c.Layout), int(40 * c.Layout));
        EXPECT_FALSE(two.IsHighlighted(7)) << c.Name << ": the click on 7 takes its mark off";
        // x = 152 is column 4 (152 / 30.6 ≈ 4.97) and y = 300 is row 8 (300 / 33.7 ≈ 8.9), so the
        // number is 8 × 5 + 4 + 1 = 45.
        ClickOn(two, int(152 * c.Layout), int(300 * c.Layout));
        EXPECT_TRUE(two.IsHighlighted(45)) << c.Name;
    }
}

} // namespace
