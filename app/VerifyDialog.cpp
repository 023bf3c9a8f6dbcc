/*
 * Turns a pasted verify line into a translated verdict and shows it in a small dialog.
 * VerifyVerdict runs Verify on the line and builds one message for each result status, setting
 * each inserted value between # marks in the text given to Translate. The dialog's Verify button
 * passes the box's text, with its whitespace collapsed, to VerifyVerdict and puts the answer in a
 * selectable result label.
 */
#include "app/VerifyDialog.h"

#include "core/lang/language.h"
#include "core/pick/PickRecord.h"
#include "lang/Localiser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Joins the numbers with ", ", so {3, 17, 42} gives "3, 17, 42" and an empty list gives an empty
// string.
std::string Dotted(const std::vector<int> &numbers)
{
    std::string s;
    for (const int n : numbers)
        s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}
} // namespace

QString VerifyVerdict(const std::string &line)
{
    const TVerifyResult r = Verify(line);
    std::string text;
    switch (r.Status) {
    case TVerifyResult::Matches:
        text = Translate("The pick matches: it gives #" + Dotted(r.Replayed) + "#.");
        break;
    case TVerifyResult::Differs: {
        text = Translate("The pick does not match: it gives #" + Dotted(r.Replayed) + "#, the line says #" +
                         Dotted(r.Claimed) + "#.");
        // Runs to the longer list, so a ball present on one side only shows "-" on the other;
        // Replayed {1, 2, 3} against Claimed {1, 5} adds lines for ball 2 (2 against 5) and ball 3
        // (3 against -).
        for (std::size_t i = 0; i < std::max(r.Replayed.size(), r.Claimed.size()); ++i) {
            const bool mine = i < r.Replayed.size(), theirs = i < r.Claimed.size();
            if (mine && theirs && r.Replayed[i] == r.Claimed[i])
                continue;
            text += "\n" + Translate("Ball #" + std::to_string(i + 1) + "#: the pick gives #" +
                                     (mine ? std::to_string(r.Replayed[i]) : "-") + "#, the line says #" +
                                     (theirs ? std::to_string(r.Claimed[i]) : "-") + "#.");
        }
        break;
    }
    case TVerifyResult::OtherVersion:
        text = Translate("This line was made by version #" + r.LineVersion +
                         "# of the program; this is version #" + RecordVersion() +
                         "#, which cannot check it. Check it with that version.");
        break;
    case TVerifyResult::NotReplayable:
        text = Translate("The line's pick cannot be run again (#" + r.Detail + "#).");
        break;
    case TVerifyResult::BadLine:
        text = Translate("This is not a verify line (#" + r.Detail + "#).");
        break;
    }
    return QString::fromStdString(text);
}

TVerifyDialog::TVerifyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("frm_verify");
    setWindowTitle("Verify a pick");
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel("&Paste the verify line of a pick:", this);
    prompt->setObjectName("lbl_edit_line");
    layout->addWidget(prompt);
    edit_line = new QPlainTextEdit(this);
    edit_line->setObjectName("edit_line");
    // Tab moves focus to the next control instead of typing a tab into the line.
    edit_line->setTabChangesFocus(true);
    edit_line->setMinimumSize(480, 90);
    // The & in the prompt's text makes its mnemonic key focus the edit box.
    prompt->setBuddy(edit_line);
    layout->addWidget(edit_line);
    lbl_result = new QLabel(this);
    lbl_result->setObjectName("lbl_result");
    lbl_result->setWordWrap(true);
    lbl_result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Strong focus lets keyboard users reach the verdict and select its text.
    lbl_result->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(lbl_result);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    btn_check = new QPushButton("&Verify", this);
    btn_check->setObjectName("btn_check");
    btn_check->setDefault(true);
    btn_close = new QPushButton("&Close", this);
    btn_close->setObjectName("btn_close");
    bar->addWidget(btn_check);
    bar->addWidget(btn_close);
    layout->addLayout(bar);
    connect(btn_check, &QPushButton::clicked, this, [this] { btn_checkClick(); });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    new TLocaliser(this);
    lbl_result->setAccessibleName(Translate("Verdict"));
}

void TVerifyDialog::btn_checkClick()
{
    // A line pasted from a message may have been broken over lines.
    QString line = edit_line->toPlainText().simplified();
    lbl_result->setText(VerifyVerdict(line.toStdString()));
    // The accessible description carries the verdict, so assistive tools read the same words the
    // label shows.
    lbl_result->setAccessibleDescription(lbl_result->text());
}
