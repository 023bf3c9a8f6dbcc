#include "controls/ChevronButton.h"

#include "platform/Guard.h"
#include "platform/ScreenPatch.h"

#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>
#include <cstring>

namespace {
constexpr TColor Grey = RGBColor(128, 128, 128);
constexpr TColor Silver = RGBColor(192, 192, 192);
}

TMTranBtn::TMTranBtn(QWidget *parent) : TGraphicControl(parent)
{
    SetBounds(Left(), Top(), 30, 30);
    Canvas().Font.Assign(Font());
    setFocusPolicy(Qt::StrongFocus);
    shownFont_.Assign(Font());
}

TMTranBtn::~TMTranBtn() = default;

void TMTranBtn::CMTextChanged()
{
    // "&&" is a plain "&": mnemonic() gives no key for it.
    const QKeySequence key = QKeySequence::mnemonic(QString::fromStdString(Caption()));
    if (key.isEmpty()) {
        delete accelerator_;
        accelerator_ = nullptr;
    } else if (accelerator_ == nullptr) {
        accelerator_ = new QShortcut(key, this);
        accelerator_->setContext(Qt::WindowShortcut);
        QObject::connect(accelerator_, &QShortcut::activated, this, [this] { KeyClick(); });
    } else {
        accelerator_->setKey(key);
    }
    Invalidate();
}

void TMTranBtn::KeyClick()
{
    if (Enabled() && isVisible())
        Guarded([this] { Click(); });
}

void TMTranBtn::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            KeyClick();
            return;
        }
        break;
    default:
        break;
    }
    TGraphicControl::keyPressEvent(event);
}

void TMTranBtn::focusInEvent(QFocusEvent *event)
{
    TGraphicControl::focusInEvent(event);
    Invalidate();
}

void TMTranBtn::focusOutEvent(QFocusEvent *event)
{
    TGraphicControl::focusOutEvent(event);
    Invalidate();
}

void TMTranBtn::SetBorderStyle(BStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    Invalidate();
}

void TMTranBtn::SetBGColour(TColor value)
{
    if (value == bgColour_ && !transparent_)
        return;
    bgColour_ = value;
    transparent_ = false;
    PaintNow();
}

void TMTranBtn::SetisTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    PaintNow();
}

void TMTranBtn::PaintNow()
{
    Repaint();
}

void TMTranBtn::CMFontChanged()
{
    Canvas().Font.Assign(Font());
    TFont recoloured = shownFont_;
    recoloured.SetColor(Font().Color());
    const bool colourOnly = recoloured.SameAs(Font());
    shownFont_.Assign(Font());
    // A caption that only changes colour (the Go button flashing while idle)
    // is put on screen by the display server where it can be, else repaints
    // the text alone, not the whole button and what lies behind it.
    if (colourOnly) {
        if (!ShowColourOnPatch())
            update(ColourArea());
    } else {
        captionArea_ = QRect();
        Invalidate();
    }
}

bool TMTranBtn::ShowColourOnPatch()
{
    if (!isVisible())
        return false;
    if (!patch_)
        patch_ = std::make_unique<TScreenPatch>(this);
    if (!patch_->Available())
        return false;
    patch_->SetArea(ColourArea());
    const std::uint32_t key = ColorToRGB(Font().Color());
    if (!patch_->Has(key) && !patch_->Keep(key))
        return false;
    return patch_->Show(key);
}

void TMTranBtn::DropPatch()
{
    if (!patch_ || patch_->Capturing())
        return;
    const bool shown = patch_->Shown();
    patch_->Drop();
    // Under the patch the window still holds the caption in the colour it was
    // last painted in.
    if (shown)
        update(ColourArea());
}

bool TMTranBtn::event(QEvent *event)
{
    // A repaint that is not the patch's own capture, a move or a hide may
    // change what the window shows under the patch (a resize changes the
    // caption's place, which drops it too).
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        DropPatch();
        break;
    default:
        break;
    }
    return TGraphicControl::event(event);
}

QRect TMTranBtn::CaptionArea()
{
    // Laying the text out costs more than the repaint it saves: kept for the
    // caption and size it was measured for (a colour change keeps it).
    const std::string caption = Caption();
    if (!captionArea_.isNull() && caption == captionAreaText_ && size() == captionAreaSize_)
        return captionArea_;
    captionAreaText_ = caption;
    captionAreaSize_ = size();
    captionArea_ = MeasureCaptionArea();
    return captionArea_;
}

QRect TMTranBtn::FocusFrame() const
{
    // Inside the outline (inside the flat band of a chevron).
    const int inset = borderStyle_ == BsChevron ? (Height() - 2) / 2 : 3;
    const int left = std::min(inset + 1, Width() / 2), right = std::max(Width() - inset - 2, left);
    const int top = 3, bottom = std::max(Height() - 4, top);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect TMTranBtn::ColourArea()
{
    const QRect caption = CaptionArea();
    return hasFocus() && Enabled() ? caption.united(FocusFrame()) : caption;
}

QRect TMTranBtn::MeasureCaptionArea()
{
    TCanvas &c = Canvas();
    TRect r(0, 0, 0, 0);
    c.DrawText(Caption(), r, DT_CENTER | DT_EXPANDTABS | DT_CALCRECT);
    const int h = c.TextHeight("W");
    const int spare = Height() - h;
    const int top = spare >= 0 ? spare / 2 : -((1 - spare) / 2);
    // Two pixels of slack each side; one more down and right for the
    // pressed look, which moves the text by a pixel.
    const int left = std::max(0, (Width() - r.Width()) / 2 - 2);
    return QRect(left, top - 2, std::min(Width() - left, r.Width() + 6), h + 5);
}

void TMTranBtn::MouseEnter()
{
    TGraphicControl::MouseEnter();
    if (!Enabled())
        return;
    hover_ = true;
    Invalidate();
}

void TMTranBtn::MouseLeave()
{
    TGraphicControl::MouseLeave();
    if (!Enabled())
        return;
    hover_ = false;
    Invalidate();
}

void TMTranBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    // A short flash with the opposite background, then the pressed look.
    transparent_ = !transparent_;
    PaintNow();
    pressed_ = hover_;
    if (pressed_)
        Invalidate();
    transparent_ = !transparent_;
    PaintNow();
}

void TMTranBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft)
        return;
    pressed_ = false;
    PaintNow();
}

std::array<TPoint, 6> TMTranBtn::ChevronPoints(int width, int height)
{
    const int d = (height - 2) / 2;
    const int b = 2 * d + 1;
    return {TPoint(1 + d, 1), TPoint(width - 1 - d, 1), TPoint(width - 1, 1 + d),
            TPoint(width - 1 - d, b), TPoint(1 + d, b), TPoint(1, 1 + d)};
}

int TMTranBtn::NeededWidth(const std::string &caption)
{
    TCanvas &c = Canvas();
    c.Font.Assign(Font());
    TRect r(0, 0, 0, 0);
    c.DrawText(caption, r, DT_CENTER | DT_EXPANDTABS | DT_CALCRECT);
    int margin = 10;
    if (borderStyle_ == BsChevron)
        margin += 2 * std::max(0, (Height() - 2) / 2); // the pointed ends hold no text
    return r.Width() + margin;
}

namespace {
// Looks kept per button: the two of a flashing caption.
constexpr std::size_t kKeptLooks = 2;
}

bool TMTranBtn::TLook::SameState(const TLook &o) const
{
    return Caption == o.Caption && Font.SameAs(o.Font) && TextColour == o.TextColour &&
           BorderStyle == o.BorderStyle && BGColour == o.BGColour && HighlightColour == o.HighlightColour &&
           ShadowColour == o.ShadowColour && LightColour == o.LightColour && Transparent == o.Transparent &&
           Hover == o.Hover &&
           Pressed == o.Pressed && Focus == o.Focus && Enabled == o.Enabled &&
           Size == o.Size && CanvasSize == o.CanvasSize && Format == o.Format;
}

TMTranBtn::TLook TMTranBtn::CurrentLook()
{
    TLook look;
    look.Caption = Caption();
    look.Font.Assign(Font());
    look.BorderStyle = borderStyle_;
    // System colours as the palette has them now.
    look.TextColour = ColorToRGB(Font().Color());
    look.BGColour = ColorToRGB(bgColour_);
    look.HighlightColour = ColorToRGB(highlightColour_);
    look.ShadowColour = ColorToRGB(clBtnShadow);
    look.LightColour = ColorToRGB(clBtnHighlight);
    look.Transparent = transparent_;
    look.Hover = hover_;
    look.Pressed = pressed_;
    look.Focus = hasFocus();
    look.Enabled = Enabled();
    look.Size = size();
    const QImage &canvas = CanvasImage();
    look.CanvasSize = canvas.size();
    look.Format = canvas.format();
    return look;
}

void TMTranBtn::Paint()
{
    TLook look = CurrentLook();
    QImage *canvas = Canvas().Target();
    if (!canvas || canvas->isNull())
        return;
    for (auto it = looks_.begin(); it != looks_.end(); ++it) {
        if (!it->SameState(look))
            continue;
        // Same size and format, so the same bytes per line.
        std::memcpy(canvas->bits(), it->Picture.constBits(), size_t(canvas->sizeInBytes()));
        std::rotate(looks_.begin(), it, it + 1);
        return;
    }
    DrawLook();
    Canvas().EndPaint();
    look.Picture = canvas->copy();
    if (looks_.size() >= kKeptLooks)
        looks_.pop_back();
    looks_.insert(looks_.begin(), std::move(look));
}

void TMTranBtn::DrawLook()
{
    TCanvas &c = Canvas();
    c.Font.Assign(Font());
    const TRect client = ClientRect();
    const bool enabled = Enabled();

    c.Brush.Color = enabled ? bgColour_ : Grey;
    c.Brush.Style = transparent_ ? bsClear : bsSolid;

    switch (borderStyle_) {
    case BSnone:
        break;
    case BsNormal: {
        c.FillRect(client);
        TRect r = client;
        if (pressed_)
            c.Frame3D(r, clBtnShadow, clBtnHighlight, 1);
        else if (hover_)
            c.Frame3D(r, clBtnHighlight, clBtnHighlight, 2);
        else
            c.Frame3D(r, clBtnHighlight, clBtnShadow, 1);
        break;
    }
    case BsIe: {
        c.FillRect(client);
        TRect r = client;
        if (pressed_)
            c.Frame3D(r, clBtnShadow, clBtnHighlight, 1);
        else if (hover_)
            c.Frame3D(r, clBtnHighlight, clBtnShadow, 1);
        break;
    }
    case BsChevron: {
        const auto pts = ChevronPoints(Width(), Height());
        c.Pen.Style = psSolid;
        c.Pen.Width = 2;
        c.Pen.Color = !enabled ? Grey : hover_ ? highlightColour_ : clBtnShadow;
        c.Polygon(pts.data(), int(pts.size()));
        c.Pen.Width = 1;
        c.Pen.Color = !enabled ? Silver : hover_ ? highlightColour_ : clBtnHighlight;
        c.Polygon(pts.data(), int(pts.size()));
        break;
    }
    }

    // The keyboard focus: a dotted frame inside the outline.
    if (hasFocus() && enabled) {
        const QRect frame = FocusFrame();
        const int left = frame.left(), right = frame.right(), top = frame.top(), bottom = frame.bottom();
        const TColor dot = Font().Color();
        for (int x = left; x <= right; x += 2) {
            c.SetPixel(x, top, dot);
            c.SetPixel(x, bottom, dot);
        }
        for (int y = top; y <= bottom; y += 2) {
            c.SetPixel(left, y, dot);
            c.SetPixel(right, y, dot);
        }
    }

    const std::string caption = Caption();
    if (caption.empty())
        return;
    // Disabled text is grey; on the grey fill of an opaque disabled button
    // grey text would vanish, so there it is silver.
    const bool greyFill = !enabled && !transparent_ && borderStyle_ != BSnone;
    c.Font.SetColor(enabled ? Font().Color() : greyFill ? Silver : Grey);
    c.Brush.Style = bsClear;
    const int h = c.TextHeight("W");
    // Centred; on a button lower than its text the text cell overhangs both
    // edges alike (rounded down), so the middle of the letters shows.
    const int spare = Height() - h;
    TRect r(0, spare >= 0 ? spare / 2 : -((1 - spare) / 2), Width(), 0);
    r.Bottom = r.Top + h;
    if (pressed_) {
        r.Top += 1;
        r.Bottom += 1;
        r.Left = 2;
    }
    c.DrawText(caption, r, DT_CENTER | DT_EXPANDTABS);
}

TMTranBtn *MakeChevronButton(QWidget *parent, const char *name, const char *caption, const char *hint, int left,
                             int top, int width, int height, TColor colour)
{
    auto *b = new TMTranBtn(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetBorderStyle(BsChevron);
    b->SetHighlightColour(clWhite);
    b->SetBGColour(colour);
    b->SetBounds(left, top, width, height);
    return b;
}
