#pragma once
// The views of the history window besides the grid of balls: the table of
// kept picks (date and time, profile, numbers, hits against the entered
// draws), the dialog that enters an official draw, and the chart of how
// often each number of a pool was picked.
#include "core/storage/DrawHistory.h"
#include "core/storage/PickStatistics.h"

#include <QDialog>
#include <QTableWidget>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The kept picks, one row each, oldest first. Rows select whole; the
// numbers a draw hit are drawn bold and coloured.
class THistoryTable : public QTableWidget {
    Q_OBJECT
public:
    enum { ColWhen, ColProfile, ColNumbers, ColHits, ColumnCount };
    // Item data: the numbers text as HTML with the hits marked.
    static constexpr int HitsHtmlRole = Qt::UserRole + 1;

    explicit THistoryTable(QWidget *Owner = nullptr);
    // Shows rows, each compared with draws.
    void ShowRows(const std::deque<THistoryRow> &Rows, const std::deque<TDraw> &Draws);
    // The selected rows' indexes, ascending.
    std::vector<std::size_t> SelectedRows() const;
    // The numbers of a row as shown: "3, 17, 22 + 4"; with hits, the hit
    // numbers in <b> marks.
    static QString NumbersHtml(const THistoryRow &Row, const THits &Hits);
};

// Enters an official draw: the numbers typed or pasted, its day; what is
// wrong shown under the field, OK only for a draw that reads.
class TDrawDialog : public QDialog {
    Q_OBJECT
public:
    TDrawDialog(const std::vector<TPickPool> &Pools, QWidget *Owner = nullptr);
    QLineEdit *edit_numbers = nullptr;
    QDateEdit *edit_date = nullptr;
    QLabel *lbl_message = nullptr;
    QPushButton *btn_ok = nullptr;
    // The draw as read now (Ok false with Message when it does not read).
    const TDrawEntry &Entry() const { return entry_; }

private:
    void Check();
    std::vector<TPickPool> pools_;
    TDrawEntry entry_;
};

// A bar chart of one pool's counts: a bar per number, the count axis on
// the left, the numbers under the bars. Painted at the device's own pixel
// ratio. Its accessible description gives the counts as text.
class TCountChart : public QWidget {
    Q_OBJECT
public:
    explicit TCountChart(QWidget *Owner = nullptr);
    void SetPool(const TPoolStatistics &Pool, const QString &Title);
    const TPoolStatistics &Pool() const { return pool_; }
    // "1: 3, 2: 0, ..." every number with its count.
    QString CountsText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TPoolStatistics pool_;
};
