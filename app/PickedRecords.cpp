// The picked-numbers window's buttons for the picks' records: replay a
// logged pick, verify a line, copy a row's verify line, print tickets.
#include "app/HistoryViews.h"
#include "app/PickReplay.h"
#include "app/PickedWindow.h"
#include "app/TicketPrinter.h"
#include "app/VerifyDialog.h"

#include "core/lang/language.h"
#include "core/storage/PickHistory.h"
#include "display/ballGrid.h"
#include "lang/Localiser.h"
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>

#include <algorithm>
#include <set>

void TfrmPicked::MakeRecordButtons(QHBoxLayout *Bar)
{
    // Each call makes a button owned by the window and appends it to Bar, so the call order below
    // sets their order in the bar.
    const auto button = [this, Bar](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        Bar->addWidget(b);
        return b;
    };
    btn_replay = button("btn_replay", "&Replay");
    btn_verify = button("btn_verify", "&Verify...");
    btn_copy_verify = button("btn_copy_verify", "Copy verify &line");
    btn_print = button("btn_print", "&Print...");
    auto *menu = new QMenu(btn_print);
    menu->setObjectName("menu_print");
    menu->addAction(QStringLiteral("Print preview..."), this, [this] { PrintPreview(); });
    menu->addAction(QStringLiteral("Save as PDF..."), this, [this] { SaveAsPdf(); });
    btn_print->setMenu(menu);
    // Several rows can be selected at once; SelectedRows gathers them for printing and PDF.
    ballGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(btn_replay, &QPushButton::clicked, this, [this] { btn_replayClick(); });
    connect(btn_verify, &QPushButton::clicked, this, [this] { btn_verifyClick(); });
    connect(btn_copy_verify, &QPushButton::clicked, this, [this] { btn_copy_verifyClick(); });
    // The buttons depend on the current row of whichever view ChosenView picks, so any change of
    // selection, current cell or tab re-checks them.
    connect(ballGrid1, &QTableWidget::itemSelectionChanged, this, [this] { UpdateRecordButtons(); });
    connect(ballGrid1, &QTableWidget::currentCellChanged, this, [this] { UpdateRecordButtons(); });
    connect(tbl_history, &QTableWidget::itemSelectionChanged, this, [this] { UpdateRecordButtons(); });
    connect(tbl_history, &QTableWidget::currentCellChanged, this, [this] { UpdateRecordButtons(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { UpdateRecordButtons(); });
    // Kept as a replaceable function; a cancelled dialog gives an empty path, which makes
    // SaveAsPdf stop.
    ChoosePdfPath = [this] {
        return QFileDialog::getSaveFileName(this, Translate("Save as PDF..."), QString(),
                                            QStringLiteral("PDF (*.pdf)"))
            .toStdString();
    };
    UpdateRecordButtons();
}

// A grid row stands for the history row at the same index. This holds only while the grid shows
// exactly as many rows as the history keeps. AddPick shows a row even when Append fails, so after
// 5 shown rows against 4 kept, every call returns null.
const THistoryRow *TfrmPicked::RowAt(int GridRow) const
{
    if (!history_ || GridRow < 0 || GridRow >= shownRows_)
        return nullptr;
    const std::deque<THistoryRow> &rows = history_->Rows();
    if (rows.size() != std::size_t(shownRows_))
        return nullptr;
    return &rows[std::size_t(GridRow)];
}

// The draws and statistics tabs also fall back to the ball grid.
const QTableWidget *TfrmPicked::ChosenView() const
{
    if (tabs->currentWidget() == tbl_history)
        return tbl_history;
    return ballGrid1;
}

// The set merges the many cell indexes of one row into that row and sorts the rows ascending. With
// AllWhenNone and nothing selected, every shown row is taken. Rows that RowAt rejects are dropped.
std::vector<THistoryRow> TfrmPicked::SelectedRows(bool AllWhenNone) const
{
    std::set<int> chosen;
    for (const QModelIndex &i : ChosenView()->selectionModel()->selectedIndexes())
        chosen.insert(i.row());
    if (chosen.empty() && AllWhenNone)
        for (int r = 0; r < shownRows_; ++r)
            chosen.insert(r);
    std::vector<THistoryRow> rows;
    for (const int r : chosen)
        if (const THistoryRow *row = RowAt(r))
            rows.push_back(*row);
    return rows;
}

void TfrmPicked::UpdateRecordButtons()
{
    // Called from signals that can fire before MakeRecordButtons has made the buttons.
    if (!btn_replay)
        return;
    const THistoryRow *row = RowAt(ChosenView()->currentRow());
    std::string reason;
    TPickRecord record;
    // With a row, ReplayableRecord writes its own reason instead.
    if (!row)
        reason = Translate(std::string("Choose a logged pick first."));
    const bool ok = row && ReplayableRecord(*row, record, reason);
    const QString hint = ok ? Translate("Replay the chosen pick in the machine") : QString::fromStdString(reason);
    // Replay and copying the verify line need the same replayable record, so they share one state
    // and one tooltip; Verify stays enabled.
    for (QPushButton *b : {btn_replay, btn_copy_verify}) {
        b->setEnabled(ok);
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
    }
    // Printing needs at least one row that RowAt accepts, which fails whenever grid and history
    // disagree.
    btn_print->setEnabled(shownRows_ > 0 && RowAt(0) != nullptr);
}

void TfrmPicked::btn_replayClick()
{
    const THistoryRow *row = RowAt(ChosenView()->currentRow());
    // OnReplay comes from the owner; without it the click does nothing. A refusal, for example
    // while the machine runs, comes back as a reason.
    if (!row || !OnReplay)
        return;
    std::string reason;
    if (!OnReplay(*row, reason))
        ShowMessageBox(reason);
}

void TfrmPicked::btn_verifyClick()
{
    TVerifyDialog dialog(this);
    dialog.exec();
}

void TfrmPicked::btn_copy_verifyClick()
{
    const THistoryRow *row = RowAt(ChosenView()->currentRow());
    if (!row)
        return;
    std::string line, reason;
    if (!RowVerifyLine(*row, line, reason)) {
        ShowMessageBox(reason);
        return;
    }
    SetClipboardText(line);
    ShowInformationBox(Translate(std::string("The verify line has been copied to the clipboard.")));
}

void TfrmPicked::PrintPreview()
{
    // These are the selected rows, or all shown rows when none is selected. Without tickets no
    // dialog opens.
    const std::vector<TPrintedTicket> tickets = TicketsOfRows(SelectedRows(true));
    if (tickets.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Translate("Picked Numbers"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(Translate("Print..."));
    // The lambda holds tickets by reference; they live until exec returns, and the preview
    // repaints only while it runs.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&tickets](QPrinter *p) { PaintTickets(*p, tickets); });
    preview.exec();
}

void TfrmPicked::SaveAsPdf()
{
    const std::vector<TPrintedTicket> tickets = TicketsOfRows(SelectedRows(true));
    if (tickets.empty())
        return;
    // An empty path, from a cancelled dialog or no chooser, saves nothing.
    std::string path = ChoosePdfPath ? ChoosePdfPath() : std::string();
    if (path.empty())
        return;
    if (!SaveTicketsAsPdf(QString::fromStdString(path), tickets))
        ShowErrorBox(Translate("The file #" + path + "# could not be saved."));
}
