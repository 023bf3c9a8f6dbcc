/*
 * Shows modal message boxes through QMessageBox unless a hook is installed, in which case Show
 * passes each request to the hook and returns its answer. The hook lives in one function-level
 * static; SetDialogHook swaps it and returns the old one. TDialogCapture installs a recording hook
 * for its lifetime and puts the old one back on destruction, so captures nest. Clipboard and
 * screen-depth helpers fall back to empty text and 32 without a clipboard or screen.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

TDialogHook &Hook()
{
    // One hook for the whole program, made on first use.
    static TDialogHook hook;
    return hook;
}

bool Show(TDialogKind kind, const std::string &text, const std::string &caption, bool defaultNo = false)
{
    const std::string title = caption.empty() ? DefaultDialogCaption() : caption;
    if (Hook()) {
        // The call runs on a copy, so a hook that replaces the hook while running does not destroy
        // itself mid-call.
        auto hook = Hook();
        return hook(TDialogRequest{kind, title, text, defaultNo});
    }
    // Without an application no box can be shown; every call returns false, so questions answer
    // No.
    if (!QApplication::instance())
        return false;
    QMessageBox box;
    PrepareMessageBox(box, kind, title, text);
    // Overrides the Yes default PrepareMessageBox sets for questions.
    if (defaultNo)
        box.setDefaultButton(QMessageBox::No);
    // Only Yes gives true; OK and closing the box give false.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

int MessageBoxTitleWidth(const std::string &title)
{
    // Title bars use a bold font; their icon, the close button and the
    // margins take about 100 pixels besides the text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(title)) + 100;
}

void PrepareMessageBox(QMessageBox &box, TDialogKind kind, const std::string &title, const std::string &text)
{
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (kind) {
    case TDialogKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TDialogKind::Message:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TDialogKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TDialogKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // A box sizes itself to its text, so a short text ("Saved") would leave
    // the window manager only room for a few letters of the title: a spacer
    // across the bottom row keeps the box as wide as the whole title needs.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

std::string DefaultDialogCaption()
{
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    // The literal name is used when there is no application or its name is empty.
    return name.isEmpty() ? std::string("Number Lotora") : name.toStdString();
}

void ShowInformationBox(const std::string &text, const std::string &caption)
{
    Show(TDialogKind::Information, text, caption);
}

void ShowMessageBox(const std::string &text, const std::string &caption)
{
    Show(TDialogKind::Message, text, caption);
}

bool AskYesNo(const std::string &text, const std::string &caption)
{
    return Show(TDialogKind::Question, text, caption);
}

bool AskYesNoDefaultNo(const std::string &text, const std::string &caption)
{
    return Show(TDialogKind::Question, text, caption, true);
}

void ShowErrorBox(const std::string &text, const std::string &caption)
{
    Show(TDialogKind::Error, text, caption);
}

TDialogHook SetDialogHook(TDialogHook hook)
{
    // The old hook is moved out before the new one goes in, so it is returned to the caller
    // intact.
    TDialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

TDialogCapture::TDialogCapture(bool answer) : Answer(answer)
{
    // The hook captures this, which is why the capture cannot be copied; Answer is read at each
    // request, so a test may change it midway.
    previous_ = SetDialogHook([this](const TDialogRequest &r) {
        Requests.push_back(r);
        // Boxes that are not questions are answered true.
        return r.Kind == TDialogKind::Question ? Answer : true;
    });
}

TDialogCapture::~TDialogCapture()
{
    // Restores the hook that was current at construction; nested captures must end in reverse
    // order.
    SetDialogHook(std::move(previous_));
}

void SetClipboardText(const std::string &text)
{
    // Without a clipboard the text is dropped and ClipboardText returns empty.
    if (auto *cb = QGuiApplication::clipboard())
        cb->setText(QString::fromStdString(text));
}

std::string ClipboardText()
{
    if (auto *cb = QGuiApplication::clipboard())
        return cb->text().toStdString();
    return {};
}

int ScreenColorDepth()
{
    if (!QGuiApplication::instance())
        return 32;
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->depth();
    return 32;
}
