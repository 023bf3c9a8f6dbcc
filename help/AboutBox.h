#pragma once
// The about box: product name, version, copyright line, the maker's web
// address as a button (none when there is no address), and the terms of use. Clicking the program icon nine
// times without closing the box shows a message about the credits screen.
#include <QDialog>
#include <QPointer>

#include <string>

class QEventLoop;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TLocaliser;
class ChevronButton;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // The dialog's controls, named as in its layout.
    QFrame *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *lbl_ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *lbl_copyright = nullptr;
    ChevronButton *btn_ok = nullptr;
    ChevronButton *btn_url = nullptr;
    QFrame *pnl_info = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    TLocaliser *Localiser1 = nullptr;

    bool LabelsFilled = false;
    int IconClicks = 0;
    bool KeyPressed = false;

    // The terms of use and warranty disclaimer shown in the memo.
    static std::string TermsText();

    // Event handlers (public so that tests can drive them directly).
    void FormActivate();
    void btn_okClick();
    void btn_urlClick();
    void ProgramIconClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCredits();
    // Running while the credits message waits for a key.
    QPointer<QEventLoop> waitLoop_;
};
