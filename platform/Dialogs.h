#pragma once
// Message boxes, clipboard text and screen facts.
//
// Every box is modal. Tests must never block on one: SetDialogHook installs a
// function that receives each box instead (kind, caption, text) and returns
// the answer (for a question: true = Yes). TDialogCapture does that for a
// scope and records what would have been shown.
#include <functional>
#include <string>
#include <vector>

enum class TDialogKind { Information, Message, Question, Error };

// An information box with one OK button; returns when it is closed.
void ShowInformationBox(const std::string &text, const std::string &caption = "");
// A plain message box (no icon) with one OK button.
void ShowMessageBox(const std::string &text, const std::string &caption = "");
// A question with Yes and No; true for Yes.
bool AskYesNo(const std::string &text, const std::string &caption = "");
// The same question with No as its default button: for what cannot be undone.
bool AskYesNoDefaultNo(const std::string &text, const std::string &caption = "");
// The box of the default error report (an error icon and one OK button).
void ShowErrorBox(const std::string &text, const std::string &caption = "");

// The caption used when none is given (the application's name).
std::string DefaultDialogCaption();

class QMessageBox;
// Sets up a box as the functions above show it (icon, buttons, title, text),
// at least MessageBoxTitleWidth(title) wide, so its title bar is never cut.
void PrepareMessageBox(QMessageBox &box, TDialogKind kind, const std::string &title, const std::string &text);
// The width a box needs to show the whole title on its title bar.
int MessageBoxTitleWidth(const std::string &title);

struct TDialogRequest {
    TDialogKind Kind;
    std::string Caption;
    std::string Text;
    bool DefaultNo = false; // a question whose default button is No
};
using TDialogHook = std::function<bool(const TDialogRequest &request)>;
// Installs a hook that replaces every message box; empty restores the real
// boxes. Returns the previous hook.
TDialogHook SetDialogHook(TDialogHook hook);

// Replaces the boxes for its lifetime; records each request and answers
// questions with Answer.
class TDialogCapture {
public:
    explicit TDialogCapture(bool answer = true);
    ~TDialogCapture();
    TDialogCapture(const TDialogCapture &) = delete;
    TDialogCapture &operator=(const TDialogCapture &) = delete;
    std::vector<TDialogRequest> Requests;
    bool Answer;

private:
    TDialogHook previous_;
};

// Clipboard text (UTF-8).
void SetClipboardText(const std::string &text);
std::string ClipboardText();

// Bits per pixel of the primary screen (32 when there is no screen).
int ScreenColorDepth();
