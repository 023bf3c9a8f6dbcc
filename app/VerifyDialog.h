#pragma once
// "Verify...": the user pastes a verify line (one copied from a history, a
// printed ticket or a message) and the program runs its pick again without
// windows and says whether it gives the line's numbers, what differs, or
// that the line was made by another version of the program.
#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The verdict on a verify line in plain words, translated.
QString VerifyVerdict(const std::string &line);

class TVerifyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TVerifyDialog(QWidget *parent = nullptr);

    QPlainTextEdit *edit_line = nullptr;
    QPushButton *btn_check = nullptr;
    QPushButton *btn_close = nullptr;
    QLabel *lbl_result = nullptr;

    // Checks the line in the box and shows the verdict.
    void btn_checkClick();
};
