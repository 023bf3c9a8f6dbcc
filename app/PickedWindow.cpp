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
    FHistory = std::move(History);
    FShownRows = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
    if (!FHistory)
        return;
    FHistory->Load();
    for (const THistoryRow &row : FHistory->Rows())
        ShowRow(row.Numbers, row.GroupSizes);
    const THistoryProblem &problem = FHistory->Problem;
    if (problem.Empty())
        return;
    std::string detail = Translate(problem.Detail);
    if (problem.Line > 0)
        detail = Translate("line #" + std::to_string(problem.Line) + "#") + ": " + detail;
    std::string text =
        Translate("The history of picks #" + FHistory->Path() + "# could not be read (#" + detail + "#).");
    if (!problem.KeptAs.empty())
        text += " " + Translate("It was set aside as #" + problem.KeptAs + "#; a new history is started.");
    ShowErrorBox(text);
}

void TfrmPicked::ShowRow(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes, int Slots)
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
    const int columns = std::max(int(cells.size()), Slots + marks);
    ++FShownRows;
    ballGrid1->SetRowCount(FShownRows);
    if (columns > ballGrid1->ColCount())
        ballGrid1->SetColCount(columns);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, FShownRows - 1, c < cells.size() ? cells[c] : QString());
    ballGrid1->SetRow(FShownRows - 1);
}

void TfrmPicked::AddPick(const std::vector<int> &Numbers, const std::vector<int> &GroupSizes,
                         const std::string &Profile, int Slots)
{
    ShowRow(Numbers, GroupSizes, Slots);
    if (FHistory && !FHistory->Append(MakeHistoryRow(Profile, Numbers, GroupSizes))) {
        // Said once: the picks go on, only their record is missing.
        if (!FToldAppendFailure) {
            FToldAppendFailure = true;
            ShowErrorBox(Translate("The pick could not be added to the history #" + FHistory->Path() + "#."));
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
    const TPickHistory &history = FHistory ? *FHistory : none;
    if (!history.SaveAs(path))
        ShowErrorBox(Translate("The file #" + path + "# could not be saved."));
}

void TfrmPicked::btn_clearClick()
{
    if (!AskYesNo(Translate("Clear the history of picked numbers?").toStdString()))
        return;
    if (FHistory && !FHistory->Clear())
        ShowErrorBox(Translate("The history #" + FHistory->Path() + "# could not be cleared."));
    FShownRows = 0;
    ballGrid1->SetRowCount(1);
    for (int c = 0; c < ballGrid1->ColCount(); ++c)
        ballGrid1->SetCells(c, 0, QString());
}
