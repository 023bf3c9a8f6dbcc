#include "controls/ChevronButton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace {
const QColor Grey(128, 128, 128);
const QColor Silver(192, 192, 192);

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// A frame of the given width inside r: top and left edges in one colour,
// bottom and right edges in the other (the top edge stops short of the top
// right corner, the left edge of the bottom left one).
void Frame3D(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), std::max(0, r.width() - 1), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, std::max(0, r.height() - 1)), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

// The text cell's top: centred; on a button lower than its text the cell
// overhangs both edges alike (rounded down), so the middle of the letters
// shows.
int TextTop(int height, int textHeight)
{
    const int spare = height - textHeight;
    return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}
} // namespace

ChevronButton::ChevronButton(QWidget *parent) : QAbstractButton(parent)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    resize(30, 30);
}

QSize ChevronButton::sizeHint() const
{
    return QSize(NeededWidth(text()), std::max(25, fontMetrics().height() + 6));
}

void ChevronButton::SetBorderStyle(BStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    update();
}

void ChevronButton::SetBGColour(const QColor &value)
{
    if (value == bgColour_ && !transparent_)
        return;
    bgColour_ = value;
    transparent_ = false;
    repaint();
}

void ChevronButton::SetTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    repaint();
}

QColor ChevronButton::TextColour() const
{
    return textColour_.isValid() ? textColour_ : palette().color(QPalette::Active, QPalette::Text);
}

void ChevronButton::SetTextColour(const QColor &value)
{
    if (value == textColour_)
        return;
    textColour_ = value;
    // The Go button flashes its caption twice a second while idle: only the
    // text is repainted, not the whole button and what lies behind it.
    update(ColourArea());
}

bool ChevronButton::event(QEvent *event)
{
    // Alt + the underlined letter clicks at once (Qt's own handling would
    // show the button down for a moment and click later).
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        if (isEnabled() && isVisible())
            click();
        return true;
    }
    return QAbstractButton::event(event);
}

void ChevronButton::keyPressEvent(QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ChevronButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (!isEnabled())
        return;
    hover_ = true;
    update();
}

void ChevronButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (!isEnabled())
        return;
    hover_ = false;
    update();
}

void ChevronButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A short flash with the opposite background, then the pressed look.
    transparent_ = !transparent_;
    repaint();
    pressed_ = hover_;
    transparent_ = !transparent_;
    repaint();
}

void ChevronButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt clicks here; the handler may take its time (a modal dialog), so the
    // button is drawn unpressed first.
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        repaint();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

std::array<QPoint, 6> ChevronButton::ChevronPoints(int width, int height)
{
    const int d = (height - 2) / 2;
    const int b = 2 * d + 1;
    return {QPoint(1 + d, 1), QPoint(width - 1 - d, 1), QPoint(width - 1, 1 + d),
            QPoint(width - 1 - d, b), QPoint(1 + d, b), QPoint(1, 1 + d)};
}

int ChevronButton::NeededWidth(const QString &caption) const
{
    const QRect r = fontMetrics().boundingRect(QRect(), kTextFlags, caption);
    int margin = 10;
    if (borderStyle_ == BsChevron)
        margin += 2 * std::max(0, (height() - 2) / 2); // the pointed ends hold no text
    return r.width() + margin;
}

QRect ChevronButton::FocusFrame() const
{
    // Inside the outline (inside the flat band of a chevron).
    const int inset = borderStyle_ == BsChevron ? (height() - 2) / 2 : 3;
    const int left = std::min(inset + 1, width() / 2), right = std::max(width() - inset - 2, left);
    const int top = 3, bottom = std::max(height() - 4, top);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect ChevronButton::ColourArea() const
{
    const QFontMetrics m = fontMetrics();
    const QRect text = m.boundingRect(QRect(), kTextFlags, this->text());
    const int h = m.height();
    // Two pixels of slack each side; one more down and right for the pressed
    // look, which moves the text by a pixel.
    const int left = std::max(0, (width() - text.width()) / 2 - 2);
    const QRect caption(left, TextTop(height(), h) - 2, std::min(width() - left, text.width() + 6), h + 5);
    return hasFocus() && isEnabled() ? caption.united(FocusFrame()) : caption;
}

void ChevronButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawLook(p);
}

void ChevronButton::DrawLook(QPainter &p)
{
    const bool enabled = isEnabled();
    // The system's button shades, as the application's palette has them.
    const QPalette system = QGuiApplication::palette();
    const QColor light = system.color(QPalette::Active, QPalette::Light);
    const QColor shadow = system.color(QPalette::Active, QPalette::Dark);
    const QColor fill = enabled ? bgColour_ : Grey;
    const QRect client = rect();

    switch (borderStyle_) {
    case BSnone:
        break;
    case BsNormal:
        if (!transparent_)
            p.fillRect(client, fill);
        if (pressed_)
            Frame3D(p, client, shadow, light, 1);
        else if (hover_)
            Frame3D(p, client, light, light, 2);
        else
            Frame3D(p, client, light, shadow, 1);
        break;
    case BsIe:
        if (!transparent_)
            p.fillRect(client, fill);
        if (pressed_)
            Frame3D(p, client, shadow, light, 1);
        else if (hover_)
            Frame3D(p, client, light, shadow, 1);
        break;
    case BsChevron: {
        // Drawn twice, each time filled first: a wide outline in the shadow
        // colour, whose inner half the second fill covers, then a thin one in
        // the light colour on the corners' pixels. Without smoothing: the
        // band's edges are straight and its ends at 45 degrees.
        const auto corners = ChevronPoints(width(), height());
        const QPolygon pixels(QList<QPoint>(corners.begin(), corners.end()));
        const QPolygonF band = QPolygonF(pixels).translated(0.5, 0.5);
        const auto fillBand = [&] {
            if (transparent_)
                return;
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPolygon(band, Qt::OddEvenFill);
            p.setBrush(Qt::NoBrush);
        };
        fillBand();
        QPen outer(!enabled ? Grey : hover_ ? highlightColour_ : shadow, 2);
        outer.setCapStyle(Qt::RoundCap);
        outer.setJoinStyle(Qt::RoundJoin);
        p.setPen(outer);
        p.drawPolygon(band);
        fillBand();
        p.setPen(QPen(!enabled ? Silver : hover_ ? highlightColour_ : light, 0));
        p.drawPolygon(pixels);
        break;
    }
    }

    const QColor textColour = TextColour();
    // The keyboard focus: a dotted frame inside the outline, in the text's
    // colour.
    if (hasFocus() && enabled) {
        const QRect frame = FocusFrame();
        p.setPen(QPen(textColour, 0));
        for (int x = frame.left(); x <= frame.right(); x += 2) {
            p.drawPoint(x, frame.top());
            p.drawPoint(x, frame.bottom());
        }
        for (int y = frame.top(); y <= frame.bottom(); y += 2) {
            p.drawPoint(frame.left(), y);
            p.drawPoint(frame.right(), y);
        }
    }

    const QString caption = text();
    if (caption.isEmpty())
        return;
    // Disabled text is grey; on the grey fill of an opaque disabled button
    // grey text would vanish, so there it is silver.
    const bool greyFill = !enabled && !transparent_ && borderStyle_ != BSnone;
    p.setPen(enabled ? textColour : greyFill ? Silver : Grey);
    const int h = p.fontMetrics().height();
    QRect r(0, TextTop(height(), h), width(), h);
    if (pressed_)
        r.adjust(2, 1, 0, 1);
    p.drawText(r, kTextFlags, caption);
}

ChevronButton *MakeChevronButton(QWidget *parent, const char *name, const char *caption, const char *hint, int left,
                                 int top, int width, int height, const QColor &colour)
{
    auto *b = new ChevronButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->SetBorderStyle(BsChevron);
    b->SetHighlightColour(Qt::white);
    b->SetBGColour(colour);
    b->setGeometry(left, top, width, height);
    return b;
}
