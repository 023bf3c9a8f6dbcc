/*
 * A table widget that shows numeric cells as ball pictures with the number written over them. Its
 * delegate sends each cell's painting to DrawCell. DrawCell reads the cell text as a decimal
 * integer. A number gets the selection-aware background, a ball image from TRenderedBalls and
 * two-tone text; any other text gets the default item painting. A handler on the vertical header's
 * resize signal keeps rows at DefaultRowHeight or higher. SetRendered passes its switch to the
 * ball renderer and repaints.
 */
#include "display/ballGrid.h"

#include "display/RenderedBalls.h"
#include "platform/Graphics.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Hands the painting of every cell back to the grid's DrawCell.
class TBallCellDelegate : public QStyledItemDelegate {
public:
    explicit TBallCellDelegate(TballGrid *Grid) : QStyledItemDelegate(Grid), grid_(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // Column is passed before row, in DrawCell's column-first order.
        grid_->DrawCell(Painter, Option, Index.column(), Index.row());
    }

    // The grid's own drawing of a cell: background, focus and text.
    void PaintPlain(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const
    {
        QStyledItemDelegate::paint(Painter, Option, Index);
    }

    // Only the background of the cell (white, or the selection colour).
    void PaintBackground(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const
    {
        QStyleOptionViewItem opt = Option;
        // initStyleOption fills in selection state and text; clearing the text leaves only the
        // panel, so the number can be drawn later on top of the ball.
        initStyleOption(&opt, Index);
        opt.text.clear();
        const QWidget *w = opt.widget;
        // With no widget in the option nothing is drawn, not even the background.
        QStyle *style = w ? w->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, Painter, w);
    }

private:
    TballGrid *grid_;
};

} // namespace

TballGrid::TballGrid(QWidget *Owner) : QTableWidget(Owner)
{
    // The delegate's parent is this grid, so it is deleted with the grid; DrawCell's static_cast
    // depends on this delegate staying installed.
    setItemDelegate(new TBallCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setColumnCount(5);
    setRowCount(1);
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int Row, int OldHeight, int NewHeight) { RowHeightsChanged(Row, OldHeight, NewHeight); });

    renderedBalls_ = std::make_unique<TRenderedBalls>();
    // Ball images are sized to DefaultRowHeight here and keep that size when rows are resized.
    renderedBalls_->SetBallSize(DefaultRowHeight);
}

TballGrid::~TballGrid() = default;

void TballGrid::SetRendered(bool Value)
{
    // An unchanged value returns early and skips the renderer call and the repaint.
    if (Value == rendered_)
        return;
    rendered_ = Value;
    renderedBalls_->SetRendered(Value);
    viewport()->update();
}

QString TballGrid::Cells(int Column, int Row) const
{
    const QTableWidgetItem *it = item(Row, Column);
    return it ? it->text() : QString();
}

void TballGrid::SetCells(int Column, int Row, const QString &Text)
{
    // Negative indices are ignored; larger ones grow the grid, e.g. SetCells(7, 3, ...) on a 5x1
    // grid makes it 8 columns by 4 rows.
    if (Column < 0 || Row < 0)
        return;
    if (Column >= columnCount())
        setColumnCount(Column + 1);
    if (Row >= rowCount())
        setRowCount(Row + 1);
    QTableWidgetItem *it = item(Row, Column);
    if (!it) {
        it = new QTableWidgetItem(Text);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(Row, Column, it);
    } else {
        it->setText(Text);
    }
}

void TballGrid::SetRowCount(int Count)
{
    if (Count >= 0)
        setRowCount(Count);
}

void TballGrid::SetColCount(int Count)
{
    if (Count >= 0)
        setColumnCount(Count);
}

void TballGrid::SetRow(int Row)
{
    if (Row < 0 || Row >= rowCount())
        return;
    setCurrentCell(Row, 0);
    selectRow(Row);
}

void TballGrid::DrawCell(QPainter *Painter, const QStyleOptionViewItem &Option, int Column, int Row)
{
    auto *delegate = static_cast<TBallCellDelegate *>(itemDelegate());
    const QModelIndex index = model()->index(Row, Column);
    const QString text = Cells(Column, Row);
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // Empty or non-numeric text, such as "abc", gets the plain text painting.
    if (text.isEmpty() || !ok) {
        delegate->PaintPlain(Painter, Option, index);
        return;
    }
    delegate->PaintBackground(Painter, Option, index);

    const QRect r = Option.rect;
    const int left = r.left(), top = r.top();
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    // bx and by are the top-left of a square of the smaller side, centred in the cell; e.g. a
    // 64x32 cell at (0,0) gives s=32, bx=16, by=0.
    const int s = std::min(r.width(), r.height());
    const int bx = (left + right - s) / 2;
    const int by = (top + bottom - s) / 2;
    // The ball image keeps its own size (the default row height) and is
    // drawn with its corners transparent over the cell's background.
    QImage ball(DefaultRowHeight, DefaultRowHeight, QImage::Format_ARGB32_Premultiplied);
    // A transparent fill lets the cell background show through around the round ball.
    ball.fill(Qt::transparent);
    {
        QPainter painter(&ball);
        renderedBalls_->DrawBallFor(n, painter, QPoint(0, 0));
    }
    Painter->drawImage(bx, by, ball);

    Painter->save();
    // Crisp text over the ball, as the other controls draw it.
    QFont f = font();
    f.setStyleStrategy(QFont::NoAntialias);
    Painter->setFont(f);
    const QFontMetrics fm(f);
    // tx and ty centre the text's bounding box; adding ascent turns the top edge into the baseline
    // that drawText expects.
    const int tx = (left + right - fm.horizontalAdvance(text)) / 2;
    const int ty = (top + bottom - fm.height()) / 2;
    Painter->setPen(Qt::white);
    // The white copy, one pixel up and left, sits under the black text and gives it a light edge.
    Painter->drawText(tx - 1, ty - 1 + fm.ascent(), text);
    Painter->setPen(Qt::black);
    Painter->drawText(tx, ty + fm.ascent(), text);
    Painter->restore();
}

void TballGrid::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // The base handler runs first, so the clicked row is current before OnDblClick sees the grid.
    QTableWidget::mouseDoubleClickEvent(Event);
    if (OnDblClick)
        OnDblClick(this);
}

void TballGrid::RowHeightsChanged(int Row, int, int NewHeight)
{
    // fixingRows_ stops the sectionResized signal raised by setRowHeight from re-entering; e.g. a
    // row dragged to 20 is set back to 32.
    if (fixingRows_ || NewHeight >= DefaultRowHeight)
        return;
    fixingRows_ = true;
    setRowHeight(Row, DefaultRowHeight);
    fixingRows_ = false;
}
