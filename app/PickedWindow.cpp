#include "app/PickedWindow.h"

#include "core/lang/language.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "display/ballGrid.h"
#include "lang/Localiser.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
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

    ballGrid1 = new TballGrid(this);
    ballGrid1->setObjectName("ballGrid1");
    ballGrid1->SetRowCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ballGrid1, 1);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 3, 4, 3);
    const auto button = [this, bar](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    btn_save_csv = button("btn_save_csv", "Save as CSV...");
    btn_copy = button("btn_copy", "Copy");
    MakeRecordButtons(bar);
    bar->addStretch(1);
    btn_clear = button("btn_clear", "Clear");
    layout->addLayout(bar);

    ballGrid1->OnDblClick = [this](TballGrid *Sender) { ballGrid1DblClick(Sender); };
    connect(btn_copy, &QPushButton::clicked, this, [this] { btn_copyClick(); });
    connect(btn_save_csv, &QPushButton::clicked, this, [this] { btn_save_csvClick(); });
    connect(btn_clear, &QPushButton::clicked, this, [this] { btn_clearClick(); });
    ChooseSavePath = [this] {
        return QFileDialog::getSaveFileName(this, Translate("Save as CSV..."), QString(),
                                            QStringLiteral("CSV (*.csv)"))
            .toStdString();
    };
    // Last, once every control exists: translates the window's texts.
    Localiser1 = new TLocaliser(this);
}

TfrmPicked::~TfrmPicked() = default;

void TfrmPicked::SetRendered(bool Value)
{
    ballGrid1->SetRendered(Value);
}

void TfrmPicked::SetHistory(std::unique_ptr<TPickHistory> History)
{
    history_ = std::move(History);
    shownRows_ = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
    if (!history_)
        return;
    history_->Load();
    ShowRows(history_->Rows());
    const THistoryProblem &problem = history_->Problem;
    if (problem.Empty())
        return;
    if (problem.CutLine) {
        std::string text = Translate("The last line of the history of picks #" + history_->Path() +
                                     "# was cut short; every whole row before it is kept.");
        if (problem.KeptAs.empty())
            text += " " + Translate(std::string("No copy of the file could be made, so no pick will be added to it."));
        else
            text += " " + Translate("A copy of the file was kept as #" + problem.KeptAs + "#.");
        ShowErrorBox(text);
        return;
    }
    std::string detail = Translate(problem.Detail);
    if (problem.Line > 0)
        detail = Translate("line #" + std::to_string(problem.Line) + "#") + ": " + detail;
    std::string text =
        Translate("The history of picks #" + history_->Path() + "# could not be read (#" + detail + "#).");
    if (!problem.KeptAs.empty())
        text += " " + Translate("It was set aside as #" + problem.KeptAs + "#; a new history is started.");
    ShowErrorBox(text);
}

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
    int columns = ballGrid1->ColCount();
    for (const THistoryRow &row : Rows) {
        int rowColumns = 0;
        cells.push_back(RowCells(row.Numbers, row.GroupSizes, 0, rowColumns));
        columns = std::max(columns, rowColumns);
    }
    shownRows_ = int(cells.size());
    ballGrid1->SetColCount(columns);
    ballGrid1->SetRowCount(shownRows_);
    for (int r = 0; r < shownRows_; ++r)
        for (int c = 0; c < int(cells[std::size_t(r)].size()); ++c)
            ballGrid1->SetCells(c, r, cells[std::size_t(r)][c]);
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
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, shownRows_ - 1, c < cells.size() ? cells[c] : QString());
    ballGrid1->SetRow(shownRows_ - 1);
}

void TfrmPicked::AddPick(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes,
                         const std::string &Profile, int Slots, const std::string &Replay)
{
    ShowRow(Numbers, GroupSizes, Slots);
    THistoryRow row = MakeHistoryRow(Profile, Numbers, GroupSizes);
    row.Replay = Replay;
    if (history_ && !history_->Append(row)) {
        // Said once: the picks go on, only their record is missing.
        if (!toldAppendFailure_) {
            toldAppendFailure_ = true;
            ShowErrorBox(Translate("The pick could not be added to the history #" + history_->Path() + "#."));
        }
    }
}

QString TfrmPicked::PickedText() const
{
    const QString crlf = "\r\n";
    const QString mark = QString::fromLatin1(GroupMark);
    QString text = Translate("Picked Numbers:") + crlf + crlf;
    for (int row = 0; row < ballGrid1->RowCount(); ++row) {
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

void TfrmPicked::ballGrid1DblClick(TballGrid *)
{
    btn_copyClick();
}

void TfrmPicked::btn_copyClick()
{
    QClipboard *clip = QApplication::clipboard();
    clip->clear();
    clip->setText(PickedText());
    ShowInformationBox(Translate("numbers have been copied to clipboard").toStdString());
}

void TfrmPicked::btn_save_csvClick()
{
    std::string path = ChooseSavePath ? ChooseSavePath() : std::string();
    if (path.empty())
        return;
    TPickHistory none("");
    const TPickHistory &history = history_ ? *history_ : none;
    if (!history.SaveAs(path))
        ShowErrorBox(Translate("The file #" + path + "# could not be saved."));
}

void TfrmPicked::btn_clearClick()
{
    if (!AskYesNo(Translate("Clear the history of picked numbers?").toStdString()))
        return;
    if (history_ && !history_->Clear())
        ShowErrorBox(Translate("The history #" + history_->Path() + "# could not be cleared."));
    shownRows_ = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
}
