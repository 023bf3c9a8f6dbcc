#pragma once
// A string grid whose number cells show as balls with the number written
// over them. Cells hold plain text; a cell whose text is a decimal integer is
// drawn as that number's ball (plain or rendered), any other text as text.
#include <QTableWidget>

#include <functional>
#include <memory>

class TRenderedBalls;
class QStyleOptionViewItem;

class TballGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TballGrid(QWidget *Owner = nullptr);
    ~TballGrid() override;

    // Every row is at least this high; the ball images are made at this size
    // once, in the constructor, and keep it whatever the rows do later.
    static constexpr int DefaultRowHeight = 32;
    static constexpr int DefaultColWidth = 64;

    bool Rendered() const { return rendered_; }
    void SetRendered(bool Value);

    // The grid's text cells, column first as string grids address them.
    QString Cells(int Column, int Row) const;
    void SetCells(int Column, int Row, const QString &Text);
    int RowCount() const { return rowCount(); }
    int ColCount() const { return columnCount(); }
    void SetRowCount(int Count);
    void SetColCount(int Count);
    // Makes Row the current (selected) row.
    void SetRow(int Row);

    // A double click anywhere on the grid, on a cell or on the empty area.
    std::function<void(TballGrid *Sender)> OnDblClick;

    // Draws one cell; the grid's item painting calls it for every cell.
    // A number cell gets its ball and the number over it; anything else the
    // grid's own text drawing. Public so the painting can be checked.
    void DrawCell(QPainter *Painter, const QStyleOptionViewItem &Option, int Column, int Row);

    TRenderedBalls *RenderedBalls() const { return renderedBalls_.get(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    // Rows lower than DefaultRowHeight are raised to it.
    void RowHeightsChanged(int Row, int OldHeight, int NewHeight);

private:
    std::unique_ptr<TRenderedBalls> renderedBalls_;
    bool rendered_ = false;
    bool fixingRows_ = false;
};
