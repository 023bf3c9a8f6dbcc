#include "app/PickedWindow.h"

#include "display/ballGrid.h"
#include "lang/Localiser.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>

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
    layout->addWidget(ballGrid1);
    ballGrid1->OnDblClick = [this](TballGrid *Sender) { ballGrid1DblClick(Sender); };
    // Last, once every control exists: translates the window's texts.
    Localiser1 = new TLocaliser(this);
}

TfrmPicked::~TfrmPicked() = default;

void TfrmPicked::SetRendered(bool Value)
{
    ballGrid1->SetRendered(Value);
}

QString TfrmPicked::PickedText() const
{
    const QString crlf = "\r\n";
    QString text = Translate("Picked Numbers:") + crlf + crlf;
    for (int row = 0; row < ballGrid1->RowCount(); ++row) {
        for (int col = 0; col < ballGrid1->ColCount(); ++col) {
            if (col > 0)
                text += ",";
            text += ballGrid1->Cells(col, row);
        }
        text += crlf;
    }
    return text;
}

void TfrmPicked::ballGrid1DblClick(TballGrid *)
{
    QClipboard *clip = QApplication::clipboard();
    clip->clear();
    clip->setText(PickedText());
    ShowInformationBox(Translate("numbers have been copied to clipboard").toStdString());
}
