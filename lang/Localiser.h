#pragma once
// The windows' side of the translator: Translate for Qt texts, the form
// localiser and the control resizer.
//
// Windows call Translate for every text they build at run time; it forwards
// to the process-wide translator (core/lang/language.h) and converts between
// QString and the translator's UTF-8 texts.
//
// Each window creates one TLocaliser after all of its controls. It walks the
// window's controls once and passes their captions and hints through
// Translate; a label, check box, push button or chevron button whose caption
// changed is widened to hold the new text (TControlResizer), the controls it
// would now overlap are moved to the right, and the containers up to the
// window are widened so that everything stays visible.
//
// How the window's Qt widgets are read:
//  - form: a top-level widget; caption = window title;
//  - panel: a plain QFrame or QWidget holding controls (objectName "pnl_..."
//    by convention); caption = its "caption" property, if it has one;
//  - tab sheet: a page of a QTabWidget (the page control); caption = its tab
//    text;
//  - label, check box, push button: QLabel, QCheckBox, QPushButton;
//  - chevron button: ChevronButton;
//  - menu: QMenuBar or QMenu; menu item: one of their QActions;
//  - decoration (never moved, never pushes): a QFrame drawn as a line, or a
//    widget with the property "decoration" set to true;
//  - group box (QGroupBox): neither translated nor visited;
//  - alignment (for widening): the widget's "align" property, one of "top",
//    "bottom", "left", "right", "client"; none when absent.
//  - hint: the tool tip.
// A label "lbl_x" and the control "x" beside it form one block that moves
// together.
//
// Accessible names follow the translated captions: buttons, check boxes and
// labels are named by Qt from their own text; the control a label is the
// buddy of (QLabel::setBuddy) is named with the label's translated caption;
// a control with neither is named by its translated hint.
#include "core/lang/language.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

QString Translate(const QString &text);
// For string literals, which would otherwise match both the QString and the
// std::string form.
QString Translate(const char *text);

enum class TControlAlign { None, Top, Bottom, Left, Right, Client };

// A label and its control (or a control alone) and the rectangle they cover,
// 2 pixels wider on the right.
struct TControlBlock {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    QWidget *Partner = nullptr;
};

class TControlResizer {
public:
    // Makes the control at least width pixels wide (never narrower) and
    // re-arranges its parent.
    void FitWidth(QWidget *control, int width);
    // Moves overlapping blocks of a form, panel or tab sheet apart; returns the
    // largest block right edge.
    int ArrangeChildren(QWidget *container);
    // Widens the container and its ancestors to hold their children.
    void GrowToFit(QWidget *container);
    // The control's block among its siblings; left-aligns a label and its
    // control at the more rightward of their two positions.
    TControlBlock GetBlock(QWidget *control, const std::vector<QWidget *> &siblings);

    // The widget kinds as the localiser reads them (see the header comment).
    static bool IsForm(const QWidget *w);
    static bool IsPanel(const QWidget *w);
    static bool IsTabSheet(const QWidget *w);
    static bool IsDecoration(const QWidget *w);
    static bool IsContainer(const QWidget *w);
    // The child controls of a form, panel or tab sheet in order; none for
    // anything else.
    static std::vector<QWidget *> ChildControls(const QWidget *w);
    static TControlAlign Align(const QWidget *w);
    // The client width: the width less the frame.
    static int ClientWidth(const QWidget *w);
    static void SetClientWidth(QWidget *w, int clientWidth);
};

class TLocaliser : public QObject {
public:
    // Localises the window that owns (is or contains) owner, at once.
    explicit TLocaliser(QObject *owner);
    ~TLocaliser() override;

    // Translates one object and, recursively, its contents.
    void Localise(QObject *component);

    TControlResizer &Resizer() { return resizer_; }

private:
    TControlResizer resizer_;
};
