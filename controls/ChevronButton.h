#pragma once
// TMTranBtn: the push button of every window.
//
// A lightweight control painted on its parent's surface. It draws one of four
// frames: a raised frame (BsNormal), a flat one that rises under the mouse
// (BsIe), a six-sided chevron outline (BsChevron) or none (BSnone). It can
// leave its background transparent, lights up while the mouse is over it and
// looks pressed while the left button is held on it. "&x" in the caption
// shows x underlined. A click is reported through OnClick.
//
// Keyboard: the button takes the focus by Tab or a click and shows it with a
// dotted frame inside its outline; Space or Return clicks the focused
// button, and Alt with the underlined letter clicks it while its window is
// active (and the button visible and enabled).
#include "platform/Controls.h"

class QShortcut;
class TScreenPatch;

#include <QImage>

#include <array>
#include <memory>
#include <string>
#include <vector>

enum BStyle : unsigned char { BSnone, BsNormal, BsIe, BsChevron };

class TMTranBtn : public TGraphicControl {
public:
    // 30 by 30 pixels, BsNormal, transparent, black background, white
    // highlight.
    explicit TMTranBtn(QWidget *parent = nullptr);
    ~TMTranBtn() override;

    BStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BStyle value);
    // Setting a background colour always makes the button opaque (set
    // isTransparent after it for a transparent coloured button).
    TColor BGColour() const { return bgColour_; }
    void SetBGColour(TColor value);
    // The chevron's outline colour while the mouse is over it.
    TColor HighlightColour() const { return highlightColour_; }
    void SetHighlightColour(TColor value) { highlightColour_ = value; }
    bool isTransparent() const { return transparent_; }
    void SetisTransparent(bool value);

    bool Hover() const { return hover_; }
    bool Pressed() const { return pressed_; }

    // The six corners of the chevron outline of a button width by height.
    static std::array<TPoint, 6> ChevronPoints(int width, int height);
    // The room the caption needs in the given style: its text width plus the
    // frame's margins (the localiser widens buttons to it).
    int NeededWidth(const std::string &caption);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void CMEnabledChanged() override { Invalidate(); }
    void CMTextChanged() override;
    void CMFontChanged() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Draws the button in its present state on the canvas.
    void DrawLook();
    void PaintNow();
    // Clicks the button from the keyboard, if it is enabled.
    void KeyClick();
    // The part of the button the caption covers (a little wider and higher).
    QRect CaptionArea();
    QRect MeasureCaptionArea();
    // The dotted frame of the keyboard focus, drawn in the caption's colour
    // (its corners, inclusive).
    QRect FocusFrame() const;
    // Where a change of the text colour alone shows: the caption, and the
    // focus frame while the button has the focus.
    QRect ColourArea();
    // Shows the caption in its new colour through the screen patch, without
    // repainting; false where no patch can be had (the caller repaints).
    bool ShowColourOnPatch();
    // Takes the patch off the screen: what lies under it may have changed.
    void DropPatch();

    BStyle borderStyle_ = BsNormal;
    TColor bgColour_ = clBlack;
    TColor highlightColour_ = clWhite;
    bool transparent_ = true;
    bool hover_ = false;
    bool pressed_ = false;
    // Alt + the underlined letter of the caption; null while it has none.
    QShortcut *accelerator_ = nullptr;
    // The font the button was last painted or invalidated for.
    TFont shownFont_;
    // CaptionArea as last measured, for this caption and size (null: none).
    QRect captionArea_;
    std::string captionAreaText_;
    QSize captionAreaSize_;
    // The last looks drawn, newest first, with every state their picture
    // depends on: a button that goes back to a look it had (the Go button
    // flashing while idle) copies the picture instead of drawing it again.
    // Colours are kept as the palette gave them (system colours follow it).
    struct TLook {
        std::string Caption;
        TFont Font;
        TColor TextColour = clBlack;
        BStyle BorderStyle = BsNormal;
        TColor BGColour = clBlack;
        TColor HighlightColour = clWhite;
        TColor ShadowColour = clBlack;
        TColor LightColour = clWhite;
        bool Transparent = false;
        bool Hover = false;
        bool Pressed = false;
        bool Focus = false;
        bool Enabled = false;
        // The button's size and its canvas's size and format.
        QSize Size;
        QSize CanvasSize;
        QImage::Format Format = QImage::Format_Invalid;
        QImage Picture;
        bool SameState(const TLook &other) const;
    };
    TLook CurrentLook();
    std::vector<TLook> looks_;
    // A caption that only changes colour while nothing else about the button
    // or its background does (the Go button flashing while idle) is shown by
    // the display server from a picture per colour, taken at the first change
    // to that colour; any other repaint of the button drops the pictures.
    std::unique_ptr<TScreenPatch> patch_;
};

// A chevron button as the windows use it: opaque in the colour given, white
// outline under the mouse, named (the localiser and the tests find controls
// by name), with its caption, hint and bounds.
TMTranBtn *MakeChevronButton(QWidget *parent, const char *name, const char *caption, const char *hint, int left,
                             int top, int width, int height, TColor colour);
