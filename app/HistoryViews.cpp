/*
 * Shows kept picks against entered draws, reads an official draw typed into a dialog, and charts
 * how often each number of a pool was picked. ShowRows works out each row's hits with HitsFor and
 * stores the plain numbers as the cell text. When there is a hit it also stores an HTML version
 * under HitsHtmlRole, which THtmlDelegate paints in place of the plain text. TDrawDialog reads its
 * fields again after each edit and keeps the last result in entry_, which also decides whether OK
 * is enabled. TCountChart keeps a copy of the pool's statistics from SetPool and draws them on
 * each paint.
 */
#include "app/HistoryViews.h"

#include "core/storage/PickGroups.h"
#include "lang/Localiser.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Draws the numbers cell from its HTML, so that the hit numbers stand out.
class THtmlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Cells with no HTML stored (rows without hits) get the default painting.
        const QString html = index.data(THistoryTable::HitsHtmlRole).toString();
        if (html.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style still draws the background, selection and focus, but not the plain text that
        // the HTML replaces.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setHtml(html);
        doc.setDocumentMargin(2);
        painter->save();
        const QRect r = opt.rect;
        // Centres the document vertically; for example, a 24 px cell holding an 18 px document is
        // shifted down 3 px. A document taller than the cell starts at the top.
        painter->translate(r.left(), r.top() + std::max(0, (r.height() - int(doc.size().height())) / 2));
        // The clip rect is in the translated coordinates, so the HTML cannot spill into
        // neighbouring cells.
        painter->setClipRect(QRect(0, 0, r.width(), r.height()));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = opt.palette;
        // The hit numbers carry their own colour in the HTML, so on a selected row only the other
        // numbers take the highlighted text colour.
        if (opt.state & QStyle::State_Selected)
            ctx.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        doc.documentLayout()->draw(painter, ctx);
        painter->restore();
    }
};

QString Tr(const std::string &text) { return QString::fromStdString(Translate(text)); }

} // namespace

THistoryTable::THistoryTable(QWidget *Owner) : QTableWidget(Owner)
{
    setObjectName("tbl_history");
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels(
        {Translate("Date and time"), Translate("Profile"), Translate("Numbers"), Translate("Hits")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolled by pixels: a partly scrolled top row shows its part, never
    // a row cut off at the wrong place.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // The delegate is parented to the table and applies only to the numbers column.
    setItemDelegateForColumn(ColNumbers, new THtmlDelegate(this));
    setAccessibleName(Translate("History of picks"));
}

QString THistoryTable::NumbersHtml(const THistoryRow &Row, const THits &Hits)
{
    QString html;
    std::size_t at = 0;
    bool firstGroup = true;
    // at counts positions across all groups, so Hits.Hit is indexed by position in the flat
    // Row.Numbers. For example, numbers {3,17,22,4} in groups {3,1} with Hit {0,1,0,1} give "3,
    // <b>17</b>, 22 + <b>4</b>".
    for (const std::vector<int> &group : SplitIntoGroups(Row.Numbers, Row.GroupSizes)) {
        if (!firstGroup)
            html += " + ";
        firstGroup = false;
        for (std::size_t i = 0; i < group.size(); ++i, ++at) {
            if (i > 0)
                html += ", ";
            const QString n = QString::number(group[i]);
            // If Hits.Hit is shorter than the numbers, the numbers past its end are shown
            // unmarked.
            const bool hit = at < Hits.Hit.size() && Hits.Hit[at];
            html += hit ? "<b style=\"color:#c00000\">" + n + "</b>" : n;
        }
    }
    return html;
}

void THistoryTable::ShowRows(const std::deque<THistoryRow> &Rows, const std::deque<TDraw> &Draws)
{
    clearContents();
    // Row r is filled from the r-th element of Rows, so table row indexes match positions in Rows,
    // which SelectedRows relies on.
    setRowCount(int(Rows.size()));
    int r = 0;
    for (const THistoryRow &row : Rows) {
        const THits hits = HitsFor(row, Draws);
        const QString plain = QString::fromStdString(PickText(row.Numbers, row.GroupSizes));
        auto *when = new QTableWidgetItem(QString::fromStdString(row.Date + " " + row.Time));
        auto *profile = new QTableWidgetItem(QString::fromStdString(row.Profile));
        auto *numbers = new QTableWidgetItem(plain);
        // HTML is stored only when HitsFor matched a draw (Draw not negative) and at least one
        // number hit.
        if (hits.Draw >= 0 && hits.Total() > 0)
            numbers->setData(HitsHtmlRole, NumbersHtml(row, hits));
        auto *hitsItem = new QTableWidgetItem(QString::fromStdString(HitsText(hits)));
        setItem(r, ColWhen, when);
        setItem(r, ColProfile, profile);
        setItem(r, ColNumbers, numbers);
        setItem(r, ColHits, hitsItem);
        ++r;
    }
    resizeColumnToContents(ColWhen);
    resizeColumnToContents(ColNumbers);
    // Rows are listed oldest first, so scrolling to the bottom shows the newest.
    if (r > 0)
        scrollToBottom();
}

std::vector<std::size_t> THistoryTable::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.push_back(std::size_t(i.row()));
    // Sorted because selectedRows follows the order in which rows were selected, not table order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// --- entering a draw

TDrawDialog::TDrawDialog(const std::vector<TPickPool> &Pools, QWidget *Owner) : QDialog(Owner), pools_(Pools)
{
    setObjectName("dlg_draw");
    setWindowTitle(Translate("Enter draw..."));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(Tr("The numbers of the draw, for example #" + DrawEntryExample(pools_) + "#:"), this);
    layout->addWidget(prompt);
    edit_numbers = new QLineEdit(this);
    edit_numbers->setObjectName("edit_numbers");
    edit_numbers->setAccessibleName(Translate("Numbers of the draw"));
    prompt->setBuddy(edit_numbers);
    layout->addWidget(edit_numbers);
    lbl_message = new QLabel(this);
    lbl_message->setObjectName("lbl_message");
    lbl_message->setWordWrap(true);
    lbl_message->setStyleSheet("color: #a00000");
    layout->addWidget(lbl_message);
    auto *dateLabel = new QLabel(Translate("Date of the draw:"), this);
    layout->addWidget(dateLabel);
    edit_date = new QDateEdit(QDate::currentDate(), this);
    edit_date->setObjectName("edit_date");
    edit_date->setDisplayFormat("yyyy-MM-dd");
    edit_date->setCalendarPopup(true);
    edit_date->setAccessibleName(Translate("Date of the draw"));
    dateLabel->setBuddy(edit_date);
    layout->addWidget(edit_date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btn_ok = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(Translate("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both fields re-read the draw on each change, so OK and the message always match what is
    // typed.
    connect(edit_numbers, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(edit_date, &QDateEdit::dateChanged, this, [this] { Check(); });
    // Runs once at construction so btn_ok and entry_ match the empty field from the start.
    Check();
}

void TDrawDialog::Check()
{
    const std::string day = edit_date->date().toString("yyyy-MM-dd").toStdString();
    // The date field's day is passed along, and entry_ is replaced on every call.
    entry_ = ReadDrawEntry(edit_numbers->text().toStdString(), pools_, day);
    btn_ok->setEnabled(entry_.Ok);
    // Nothing typed yet is not an error to show.
    const bool blank = edit_numbers->text().trimmed().isEmpty();
    lbl_message->setText(entry_.Ok || blank ? QString() : Tr(entry_.Message));
    if (entry_.Ok && entry_.Draw.Date != day) {
        // A date typed with the numbers moves the date field to it.
        const QDate typed = QDate::fromString(QString::fromStdString(entry_.Draw.Date), "yyyy-MM-dd");
        if (typed.isValid()) {
            // Blocks dateChanged so that moving the field does not call Check again from inside
            // itself. An unreadable typed date leaves the field where it was.
            QSignalBlocker block(edit_date);
            edit_date->setDate(typed);
        }
    }
}

// --- the chart

TCountChart::TCountChart(QWidget *Owner) : QWidget(Owner)
{
    setObjectName("chart_counts");
    setMinimumHeight(180);
    setFocusPolicy(Qt::TabFocus);
}

void TCountChart::SetPool(const TPoolStatistics &Pool, const QString &Title)
{
    pool_ = Pool;
    setAccessibleName(Title);
    setAccessibleDescription(CountsText());
    update();
}

QString TCountChart::CountsText() const
{
    QStringList parts;
    // Stops at the shorter of Numbers and Counts; numbers without a count are left out.
    for (std::size_t i = 0; i < pool_.Pool.Numbers.size() && i < pool_.Counts.size(); ++i)
        parts << QString::number(pool_.Pool.Numbers[i]) + ": " + QString::number(pool_.Counts[i]);
    return parts.join(", ");
}

QSize TCountChart::sizeHint() const
{
    // Allows 12 px per number plus 50 px of margin, at least 300 px; for example, 49 numbers give
    // 638.
    return QSize(std::max(300, int(pool_.Pool.Numbers.size()) * 12 + 50), 200);
}

void TCountChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QFontMetrics fm(font());
    const std::size_t n = std::min(pool_.Pool.Numbers.size(), pool_.Counts.size());
    // The title on top, then the chart.
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(4, 2, width() - 8, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
    // The title takes the first text line; the plot starts one line further down so the top axis
    // label, centred on top, stays clear of the title.
    const int top = fm.height() * 2 + 2;
    // At least 1, so yOf never divides by zero, even with no numbers or all counts zero.
    const int most = n ? std::max(1, *std::max_element(pool_.Counts.begin(), pool_.Counts.begin() + long(n))) : 1;
    // The left margin is as wide as the largest count's digits plus 8 px for its label.
    const int left = fm.horizontalAdvance(QString::number(most)) + 8;
    const int bottom = height() - fm.height() - 4;
    const int right = width() - 4;
    // A widget too small for a plot shows only its title.
    if (bottom <= top || right <= left)
        return;
    p.setPen(palette().color(QPalette::Text));
    // The count axis: 0 and the most, and the expected count as a line.
    p.drawLine(left, top, left, bottom);
    p.drawLine(left, bottom, right, bottom);
    // Maps a count to a pixel row, rounded: 0 lands on bottom and most on top.
    const auto yOf = [&](double count) { return bottom - int((bottom - top) * count / most + 0.5); };
    p.drawText(QRect(0, bottom - fm.height() / 2, left - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter, "0");
    p.drawText(QRect(0, top - fm.height() / 2, left - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(most));
    if (n == 0)
        return;
    const double step = double(right - left) / double(n);
    // Bars per label, so that a three-digit label plus 4 px fits. For example, with 8 px bars and
    // a 20 px "000", ceil(24/8) gives a label every 3rd bar.
    const int labelEvery = std::max(1, int(std::ceil((fm.horizontalAdvance("000") + 4) / step)));
    const QColor bar(0x30, 0x70, 0xC0);
    for (std::size_t i = 0; i < n; ++i) {
        const int x0 = left + 1 + int(step * double(i));
        const int x1 = left + int(step * double(i + 1));
        const int y = yOf(pool_.Counts[i]);
        // Bars wider than 2 px keep a 1 px gap on each side; narrower ones fill their whole slot.
        if (x1 - x0 > 2)
            p.fillRect(QRect(QPoint(x0 + 1, y), QPoint(x1 - 1, bottom - 1)), bar);
        else
            p.fillRect(QRect(QPoint(x0, y), QPoint(x1, bottom - 1)), bar);
        const int number = pool_.Pool.Numbers[i];
        // Every labelEvery-th number, and the last, unless it would touch the one before.
        const bool last = i + 1 == n;
        // The last number is always labelled, and a regular label closer than labelEvery bars to
        // it is skipped. For example, with n=48 and labelEvery=3, 45 is skipped and 47 is
        // labelled.
        if ((int(i) % labelEvery == 0 && (last || int(n - 1 - i) >= labelEvery)) || last)
            p.drawText(QRect(x0 - 20, bottom + 2, (x1 - x0) + 40, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(number));
    }
    if (pool_.Expected > 0) {
        QPen pen(QColor(0xC0, 0x30, 0x30));
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        // The expected line is capped at most so it stays inside the plot.
        const int y = yOf(std::min(double(most), pool_.Expected));
        p.drawLine(left, y, right, y);
    }
}
