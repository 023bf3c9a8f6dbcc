/*
 * Translates the texts of a window's controls and makes room when a translated text is wider than
 * the old one. TLocaliser starts at the window its owner belongs to and visits its controls
 * recursively. It replaces hints, captions, tab texts and menu texts with their translations.
 * Buttons, labels, check boxes and chevron buttons that need more width go to
 * TControlResizer::FitWidth. FitWidth widens the control, and ArrangeChildren moves right any
 * sibling the control now overlaps; a control and its "lbl_" label move as one block. GrowToFit
 * then widens each container up the parent chain until the window holds everything.
 */
#include "lang/Localiser.h"

#include "controls/ChevronButton.h"
#include "platform/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <typeinfo>

QString Translate(const QString &text)
{
    return QString::fromStdString(Translate(text.toStdString()));
}

// A null text is translated as empty text.
QString Translate(const char *text)
{
    return QString::fromStdString(Translate(std::string(text ? text : "")));
}

namespace {

// A QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by that
// two-level parent chain and by the page control listing it.
QTabWidget *PageControlOf(const QWidget *page)
{
    QWidget *stack = page ? page->parentWidget() : nullptr;
    if (!stack || !qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    if (!tabs || tabs->indexOf(const_cast<QWidget *>(page)) < 0)
        return nullptr;
    return tabs;
}

// How much wider the page control is than its pages. A hidden page control
// has not laid out its pages yet; the width is then asked of the style the
// way the page control itself places its pages.
int PageChrome(const QTabWidget *tabs, const QWidget *page)
{
    if (tabs->isVisible())
        return tabs->width() - page->width();
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(tabs);
    opt.rect = tabs->rect();
    opt.lineWidth = tabs->documentMode()
                        ? 0
                        : tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    const QTabBar *bar = tabs->tabBar();
    opt.shape = bar->shape();
    opt.tabBarSize = bar->sizeHint().boundedTo(tabs->size());
    const QRect contents = tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, tabs);
    // When the style gives no usable contents rectangle, only the frame on both sides is counted.
    return contents.isValid() ? tabs->width() - contents.width()
                              : 2 * opt.lineWidth;
}

// Right and Bottom lie one past the last pixel: a widget at x 10 that is 50 wide gives Left 10 and
// Right 60.
TControlBlock Bounds(const QWidget *w)
{
    const QRect g = w->geometry();
    TControlBlock b;
    b.Left = g.x();
    b.Top = g.y();
    b.Right = g.x() + g.width();
    b.Bottom = g.y() + g.height();
    return b;
}

// With those exclusive edges, blocks that only touch do not intersect: a.Right 60 and b.Left 60
// count as apart.
bool Intersect(const TControlBlock &a, const TControlBlock &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void SetLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}

void SetWidth(QWidget *w, int width)
{
    w->resize(std::max(0, width), w->height());
}

// The width in pixels that a text takes in the widget's font.
int TextWidth(const QWidget *w, const QString &text)
{
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

bool IsAlignedToEdgeOrClient(TControlAlign a)
{
    return a == TControlAlign::Top || a == TControlAlign::Bottom || a == TControlAlign::Client;
}

// Controls aligned to the top, the bottom or the client area span their
// parent's client width; after a parent grew they are widened with it.
void FollowParentWidth(QWidget *w)
{
    // Children are only widened, never narrowed. The recursion lets aligned grandchildren follow
    // their aligned parent.
    const int cw = TControlResizer::ClientWidth(w);
    for (QWidget *child : TControlResizer::ChildControls(w)) {
        if (!IsAlignedToEdgeOrClient(TControlResizer::Align(child)))
            continue;
        if (child->width() < cw)
            SetWidth(child, cw);
        FollowParentWidth(child);
    }
}

// The caption of a form or panel.
QString ContainerCaption(const QWidget *w)
{
    if (w->isWindow())
        return w->windowTitle();
    // A control that is not a window keeps its caption in the "caption" property.
    return w->property("caption").toString();
}

void SetContainerCaption(QWidget *w, const QString &text)
{
    if (w->isWindow())
        w->setWindowTitle(text);
    else
        w->setProperty("caption", text);
}

} // namespace

// ---------------------------------------------------------------------------
// Widget kinds

bool TControlResizer::IsForm(const QWidget *w)
{
    return w && w->isWindow();
}

bool TControlResizer::IsTabSheet(const QWidget *w)
{
    return PageControlOf(w) != nullptr;
}

bool TControlResizer::IsPanel(const QWidget *w)
{
    // Windows, tab pages and decorations are ruled out before the exact type test.
    if (!w || w->isWindow() || IsTabSheet(w) || IsDecoration(w))
        return false;
    // Exactly these classes: custom controls derive from QWidget too.
    return typeid(*w) == typeid(QFrame) || typeid(*w) == typeid(QWidget);
}

bool TControlResizer::IsDecoration(const QWidget *w)
{
    if (!w)
        return false;
    if (w->property("decoration").toBool())
        return true;
    if (auto *f = qobject_cast<const QFrame *>(w)) {
        // Only a plain QFrame drawn as a horizontal or vertical line counts as a decoration,
        // besides any widget with the "decoration" property set.
        if (typeid(*w) == typeid(QFrame) &&
            (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine))
            return true;
    }
    return false;
}

bool TControlResizer::IsContainer(const QWidget *w)
{
    return IsForm(w) || IsPanel(w) || IsTabSheet(w) || qobject_cast<const QGroupBox *>(w);
}

std::vector<QWidget *> TControlResizer::ChildControls(const QWidget *w)
{
    std::vector<QWidget *> list;
    // Only forms, panels and tab pages list children. Child widgets that are windows of their own
    // are left out.
    if (!w || !(IsForm(w) || IsPanel(w) || IsTabSheet(w)))
        return list;
    for (QObject *o : w->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        if (child && !child->isWindow())
            list.push_back(child);
    }
    return list;
}

TControlAlign TControlResizer::Align(const QWidget *w)
{
    // The "align" property is compared without regard to case; a missing or unknown value gives
    // None.
    const QString a = w ? w->property("align").toString().toLower() : QString();
    if (a == "top")
        return TControlAlign::Top;
    if (a == "bottom")
        return TControlAlign::Bottom;
    if (a == "left")
        return TControlAlign::Left;
    if (a == "right")
        return TControlAlign::Right;
    if (a == "client")
        return TControlAlign::Client;
    return TControlAlign::None;
}

int TControlResizer::ClientWidth(const QWidget *w)
{
    return w->contentsRect().width();
}

void TControlResizer::SetClientWidth(QWidget *w, int clientWidth)
{
    // The frame (full width minus client width) is kept. For example, a widget 104 wide with a
    // client width of 100, asked for a client width of 120, becomes 124 wide.
    SetWidth(w, clientWidth + (w->width() - ClientWidth(w)));
}

// ---------------------------------------------------------------------------
// Resizing

void TControlResizer::FitWidth(QWidget *control, int width)
{
    if (!control)
        return;
    // A smaller request leaves the size alone, but the siblings are still rearranged and the
    // parents still grown.
    if (width >= ClientWidth(control))
        SetClientWidth(control, width);
    if (QWidget *parent = control->parentWidget(); parent && !control->isWindow()) {
        ArrangeChildren(parent);
        GrowToFit(parent);
    }
}

// A label named "lbl_" + X pairs with its sibling named X, in either direction. Both are moved to
// the larger of their two left edges so they line up; for example, a control at 100 and its label
// at 96 both go to 100. The block then covers both widgets, plus a 2-pixel gap on the right.
TControlBlock TControlResizer::GetBlock(QWidget *control, const std::vector<QWidget *> &siblings)
{
    TControlBlock block = Bounds(control);
    const QString name = control->objectName();
    QString partnerName;
    if (qobject_cast<QLabel *>(control) && name.startsWith("lbl_"))
        partnerName = name.mid(4);
    else
        partnerName = "lbl_" + name;
    QWidget *partner = nullptr;
    // A control without a name never gets a partner.
    if (!name.isEmpty() && !partnerName.isEmpty()) {
        for (QWidget *s : siblings)
            if (s != control && s->objectName() == partnerName) {
                partner = s;
                break;
            }
    }
    if (partner) {
        const int left = std::max(control->x(), partner->x());
        SetLeft(control, left);
        SetLeft(partner, left);
        const TControlBlock a = Bounds(control), b = Bounds(partner);
        block.Left = std::min(a.Left, b.Left);
        block.Top = std::min(a.Top, b.Top);
        block.Right = std::max(a.Right, b.Right);
        block.Bottom = std::max(a.Bottom, b.Bottom);
        block.Partner = partner;
    }
    block.Right += 2;
    return block;
}

int TControlResizer::ArrangeChildren(QWidget *container)
{
    std::vector<QWidget *> list = ChildControls(container);
    if (list.empty())
        return 0;
    // The controls are taken from left to right, and the stable sort keeps the child order for
    // equal left edges. Each control pushes every later, overlapping control to the right edge of
    // its own block.
    std::stable_sort(list.begin(), list.end(),
                     [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    int widest = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        QWidget *c = list[i];
        if (IsDecoration(c))
            continue;
        const TControlBlock b = GetBlock(c, list);
        widest = std::max(widest, b.Right);
        for (size_t j = i + 1; j < list.size(); ++j) {
            QWidget *d = list[j];
            if (IsDecoration(d) || d == b.Partner)
                continue;
            TControlBlock e = GetBlock(d, list);
            if (Intersect(b, e)) {
                // The moved control's label follows it. The block is then measured again, so
                // widest also covers the moved pair.
                SetLeft(d, b.Right);
                if (e.Partner)
                    SetLeft(e.Partner, d->x());
                e = GetBlock(d, list);
                widest = std::max(widest, e.Right);
            }
        }
    }
    // The result is the rightmost block edge, gap included. FitWidth does not use it.
    return widest;
}

void TControlResizer::GrowToFit(QWidget *container)
{
    if (!container || !IsContainer(container))
        return;
    int right = 0;
    for (QWidget *child : ChildControls(container))
        right = std::max(right, child->x() + child->width());
    // needed is the rightmost child edge plus the container's frame. For example, children
    // reaching 290 in a panel with a 2-pixel frame on each side need a width of 294.
    int needed = right + (container->width() - ClientWidth(container));
    QWidget *control = container;
    // A tab page cannot be wider than its page control, so the page control grows instead, by the
    // room its tabs and frame take.
    if (QTabWidget *tabs = PageControlOf(container)) {
        needed += PageChrome(tabs, container);
        control = tabs;
    }
    if (ClientWidth(control) < needed) {
        const TControlAlign align = Align(control);
        // Controls aligned to an edge or the client area take their width from their parent. The
        // loop climbs past such controls, adding each one's frame to the shortfall, and widens the
        // first ancestor that is not aligned that way (or the topmost one). FollowParentWidth then
        // stretches the aligned controls below that ancestor.
        if (IsAlignedToEdgeOrClient(align)) {
            int extra = needed - ClientWidth(control);
            QWidget *x = control;
            while (x && IsAlignedToEdgeOrClient(Align(x)) && x->parentWidget()) {
                extra += x->width() - ClientWidth(x);
                x = x->parentWidget();
            }
            SetWidth(x, x->width() + extra);
            FollowParentWidth(x);
            control = x;
        } else if (align == TControlAlign::Left || align == TControlAlign::Right) {
            // A control aligned to the left or right grows its parent by the same amount, so its
            // neighbours keep their room.
            const int grew = needed - control->width();
            SetWidth(control, needed);
            if (QWidget *parent = control->parentWidget())
                SetWidth(parent, parent->width() + grew);
        } else {
            SetWidth(control, needed);
        }
    }
    // The climb stops at a window, which is the last widget grown.
    if (QWidget *parent = control->parentWidget(); parent && !control->isWindow())
        GrowToFit(parent);
}

// ---------------------------------------------------------------------------
// Localiser

namespace {
// A caption as a screen reader speaks it: "&x" is x, "&&" is "&".
QString WithoutAccelerator(const QString &caption)
{
    // For example, "&Save" gives "Save", "R&&D" gives "R&D", and a trailing "&" stays.
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// Controls whose accessible name Qt takes from their own caption (and keeps
// following when the caption changes later, as Go becomes Stop).
bool HasOwnCaption(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w);
}
} // namespace

TLocaliser::TLocaliser(QObject *owner) : QObject(owner)
{
    // A damaged language file is reported once, by the first window.
    static bool reported = false;
    if (TTranslator &t = GetTranslator(); !reported && !t.LoadError().empty()) {
        reported = true;
        const std::string file = t.LoadErrorFile(), error = t.LoadError();
        // The line number is part of the message only when the translator gives one above 0.
        const std::string text =
            t.LoadErrorLine() > 0 ? t.Translate("The language file #" + file + "# is damaged at line #" +
                                                std::to_string(t.LoadErrorLine()) + "#: #" + error + "#")
                                  : t.Translate("The language file #" + file + "# is damaged: #" + error + "#");
        ReportError(text + "\n\n" +
                    t.Translate("The program goes on with the texts it could read and does not change the file."));
    }
    // The walk goes from the owner to the first window above it. When there is none, nothing is
    // localised.
    QObject *o = owner;
    while (o && !(o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()))
        o = o->parent();
    if (o)
        Localise(o);
}

TLocaliser::~TLocaliser() = default;

void TLocaliser::Localise(QObject *component)
{
    if (!component)
        return;
    QWidget *w = component->isWidgetType() ? static_cast<QWidget *>(component) : nullptr;

    // 1. The hint, assigned whether or not it changed. A control that has
    // neither a caption nor a label is named by it for a screen reader.
    QString hint;
    if (w) {
        // The hint is always written back, even when its translation is the same text.
        w->setToolTip(Translate(w->toolTip()));
        hint = w->toolTip();
    }
    // A hint becomes the accessible name only when none is set and the control is neither a button
    // nor a label, because those are named by their own caption.
    if (w && !w->isWindow() && !hint.isEmpty() && w->accessibleName().isEmpty() && !HasOwnCaption(w))
        w->setAccessibleName(hint);

    // A form or panel localises its children first and then its own caption. The return keeps the
    // later branches from treating it as another kind.
    if (w && (TControlResizer::IsForm(w) || TControlResizer::IsPanel(w))) {
        for (QWidget *child : TControlResizer::ChildControls(w))
            Localise(child);
        const QString caption = ContainerCaption(w);
        const QString t = Translate(caption);
        if (t != caption)
            SetContainerCaption(w, t);
        return;
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        const QString t = Translate(button->text());
        if (t != button->text()) {
            button->setText(t);
            // The width needed is the text width plus 10 pixels, plus the icon and a 4-pixel gap
            // when the button shows an icon.
            int need = TextWidth(button, t) + 10;
            if (!button->icon().isNull())
                need += button->iconSize().width() + 4;
            if (button->width() < need)
                resizer_.FitWidth(button, need);
        }
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString t = Translate(label->text());
        // The control the label names is spoken with its caption.
        if (QWidget *buddy = label->buddy())
            buddy->setAccessibleName(WithoutAccelerator(t));
        if (t != label->text()) {
            label->setText(t);
            // A word-wrapped label keeps its width and gets taller when the new text needs more
            // lines. Neither branch ever makes the label smaller.
            if (label->wordWrap())
                label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
            else // sized to its text, but never narrower: a status line keeps its room
                label->resize(std::max(label->width(), label->sizeHint().width()),
                              std::max(label->height(), label->sizeHint().height()));
            // (its client width: a framed label would otherwise grow by its frame)
            resizer_.FitWidth(label, TControlResizer::ClientWidth(label));
        }
        return;
    }
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        const QString t = Translate(check->text());
        if (t != check->text()) {
            check->setText(t);
            // The indicator and its gap take 22 pixels; a style that needs
            // more gets it.
            resizer_.FitWidth(check, std::max(TextWidth(check, t) + 22, check->sizeHint().width()));
        }
        return;
    }
    // A tab page's own text lives in its page control's tab, which is rewritten every time. The
    // page's controls are then localised.
    if (w && TControlResizer::IsTabSheet(w)) {
        QTabWidget *tabs = PageControlOf(w);
        const int index = tabs->indexOf(w);
        tabs->setTabText(index, Translate(tabs->tabText(index)));
        for (QWidget *child : TControlResizer::ChildControls(w))
            Localise(child);
        return;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        // Each page then goes through the tab-page branch above.
        for (int i = 0; i < tabs->count(); ++i)
            Localise(tabs->widget(i));
        return;
    }
    if (qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w)) {
        for (QAction *item : w->actions())
            Localise(item);
        return;
    }
    // Actions are not widgets (w is null for them), so they are recognised through component. Only
    // a changed text is written back, and then the items of the action's submenu are visited as
    // well.
    if (auto *item = qobject_cast<QAction *>(component)) {
        const QString t = Translate(item->text());
        if (t == item->text())
            return;
        item->setText(t);
        if (QMenu *sub = item->menu())
            for (QAction *a : sub->actions())
                Localise(a);
        return;
    }
    if (auto *chevron = qobject_cast<ChevronButton *>(w)) {
        const QString caption = chevron->text();
        const QString t = Translate(caption);
        if (t != caption) {
            chevron->setText(t);
            // A longer caption would be cut off at the button's ends.
            const int need = chevron->NeededWidth(t);
            if (chevron->width() < need)
                resizer_.FitWidth(chevron, need);
        }
        return;
    }
}
