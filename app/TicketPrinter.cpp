/*
 * Turns logged history rows into printable tickets and paints them on any paged device, working in
 * points. TicketsOfRows copies each row's fields and asks RowVerifyLine for the line printed under
 * the numbers, keeping the reason in Note when there is none. PaintTickets scales the painter to
 * points and measures each ticket with TicketHeight. It starts a new page when a ticket does not
 * fit below the previous one, and PaintTicket then draws it. TicketHeight and PaintTicket use the
 * same fonts, gaps and LayOutBalls, so a change to one must be made to the other, or tickets
 * overlap or leave gaps. SaveTicketsAsPdf runs the same painting on an A4 PDF writer.
 */
#include "app/TicketPrinter.h"

#include "app/PickReplay.h"
#include "core/lang/language.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>

namespace {

// Sizes in points (1/72 inch).
constexpr double kGap = 10;          // between tickets
constexpr double kPadding = 10;      // inside a ticket's frame
constexpr double kBall = 30;         // a number's circle
constexpr double kBallGap = 6;       // between two numbers of a group
constexpr double kGroupGap = 26;     // between two groups (a "+" in it)
constexpr double kNumberPoints = 15; // the numbers' type
constexpr double kHeadPoints = 10;   // profile, date and time
constexpr double kLinePoints = 6.5;  // the verify line

QString Q(const std::string &s) { return QString::fromStdString(s); }

// The painter works in points, scaled to the device; a font's point size is
// scaled to the device already, so it is set divided by the painter's scale.
void SetFont(QPainter &p, const char *family, double points, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    // m11 is the painter's horizontal scale; with the PDF writer's 300 dpi it is 300/72 ≈ 4.17, so
    // a 15-point number font is set as about 3.6.
    f.setPointSizeF(points / p.worldTransform().m11());
    f.setBold(bold);
    p.setFont(f);
}

// The ticket's numbers laid out in rows of circles that fit width; the
// top-left of each circle, and the "+" marks between groups.
struct TBallLayout {
    std::vector<QPointF> Balls;
    std::vector<QPointF> Marks;
    double Height = 0;
};

// Positions are relative to the top-left of the ticket's inner area. Example, width 180: five
// balls sit at x 0, 36, 72, 108 and 144, the last ending at 174, and x becomes 180; the next group
// would need 180+26+30 > 180, so it starts a new row 36 lower with no "+" mark.
TBallLayout LayOutBalls(const TPrintedTicket &t, double width)
{
    TBallLayout out;
    double x = 0, y = 0;
    bool first = true;
    for (const std::vector<int> &group : SplitIntoGroups(t.Numbers, t.GroupSizes)) {
        if (group.empty())
            continue;
        if (!first) {
            if (x + kGroupGap + kBall > width) {
                x = 0;
                y += kBall + kBallGap;
            } else {
                out.Marks.push_back(QPointF(x, y));
                x += kGroupGap;
            }
        }
        first = false;
        for (std::size_t i = 0; i < group.size(); ++i) {
            // The x > 0 test puts a ball on an empty row even when width is under one ball, so no
            // row is left empty.
            if (x > 0 && x + kBall > width) {
                x = 0;
                y += kBall + kBallGap;
            }
            out.Balls.push_back(QPointF(x, y));
            x += kBall + kBallGap;
        }
    }
    // A ticket whose groups are all empty takes no height for numbers.
    out.Height = out.Balls.empty() ? 0 : y + kBall;
    return out;
}

QString HeadText(const TPrintedTicket &t) { return Q(t.Profile + "   " + t.Date + "  " + t.Time); }

QString FootText(const TPrintedTicket &t) { return Q(t.VerifyLine.empty() ? t.Note : t.VerifyLine); }

QTextOption FootOption()
{
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

double TicketHeight(QPainter &p, const TPrintedTicket &t, double width)
{
    const double inner = width - 2 * kPadding;
    SetFont(p, "Liberation Sans", kHeadPoints, true);
    const double head = p.fontMetrics().height();
    SetFont(p, "Liberation Mono", kLinePoints);
    // The box is tall enough never to cut the text, so this is the wrapped height of the verify
    // line or note at the inner width.
    const double foot =
        p.boundingRect(QRectF(0, 0, inner, 1e6), FootText(t), FootOption()).height();
    // The 6 and 8 here must match the gaps PaintTicket adds after the head and after the numbers.
    return 2 * kPadding + head + 6 + LayOutBalls(t, inner).Height + 8 + foot;
}

void PaintTicket(QPainter &p, const TPrintedTicket &t, const QRectF &frame)
{
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 6, 6);
    const double inner = frame.width() - 2 * kPadding;
    double y = frame.top() + kPadding;
    const double left = frame.left() + kPadding;

    SetFont(p, "Liberation Sans", kHeadPoints, true);
    const double head = p.fontMetrics().height();
    p.drawText(QRectF(left, y, inner, head), Qt::AlignLeft | Qt::AlignVCenter, HeadText(t));
    y += head + 6;

    const TBallLayout balls = LayOutBalls(t, inner);
    SetFont(p, "Liberation Sans", kNumberPoints, true);
    const std::vector<std::vector<int>> groups = SplitIntoGroups(t.Numbers, t.GroupSizes);
    std::size_t at = 0;
    // at walks the positions in the order LayOutBalls made them. Both skip only empty groups, so
    // each number meets its own circle.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const int n : groups[g]) {
            if (at >= balls.Balls.size())
                break;
            const QRectF circle(balls.Balls[at++] + QPointF(left, y), QSizeF(kBall, kBall));
            // The main numbers on white, a bonus pool's on grey.
            p.setBrush(g == 0 ? QColor(Qt::white) : QColor(0xDD, 0xDD, 0xDD));
            p.drawEllipse(circle);
            p.drawText(circle, Qt::AlignCenter, QString::number(n));
        }
    for (const QPointF &m : balls.Marks)
        p.drawText(QRectF(m + QPointF(left, y), QSizeF(kGroupGap, kBall)), Qt::AlignCenter, QStringLiteral("+"));
    y += balls.Height + 8;

    SetFont(p, "Liberation Mono", kLinePoints);
    p.drawText(QRectF(left, y, inner, frame.bottom() - y), FootText(t), FootOption());
}

} // namespace

std::vector<TPrintedTicket> TicketsOfRows(const std::vector<THistoryRow> &rows)
{
    std::vector<TPrintedTicket> tickets;
    tickets.reserve(rows.size());
    for (const THistoryRow &row : rows) {
        TPrintedTicket t;
        t.Date = row.Date;
        t.Time = row.Time;
        t.Profile = row.Profile;
        t.Numbers = row.Numbers;
        t.GroupSizes = row.GroupSizes;
        std::string reason;
        // When there is no verify line, FootText prints Note, the translated reason, in its place.
        if (!RowVerifyLine(row, t.VerifyLine, reason))
            t.Note = reason;
        tickets.push_back(std::move(t));
    }
    return tickets;
}

int PaintTickets(QPagedPaintDevice &device, const std::vector<TPrintedTicket> &tickets)
{
    if (tickets.empty())
        return 0;
    QPainter p(&device);
    if (!p.isActive())
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    // Points from here on.
    const double scale = device.logicalDpiX() / 72.0;
    p.scale(scale, scale);
    // The size of the area inside the page margins, in points.
    const QRectF page(QPointF(0, 0), device.pageLayout().paintRect(QPageLayout::Point).size());

    int pages = 1;
    double y = 0;
    for (const TPrintedTicket &t : tickets) {
        // A ticket taller than a page is cut at its foot, not split.
        const double height = std::min(TicketHeight(p, t, page.width()), page.height());
        // The y > 0 test puts the first ticket on each page even when it fills the page, so no
        // page is left blank. Example, page 770 high, tickets 120: tops at 0, 130, 260, 390, 520
        // and 650 (650+120 = 770 fits); the seventh starts page 2.
        if (y > 0 && y + height > page.height()) {
            device.newPage();
            ++pages;
            y = 0;
        }
        PaintTicket(p, t, QRectF(0, y, page.width(), height));
        y += height + kGap;
    }
    return pages;
}

bool SaveTicketsAsPdf(const QString &path, const std::vector<TPrintedTicket> &tickets)
{
    {
        // The inner scope ends the writer before the file is looked at, so the size check sees the
        // finished file.
        QPdfWriter pdf(path);
        pdf.setTitle(QString::fromStdString(Translate(std::string("Picked Numbers"))));
        pdf.setCreator(QStringLiteral("Number Lotora"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // This resolution is the logicalDpiX that PaintTickets turns into its point scale.
        pdf.setResolution(300);
        if (PaintTickets(pdf, tickets) == 0)
            return false;
    }
    QFile written(path);
    // A missing or empty file counts as a failure as well.
    return written.exists() && written.size() > 0;
}
