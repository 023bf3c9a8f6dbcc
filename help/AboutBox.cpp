#include "help/AboutBox.h"
#include "platform/ScreenFit.h"

#include "core/AppInfo.h"
#include "controls/ChevronButton.h"
#include "desktop/Desktop.h"
#include "core/lang/language.h"
#include "lang/Localiser.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QScreen>

namespace {

// Sizes are set in pixels, not points, so the text keeps the same size against the dialog's pixel
// geometry whatever the screen's resolution.
QFont PixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont f(family);
    // Where the named face is missing, a face of its width rather than the
    // wider default one, so that the copyright line keeps to its one row.
    f.setFamilies({family, QStringLiteral("Liberation Sans")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Both roles are set because labels draw with WindowText and the plain text edit with Text, so one
// helper serves both kinds of widget.
void SetTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// The program's icon, or a drawn ball when the application has none.
QPixmap ProgramPixmap()
{
    // The 40 by 39 size matches the icon label's geometry; the drawn ball is 40 by 40, and the
    // label scales either to fit.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(40, 39);
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(14, 13), 22);
    g.setColorAt(0, QColor(255, 240, 200));
    g.setColorAt(0.35, QColor(230, 40, 40));
    g.setColorAt(1, QColor(110, 0, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 36, 36);
    p.setBrush(Qt::white);
    p.drawEllipse(11, 11, 18, 18);
    p.setPen(Qt::black);
    p.setFont(PixelFont("Liberation Sans", 13, true));
    p.drawText(QRect(11, 11, 18, 18), Qt::AlignCenter, "7");
    return pm;
}

// Each entry is one paragraph, translated on its own by TermsText; headings are entries of their
// own.
const char *const TermsParagraphs[] = {
    "Terms of use",
    "This program picks numbers at random for your entertainment. It does not know, "
    "predict or improve the results of any lottery or game, and no pick it makes is more "
    "likely to win than any other.",
    "You may use this program free of charge and give unchanged copies of it to others, "
    "as long as you do not charge for it and do not remove this notice.",
    "If you take part in a lottery, please play responsibly, only with money you can afford "
    "to lose, and only where the law allows it.",
    "Disclaimer of warranty",
    "THIS PROGRAM IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
    "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
    "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE PROGRAM OR THE USE OR OTHER "
    "DEALINGS IN THE PROGRAM.",
};

} // namespace

// Joins the translated paragraphs with one blank line between them and none before the first or
// after the last: paragraphs A and B give "A\n\nB".
std::string TAboutBox::TermsText()
{
    std::string text;
    for (const char *p : TermsParagraphs) {
        if (!text.empty())
            text += "\n\n";
        text += Translate(std::string(p));
    }
    return text;
}

// All geometry is in pixels. The top panel takes rows 0 to 148 and the info panel the remaining
// 464 - 149 = 315, in which the memo sits with a 5 pixel margin on each side, 431 by 305. The
// labels get no text here; FormActivate fills them when the dialog is first shown.
TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint)
{
    setObjectName("AboutBox");
    setWindowTitle("About");
    setFixedSize(441, 464);
    setFont(PixelFont("Liberation Sans", 13));

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setProperty("align", "top");
    Panel1->setGeometry(0, 0, 441, 149);
    Panel1->setFont(PixelFont("MS Sans Serif", 13));
    SetTextColour(Panel1, Qt::black);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(5, 10, 40, 39);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ProgramPixmap());
    // The filter turns a left-button release on the icon into ProgramIconClick.
    ProgramIcon->installEventFilter(this);

    lbl_ProductName = new QLabel(Panel1);
    lbl_ProductName->setObjectName("lbl_ProductName");
    lbl_ProductName->move(53, 5);
    lbl_ProductName->setFont(PixelFont("MS Sans Serif", 13, true));

    Version = new QLabel(Panel1);
    Version->setObjectName("Version");
    Version->move(53, 25);
    Version->setFont(PixelFont("MS Sans Serif", 13, true));

    lbl_copyright = new QLabel(Panel1);
    lbl_copyright->setObjectName("lbl_copyright");
    lbl_copyright->setGeometry(53, 45, 224, 17);
    lbl_copyright->setWordWrap(true);
    SetTextColour(lbl_copyright, Qt::blue);

    btn_ok = new ChevronButton(Panel1);
    btn_ok->setObjectName("btn_ok");
    btn_ok->setGeometry(320, 16, 89, 25);
    btn_ok->SetBorderStyle(BsChevron);
    btn_ok->setText("Close");
    btn_ok->SetBGColour(Qt::black);
    btn_ok->SetHighlightColour(Qt::green);
    btn_ok->SetTransparent(true);
    OnClicked(btn_ok, [this] { btn_okClick(); });

    btn_url = new ChevronButton(Panel1);
    btn_url->setObjectName("btn_url");
    btn_url->setGeometry(48, 64, 249, 17);
    btn_url->SetBorderStyle(BsIe);
    btn_url->SetBGColour(Qt::black);
    btn_url->SetHighlightColour(Qt::white);
    btn_url->SetTransparent(true);
    OnClicked(btn_url, [this] { btn_urlClick(); });

    pnl_info = new QFrame(this);
    pnl_info->setObjectName("pnl_info");
    pnl_info->setProperty("align", "client");
    pnl_info->setGeometry(0, 149, 441, 464 - 149);

    Memo1 = new QPlainTextEdit(pnl_info);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(5, 5, 441 - 10, 464 - 149 - 10);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(PixelFont("MS Sans Serif", 13));
    SetTextColour(Memo1, Qt::black);
    Memo1->setPlainText(QString::fromStdString(TermsText()));

    Localiser1 = new TLocaliser(this);

    // Creation.
    IconClicks = 0;
    LabelsFilled = false;
}

// A credits wait still running when the dialog is destroyed is ended so that ShowCredits can
// return; its guarded self pointer then tells it the dialog is gone.
TAboutBox::~TAboutBox()
{
    if (waitLoop_)
        waitLoop_->quit();
}

void TAboutBox::FormActivate()
{
    // Runs on every show, but the labels are filled only the first time.
    if (LabelsFilled)
        return;
    const TAppInfo &info = GetAppInfo();
    lbl_copyright->setText(QString::fromStdString(Translate(info.AppCopyright)));
    btn_url->setText(QString::fromStdString(info.AppWebAddress));
    // No address, no link: an empty button would lead nowhere.
    btn_url->setVisible(!info.AppWebAddress.empty());
    Version->setText(QString::fromStdString(
        Translate("Version #" + std::to_string(info.AppMajorVersion) + "." + info.AppVersion + "#")));
    lbl_ProductName->setText(QString::fromStdString(info.AppProductName));
    // These labels were only moved, never sized, so they are sized to their new text.
    for (QLabel *l : {lbl_ProductName, Version})
        l->adjustSize();
    lbl_copyright->setFixedHeight(lbl_copyright->heightForWidth(224));
    LabelsFilled = true;
}

void TAboutBox::btn_okClick()
{
    // Closing restarts the icon click count, so the credits need nine clicks again after the box
    // is reopened; Escape takes this path too.
    IconClicks = 0;
    close();
}

void TAboutBox::btn_urlClick()
{
    TMisclib::OpenInBrowser(btn_url->text().toStdString(), false);
}

void TAboutBox::ProgramIconClick()
{
    // Two per click against a threshold above 16: eight clicks reach 16, the ninth reaches 18 and
    // shows the credits, and every later click before Close shows them again.
    IconClicks += 2;
    if (IconClicks > 16)
        ShowCredits();
}

void TAboutBox::ShowCredits()
{
    // Only visible, non-window children are hidden and remembered, so widgets hidden already, such
    // as the link button without an address, stay hidden afterwards.
    std::vector<QPointer<QWidget>> hidden;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisible()) {
            hidden.emplace_back(w);
            w->hide();
        }
    }
    // Processing pending events, the message box and the wait each run other events, any of which
    // may delete the dialog; the guarded pointer is checked after each before a member is touched.
    QPointer<TAboutBox> self(this);
    TMisclib::ProcessPendingMessages();
    if (!self)
        return;
    // Cleared before the message so that only a key arriving from here on ends the wait; a key
    // taken by the dialog during the message box already counts and skips the loop.
    KeyPressed = false;
    ShowMessageBox(Translate(std::string("sorry credits screen not yet developed")));
    if (!self)
        return;
    // Wait for a key on the dialog, the dialog to close or the application to
    // end, letting everything else run meanwhile.
    if (!KeyPressed && isVisible() && !Terminating()) {
        // The loop lives on this stack frame; the guarded waitLoop_ turns null by itself once the
        // loop is destroyed, so the handlers that quit it never reach a dead loop.
        QEventLoop loop;
        waitLoop_ = &loop;
        connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!self)
        return;
    // The guarded pointers skip any widget deleted during the wait.
    for (const auto &w : hidden)
        if (w)
            w->show();
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the free area of the screen the dialog is on before KeepInsideScreen is applied.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    KeepInsideScreen(this);
    Guarded([&] { FormActivate(); });
}

void TAboutBox::hideEvent(QHideEvent *event)
{
    // Hiding, closing included, ends a running credits wait, so ShowCredits does not stay blocked
    // on a box that is no longer shown.
    if (waitLoop_)
        waitLoop_->quit();
    QDialog::hideEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // Other keys never close the box; they only end the wait after the
    // credits message. Escape closes it as Close does.
    KeyPressed = true;
    if (waitLoop_)
        waitLoop_->quit();
    if (event->key() == Qt::Key_Escape)
        btn_okClick();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the icon counts, and it is consumed; every other event goes on
    // to the base filter.
    if (watched == ProgramIcon && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Guarded([&] { ProgramIconClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
