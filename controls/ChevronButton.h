#pragma once
// ChevronButton: the push button of every window.
//
// A Qt button with a look of its own. It draws one of four frames: a raised
// frame (BsNormal), a flat one that rises under the mouse (BsIe), a six-sided
// chevron outline (BsChevron) or none (BSnone). It can leave its background
// transparent (the parent shows through), lights up while the mouse is over
// it and looks pressed while the left button is held on it. "&x" in the text
// shows x underlined, and Alt+x clicks the button while its window is active.
//
// Everything else is QAbstractButton's: clicked(), the keyboard focus (Tab;
// shown as a dotted frame inside the outline), Space, and the accessible name
// (its text) with the Press action. Return and Enter click the focused button
// too.
#include "platform/Guard.h"

#include <QAbstractButton>
#include <QColor>

#include <array>
#include <utility>

enum BStyle : unsigned char { BSnone, BsNormal, BsIe, BsChevron };

class ChevronButton : public QAbstractButton {
    Q_OBJECT
public:
    // 30 by 30 pixels, BsNormal, transparent, black background, white
    // highlight; Arial 11 pixels high.
    explicit ChevronButton(QWidget *parent = nullptr);

    BStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BStyle value);
    // Setting a background colour always makes the button opaque (call
    // SetTransparent after it for a transparent coloured button).
    QColor BGColour() const { return bgColour_; }
    void SetBGColour(const QColor &value);
    // A number would be taken as 0xAARRGGBB: a stored 00BBGGRR colour is
    // turned into a QColor where it is read.
    void SetBGColour(int) = delete;
    void SetBGColour(Qt::GlobalColor value) { SetBGColour(QColor(value)); }
    // The chevron's outline colour while the mouse is over it.
    QColor HighlightColour() const { return highlightColour_; }
    void SetHighlightColour(const QColor &value) { highlightColour_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // The caption's colour (the palette's text colour until set). A change
    // of colour alone repaints only the caption and the focus frame.
    QColor TextColour() const;
    void SetTextColour(const QColor &value);

    bool Hover() const { return hover_; }
    bool Pressed() const { return pressed_; }

    // The six corners of the chevron outline of a button width by height.
    static std::array<QPoint, 6> ChevronPoints(int width, int height);
    // The room the caption needs in this style: its text width plus the
    // frame's margins (the localiser widens buttons to it).
    int NeededWidth(const QString &caption) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void DrawLook(QPainter &p);
    // The dotted frame of the keyboard focus (its corners, inclusive).
    QRect FocusFrame() const;
    // The part of the button the caption covers (a little wider and higher),
    // with the focus frame while the button has the focus: where a change of
    // the text colour alone shows.
    QRect ColourArea() const;

    BStyle borderStyle_ = BsNormal;
    QColor bgColour_ = Qt::black;
    QColor highlightColour_ = Qt::white;
    QColor textColour_; // invalid: the palette's
    bool transparent_ = true;
    bool hover_ = false;
    bool pressed_ = false;
};

// A chevron button as the windows use it: opaque in the colour given, white
// outline under the mouse, named (the localiser and the tests find controls
// by name), with its caption, hint and bounds.
ChevronButton *MakeChevronButton(QWidget *parent, const char *name, const char *caption, const char *hint, int left,
                                 int top, int width, int height, const QColor &colour);
ChevronButton *MakeChevronButton(QWidget *, const char *, const char *, const char *, int, int, int, int, int) = delete;

// Runs f on every click of the button, through the guard: an exception is
// reported and abandons only that click.
template <class F>
QMetaObject::Connection OnClicked(QAbstractButton *button, F f)
{
    return QObject::connect(button, &QAbstractButton::clicked, button, [f = std::move(f)] { Guarded(f); });
}
