/*
 * Shows the picks in a tabbed window: a grid with one row of balls per pick, a history table, the
 * entered draws, and charts of how often each number was picked. SetHistory loads a history file
 * and a draws file from the same folder. AddPick shows a new grid row and appends it to the
 * history. Refresh redraws the table, the draws list and the statistics from those two. Grid rows
 * match history rows by index, counted in shownRows_, so deleting, clearing and setting a history
 * each rebuild the grid. Groups sit apart in the grid behind GroupMark cells, which PickedText
 * turns back into " + ".
 */
#include "app/PickedWindow.h"

#include "app/HistoryViews.h"
#include "core/storage/DrawHistory.h"
#include "core/storage/PickPools.h"
#include "core/storage/PickStatistics.h"

#include "core/lang/language.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "display/ballGrid.h"
#include "lang/Localiser.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmPicked::TfrmPicked(QWidget *Owner) : QWidget(Owner, Qt::Window)
{
    setObjectName("frmPicked");
    setWindowTitle("Picked Numbers");
    resize(DesignWidth, DesignHeight);
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    layout->addWidget(tabs, 1);

    ballGrid1 = new TballGrid(this);
    ballGrid1->setObjectName("ballGrid1");
    // The grid keeps one row even when no pick is shown. That is why RowAt trusts shownRows_
    // rather than the grid's row count.
    ballGrid1->SetRowCount(1);
    tabs->addTab(ballGrid1, Translate("&Balls"));

    tbl_history = new THistoryTable(this);
    tabs->addTab(tbl_history, Translate("&History"));
    {
        // Delete works only while the history table has focus, so the key does not reach the ball
        // grid or the draws list.
        auto *del = new QShortcut(QKeySequence::Delete, tbl_history, nullptr, nullptr, Qt::WidgetShortcut);
        connect(del, &QShortcut::activated, this, [this] { btn_deleteClick(); });
    }

    auto *drawsPage = new QWidget(this);
    auto *drawsLayout = new QVBoxLayout(drawsPage);
    lst_draws = new QListWidget(drawsPage);
    lst_draws->setObjectName("lst_draws");
    lst_draws->setAccessibleName(Translate("Entered draws"));
    drawsLayout->addWidget(lst_draws, 1);
    btn_remove_draw = new QPushButton(Translate("Re&move draw"), drawsPage);
    btn_remove_draw->setObjectName("btn_remove_draw");
    drawsLayout->addWidget(btn_remove_draw, 0, Qt::AlignLeft);
    connect(btn_remove_draw, &QPushButton::clicked, this, [this] { btn_remove_drawClick(); });
    tabs->addTab(drawsPage, Translate("Dra&ws"));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    pnl_statistics = new QWidget(scroll);
    pnl_statistics->setObjectName("pnl_statistics");
    chartsLayout_ = new QVBoxLayout(pnl_statistics);
    lbl_evenness = new QLabel(pnl_statistics);
    lbl_evenness->setObjectName("lbl_evenness");
    lbl_evenness->setWordWrap(true);
    lbl_unseen = new QLabel(pnl_statistics);
    lbl_unseen->setObjectName("lbl_unseen");
    lbl_unseen->setWordWrap(true);
    chartsLayout_->addWidget(lbl_evenness);
    chartsLayout_->addWidget(lbl_unseen);
    chartsLayout_->addStretch(1);
    scroll->setWidget(pnl_statistics);
    tabs->addTab(scroll, Translate("S&tatistics"));
    // RefreshStatistics skips counting while its tab is hidden, so a tab change has to recount.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { RefreshStatistics(); });

    // The buttons scroll sideways in a window narrower than their row (a
    // small or scaled screen), so the window itself can always fit.
    auto *buttonPanel = new QWidget(this);
    buttonPanel->setObjectName("pnl_buttons");
    buttonRow_ = new QHBoxLayout(buttonPanel);
    buttonRow_->setContentsMargins(4, 3, 4, 3);
    // The stretch starts as the only item. AddButton inserts before it at buttonsBeforeStretch_,
    // which keeps the added buttons on the left in call order.
    buttonRow_->addStretch(1);
    auto *buttonScroll = new QScrollArea(this);
    buttonScroll->setObjectName("scroll_buttons");
    buttonScroll->setFrameShape(QFrame::NoFrame);
    buttonScroll->setWidgetResizable(true);
    buttonScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buttonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buttonScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttonScroll->setWidget(buttonPanel);
    layout->addWidget(buttonScroll);
    btn_save_csv = AddButton("btn_save_csv", "Save as CSV...", [this] { btn_save_csvClick(); });
    btn_copy = AddButton("btn_copy", "Copy", [this] { btn_copyClick(); });
    {
        auto *records = new QHBoxLayout;
        records->setContentsMargins(0, 0, 0, 0);
        MakeRecordButtons(records);
        // The nested layout takes one place in the row, so the counter goes up by one. Enter draw
        // and Delete follow the record buttons.
        buttonRow_->insertLayout(buttonsBeforeStretch_++, records);
    }
    btn_enter_draw = AddButton("btn_enter_draw", "&Enter draw...", [this] { btn_enter_drawClick(); });
    btn_delete = AddButton("btn_delete", "&Delete", [this] { btn_deleteClick(); });
    // Clear is added after the stretch, so it sits alone at the right end.
    btn_clear = new QPushButton(QStringLiteral("Clear"), this);
    btn_clear->setObjectName("btn_clear");
    buttonRow_->addWidget(btn_clear);
    connect(btn_clear, &QPushButton::clicked, this, [this] { btn_clearClick(); });
    // Room for the row and, when it scrolls, its scroll bar.
    buttonScroll->setFixedHeight(buttonPanel->sizeHint().height() +
                                 buttonScroll->horizontalScrollBar()->sizeHint().height());

    // A double click copies the grid's plain text to the clipboard.
    ballGrid1->OnDblClick = [this](TballGrid *Sender) { ballGrid1DblClick(Sender); };
    // Returns an empty string when the dialog is cancelled; btn_save_csvClick then does nothing.
    ChooseSavePath = [this] {
        return QFileDialog::getSaveFileName(this, Translate("Save as CSV..."), QString(),
                                            QStringLiteral("CSV (*.csv)"))
            .toStdString();
    };
    // Last, once every control exists: translates the window's texts.
    Localiser1 = new TLocaliser(this);
}

TfrmPicked::~TfrmPicked() = default;

QPushButton *TfrmPicked::AddButton(const char *Name, const char *Caption, std::function<void()> OnClick)
{
    // Before the constructor's end the localiser translates the captions;
    // a button added later translates its own.
    auto *b = new QPushButton(Localiser1 ? Translate(Caption) : QString::fromUtf8(Caption), this);
    b->setObjectName(QString::fromLatin1(Name));
    buttonRow_->insertWidget(buttonsBeforeStretch_++, b);
    // OnClick is moved into the lambda, which keeps it for the connection's life.
    connect(b, &QPushButton::clicked, this, [OnClick = std::move(OnClick)] { OnClick(); });
    return b;
}

void TfrmPicked::ShowOnDemand()
{
    show();
    raise();
    activateWindow();
}

void TfrmPicked::CopyCsv(const std::string &Text)
{
    // The clipboard takes ownership of the data. Both CSV and plain text are offered, so a
    // spreadsheet and a text editor each get a form they can paste.
    auto *mime = new QMimeData;
    const QByteArray bytes = QByteArray::fromStdString(Text);
    mime->setData(QStringLiteral("text/csv"), bytes);
    mime->setText(QString::fromUtf8(bytes));
    QApplication::clipboard()->setMimeData(mime);
}

void TfrmPicked::Refresh()
{
    // Static empties let ShowRows take a reference when there is no history or no draws file.
    static const std::deque<THistoryRow> noRows;
    static const std::deque<TDraw> noDraws;
    tbl_history->ShowRows(history_ ? history_->Rows() : noRows, draws_ ? draws_->Draws() : noDraws);
    lst_draws->clear();
    if (draws_)
        for (const TDraw &draw : draws_->Draws())
            lst_draws->addItem(QString::fromStdString(draw.Date + "   " + draw.Profile + "   " +
                                                      PickText(draw.Numbers, draw.GroupSizes)));
    // With no draws listed, there is nothing to remove.
    btn_remove_draw->setEnabled(lst_draws->count() > 0);
    RefreshStatistics();
}

void TfrmPicked::RefreshStatistics()
{
    // The charts are rebuilt on each refresh, so the old ones are deleted first.
    for (TCountChart *chart : Charts)
        delete chart;
    Charts.clear();
    // Counted only while shown: a pick adds a row, not a recount nobody sees.
    const bool shown = tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(pnl_statistics);
    // Without a history, a profile or its pools there is nothing to count; cleared labels keep old
    // figures from showing.
    if (!history_ || !CurrentProfile || !CurrentPools || !shown) {
        lbl_evenness->clear();
        lbl_unseen->clear();
        return;
    }
    const std::string profile = CurrentProfile();
    const TPickStatistics stats = CountPicks(history_->Rows(), profile, CurrentPools());
    lbl_evenness->setText(QString::fromStdString(Translate(stats.Sentence())));
    QStringList unseen;
    int index = 0;
    for (const TPoolStatistics &pool : stats.Pools) {
        // The first pool is the main numbers. Later pools are bonus pools numbered from 1, so a
        // second pool is titled "Bonus numbers 1".
        const bool main = index == 0;
        const std::string title = main ? Translate("Main numbers: how often each was picked (#" +
                                                   std::to_string(pool.Rows) + "# picks)")
                                       : Translate("Bonus numbers #" + std::to_string(index) +
                                                   "#: how often each was picked (#" + std::to_string(pool.Rows) +
                                                   "# picks)");
        auto *chart = new TCountChart(pnl_statistics);
        chart->SetPool(pool, QString::fromStdString(title));
        chart->setToolTip(QString::fromStdString(title));
        // Under the sentence and the numbers not seen for longest.
        chartsLayout_->insertWidget(2 + index, chart);
        Charts.push_back(chart);
        QStringList numbers;
        // Up to five numbers per pool; a pool with none adds nothing. A main pool giving 3 and 9
        // and a bonus pool giving 4 reads "3, 9 + 4".
        for (const int n : pool.LongestUnseen(5))
            numbers << QString::number(n);
        if (!numbers.isEmpty())
            unseen << numbers.join(", ");
        ++index;
    }
    lbl_unseen->setText(unseen.isEmpty() ? QString()
                                         : QString::fromStdString(Translate(
                                               "Not picked for longest: #" + unseen.join(" + ").toStdString() + "#")));
}

void TfrmPicked::btn_deleteClick()
{
    // Indexes come from the history table, not the ball grid.
    const std::vector<std::size_t> rows = tbl_history->SelectedRows();
    if (!history_ || rows.empty())
        return;
    if (!AskYesNoDefaultNo(
            Translate("Delete the #" + std::to_string(rows.size()) + "# selected picks from the history?")))
        return;
    // Even after a failed removal the grid is rebuilt from whatever rows the history now holds.
    if (!history_->Remove(rows))
        ShowErrorBox(Translate("The history #" + history_->Path() + "# could not be changed."));
    // ShowRows returns at once on no rows and writes only the cells a row has. Blanking row 0
    // first keeps an empty history, or a shorter first row, from leaving old numbers behind.
    shownRows_ = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
    ShowRows(history_->Rows());
    Refresh();
}

void TfrmPicked::btn_enter_drawClick()
{
    if (!draws_ || !CurrentProfile || !CurrentPools)
        return;
    TDrawDialog dialog(CurrentPools(), this);
    // A cancelled dialog, or an entry that is not Ok, adds nothing.
    if (dialog.exec() != QDialog::Accepted || !dialog.Entry().Ok)
        return;
    TDraw draw = dialog.Entry().Draw;
    // The draw is filed under the profile in use when it is entered.
    draw.Profile = CurrentProfile();
    if (!draws_->Add(draw))
        ShowErrorBox(Translate("The draw could not be added to #" + draws_->Path() + "#."));
    Refresh();
}

void TfrmPicked::btn_remove_drawClick()
{
    const int row = lst_draws->currentRow();
    // The list has one item per draw in the same order, so the list row is the draw's index.
    if (!draws_ || row < 0 || row >= int(draws_->Draws().size()))
        return;
    if (!AskYesNoDefaultNo(Translate("Remove the draw of #" + draws_->Draws()[std::size_t(row)].Date + "#?")))
        return;
    if (!draws_->Remove(std::size_t(row)))
        ShowErrorBox(Translate("The draws #" + draws_->Path() + "# could not be changed."));
    Refresh();
}

void TfrmPicked::SetRendered(bool Value)
{
    ballGrid1->SetRendered(Value);
}

void TfrmPicked::SetHistory(std::unique_ptr<TPickHistory> History)
{
    history_ = std::move(History);
    // This is the same reset as after a delete; the new history's rows replace the old ones.
    shownRows_ = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
    // The old draws belonged to the previous history's folder.
    draws_.reset();
    if (!history_) {
        Refresh();
        return;
    }
    history_->Load();
    ShowRows(history_->Rows());
    {
        // The draws live beside the history.
        const std::string &path = history_->Path();
        // For "data/picks.csv" the folder is "data/". With no slash it is empty, and the draws
        // file name stands alone.
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        draws_ = std::make_unique<TDrawHistory>(folder + TDrawHistory::DefaultFileName);
        draws_->Load();
    }
    Refresh();
    const THistoryProblem &problem = history_->Problem;
    // Nothing went wrong while loading, so there is nothing to report.
    if (problem.Empty())
        return;
    // A cut last line keeps the whole rows before it and gets its own message.
    if (problem.CutLine) {
        std::string text = Translate("The last line of the history of picks #" + history_->Path() +
                                     "# was cut short; every whole row before it is kept.");
        // An empty KeptAs means no copy of the file exists.
        if (problem.KeptAs.empty())
            text += " " + Translate(std::string("No copy of the file could be made, so no pick will be added to it."));
        else
            text += " " + Translate("A copy of the file was kept as #" + problem.KeptAs + "#.");
        ShowErrorBox(text);
        return;
    }
    std::string detail = Translate(problem.Detail);
    // A line number above 0 is put before the detail.
    if (problem.Line > 0)
        detail = Translate("line #" + std::to_string(problem.Line) + "#") + ": " + detail;
    std::string text =
        Translate("The history of picks #" + history_->Path() + "# could not be read (#" + detail + "#).");
    if (!problem.KeptAs.empty())
        text += " " + Translate("It was set aside as #" + problem.KeptAs + "#; a new history is started.");
    ShowErrorBox(text);
}

// A GroupMark cell goes between groups. Columns covers either the cells or every slot plus the
// marks. Three numbers, no mark and Slots 5 give 3 cells but 5 columns. Two groups, 5 and 2, with
// Slots 7 give 8 cells and 8 columns.
QStringList TfrmPicked::RowCells(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, int Slots,
                                 int &Columns)
{
    QStringList cells;
    for (const std::vector<int> &group : SplitIntoGroups(Numbers, GroupSizes)) {
        if (!cells.isEmpty())
            cells << QString::fromLatin1(GroupMark);
        for (const int n : group)
            cells << QString::number(n);
    }
    // A pick cut short keeps a column for every slot of the rack.
    const int marks = int(cells.size()) - int(Numbers.size());
    Columns = std::max(int(cells.size()), Slots + marks);
    return cells;
}

void TfrmPicked::ShowRows(const std::deque<THistoryRow> &Rows)
{
    // All at once: the grid grows once and selects its last row once, so a
    // long kept history fills it quickly.
    if (Rows.empty())
        return;
    std::vector<QStringList> cells;
    cells.reserve(Rows.size());
    // It starts from the current count, so the grid never loses columns.
    int columns = ballGrid1->ColCount();
    for (const THistoryRow &row : Rows) {
        int rowColumns = 0;
        // Slots 0: a logged row needs only the columns of its own cells.
        cells.push_back(RowCells(row.Numbers, row.GroupSizes, 0, rowColumns));
        columns = std::max(columns, rowColumns);
    }
    shownRows_ = int(cells.size());
    ballGrid1->SetColCount(columns);
    ballGrid1->SetRowCount(shownRows_);
    for (int r = 0; r < shownRows_; ++r)
        for (int c = 0; c < int(cells[std::size_t(r)].size()); ++c)
            ballGrid1->SetCells(c, r, cells[std::size_t(r)][c]);
    // Selecting the last row also makes it the current row that the record buttons test.
    ballGrid1->SetRow(shownRows_ - 1);
}

void TfrmPicked::ShowRow(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, int Slots)
{
    int columns = 0;
    const QStringList cells = RowCells(Numbers, GroupSizes, Slots, columns);
    // The grid holds what the history keeps: the oldest row makes way.
    if (shownRows_ >= int(TPickHistory::MaxKeptRows)) {
        ballGrid1->removeRow(0);
        --shownRows_;
    }
    ++shownRows_;
    ballGrid1->SetRowCount(shownRows_);
    if (columns > ballGrid1->ColCount())
        ballGrid1->SetColCount(columns);
    // Every column is written, and blanks fill those past the pick's cells, so the new row shows
    // no old text.
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, shownRows_ - 1, c < cells.size() ? cells[c] : QString());
    ballGrid1->SetRow(shownRows_ - 1);
}

void TfrmPicked::AddPick(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes,
                         const std::string &Profile, int Slots, const std::string &Replay)
{
    ShowRow(Numbers, GroupSizes, Slots);
    // Replay holds the pick's record text; left empty, ReplayableRecord refuses the row.
    THistoryRow row = MakeHistoryRow(Profile, Numbers, GroupSizes);
    row.Replay = Replay;
    // Without a history the pick is only shown, never kept.
    if (history_ && !history_->Append(row)) {
        // Said once: the picks go on, only their record is missing.
        if (!toldAppendFailure_) {
            toldAppendFailure_ = true;
            ShowErrorBox(Translate("The pick could not be added to the history #" + history_->Path() + "#."));
        }
    }
    // Refresh reloads the history table and statistics from the kept rows.
    if (history_)
        Refresh();
}

QString TfrmPicked::PickedText() const
{
    // CRLF line endings throughout the copied text.
    const QString crlf = "\r\n";
    const QString mark = QString::fromLatin1(GroupMark);
    QString text = Translate("Picked Numbers:") + crlf + crlf;
    for (int row = 0; row < ballGrid1->RowCount(); ++row) {
        // afterMark stops a comma after " + ", so the cells 3, 17, mark, 4 give "3,17 + 4".
        bool afterMark = false;
        for (int col = 0; col < ballGrid1->ColCount(); ++col) {
            const QString cell = ballGrid1->Cells(col, row);
            if (cell == mark) {
                text += " + ";
                afterMark = true;
                continue;
            }
            if (col > 0 && !afterMark)
                text += ",";
            afterMark = false;
            text += cell;
        }
        text += crlf;
    }
    return text;
}

void TfrmPicked::btn_copyClick()
{
    // With a kept history: the whole of it as CSV a spreadsheet reads.
    if (history_) {
        // With a history, the CSV comes from its rows, not from the grid's cells.
        CopyCsv(history_->CsvText());
        ShowInformationBox(Translate("numbers have been copied to clipboard").toStdString());
        return;
    }
    // Without a history, this falls back to the grid's plain text, as a double click does.
    ballGrid1DblClick(ballGrid1);
}

void TfrmPicked::ballGrid1DblClick(TballGrid *)
{
    QClipboard *clip = QApplication::clipboard();
    // Clearing first drops any CSV data an earlier copy left.
    clip->clear();
    clip->setText(PickedText());
    ShowInformationBox(Translate("numbers have been copied to clipboard").toStdString());
}

void TfrmPicked::btn_save_csvClick()
{
    std::string path = ChooseSavePath ? ChooseSavePath() : std::string();
    if (path.empty())
        return;
    // Without a history, SaveAs runs on a TPickHistory made with an empty path and never loaded.
    TPickHistory none("");
    const TPickHistory &history = history_ ? *history_ : none;
    if (!history.SaveAs(path))
        ShowErrorBox(Translate("The file #" + path + "# could not be saved."));
}

void TfrmPicked::btn_clearClick()
{
    // No is the default, so pressing Enter keeps the history.
    if (!AskYesNoDefaultNo(Translate("Clear the history of picked numbers?").toStdString()))
        return;
    if (history_ && !history_->Clear())
        ShowErrorBox(Translate("The history #" + history_->Path() + "# could not be cleared."));
    // Refresh runs before the grid is reset, and the grid is emptied even when clearing the file
    // failed.
    Refresh();
    shownRows_ = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
}
