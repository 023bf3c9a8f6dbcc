// The chevron button: geometry, looks, mouse states and keyboard, drawn
// offscreen.
#include "controls/ChevronButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

const QColor Grey(128, 128, 128);
const QColor Silver(192, 192, 192);
// The button's frame colours: the palette's light and dark shades.
QColor Highlight() { return QApplication::palette().color(QPalette::Active, QPalette::Light); }
QColor Shadow() { return QApplication::palette().color(QPalette::Active, QPalette::Dark); }

QRgb Px(const QColor &c) { return c.rgb() | 0xFF000000u; }

// What the button paints (transparent where it paints nothing).
QImage Shot(ChevronButton &b)
{
    QImage img(b.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

void Enter(QWidget &w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&w, &e);
}

void Leave(QWidget &w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

void Press(QWidget &w, QPoint at) { QTest::mousePress(&w, Qt::LeftButton, {}, at); }
void Release(QWidget &w, QPoint at) { QTest::mouseRelease(&w, Qt::LeftButton, {}, at); }

struct TranBtn : ::testing::Test {
    QWidget parent;
    ChevronButton *btn = nullptr;
    void SetUp() override
    {
        parent.resize(200, 100);
        btn = new ChevronButton(&parent);
    }
};

} // namespace

TEST_F(TranBtn, StartsAsDocumented)
{
    EXPECT_EQ(btn->width(), 30);
    EXPECT_EQ(btn->height(), 30);
    EXPECT_EQ(btn->BorderStyle(), BsNormal);
    EXPECT_TRUE(btn->Transparent());
    EXPECT_EQ(btn->HighlightColour(), QColor(Qt::white));
    EXPECT_EQ(btn->BGColour(), QColor(Qt::black));
    EXPECT_FALSE(btn->Hover());
    EXPECT_FALSE(btn->Pressed());
    // Setting the colour it already has still makes it opaque.
    btn->SetBGColour(Qt::black);
    EXPECT_FALSE(btn->Transparent());
    btn->SetTransparent(true);
    EXPECT_TRUE(btn->Transparent());
}

TEST(TranBtnGeometry, ChevronCorners)
{
    const auto p = ChevronButton::ChevronPoints(89, 25);
    const QPoint want[6] = {{12, 1}, {77, 1}, {88, 12}, {77, 23}, {12, 23}, {1, 12}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[size_t(i)], want[i]) << i;
    const auto q = ChevronButton::ChevronPoints(30, 30); // d = 14, B = 29
    EXPECT_EQ(q[0], QPoint(15, 1));
    EXPECT_EQ(q[3], QPoint(15, 29));
}

TEST_F(TranBtn, ChevronOutlineFollowsStateAndFillsWithBackground)
{
    btn->setGeometry(10, 10, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(QColor(0xC4, 0xFF, 0xC7));
    btn->SetHighlightColour(Qt::green);
    // The 1-pixel pass draws last: its colour lies on the top edge.
    QImage img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(Highlight()));
    EXPECT_EQ(img.pixel(40, 12), Px(QColor(0xC4, 0xFF, 0xC7)));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0); // outside the band: nothing
    Enter(*btn);
    EXPECT_TRUE(btn->Hover());
    img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(Qt::green));
    btn->setEnabled(false);
    img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(Silver));
    EXPECT_EQ(img.pixel(40, 12), Px(Grey));
    btn->SetTransparent(true);
    img = Shot(*btn);
    EXPECT_EQ(qAlpha(img.pixel(40, 12)), 0);
}

TEST_F(TranBtn, FramesOfTheBoxStyles)
{
    btn->setGeometry(0, 0, 40, 20);
    btn->SetBGColour(Qt::white);
    struct Case {
        BStyle style;
        bool hover, pressed;
        QColor topLeft, bottomRight;
        bool framed;
    } cases[] = {
        {BsNormal, false, false, Highlight(), Shadow(), true},
        {BsNormal, true, false, Highlight(), Highlight(), true},
        {BsNormal, true, true, Shadow(), Highlight(), true},
        {BsIe, false, false, Qt::white, Qt::white, false},
        {BsIe, true, false, Highlight(), Shadow(), true},
        {BsIe, true, true, Shadow(), Highlight(), true},
    };
    for (const auto &c : cases) {
        btn->SetBorderStyle(c.style);
        Leave(*btn);
        if (c.hover)
            Enter(*btn);
        if (c.pressed)
            Press(*btn, QPoint(5, 5));
        QImage img = Shot(*btn);
        EXPECT_EQ(img.pixel(5, 0), Px(c.topLeft)) << int(c.style) << c.hover << c.pressed;
        EXPECT_EQ(img.pixel(5, 19), Px(c.bottomRight)) << int(c.style) << c.hover << c.pressed;
        // The hover frame of BsNormal is two pixels wide.
        if (c.style == BsNormal && c.hover && !c.pressed) {
            EXPECT_EQ(img.pixel(5, 1), Px(Highlight()));
        }
        EXPECT_EQ(img.pixel(20, 10), Px(Qt::white));
        if (c.pressed)
            Release(*btn, QPoint(5, 5));
    }
    // BSnone draws no fill at all.
    btn->SetBorderStyle(BSnone);
    QImage img = Shot(*btn);
    EXPECT_EQ(qAlpha(img.pixel(20, 10)), 0);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
}

TEST_F(TranBtn, AcceleratorIsUnderlinedAndDisabledTextIsGrey)
{
    btn->setGeometry(0, 0, 89, 25);
    btn->SetBorderStyle(BSnone);
    btn->setText("Options");
    QImage plain = Shot(*btn);
    btn->setText("&Options");
    QImage marked = Shot(*btn);
    std::set<int> rows;
    bool textSeen = false;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            textSeen = textSeen || qAlpha(plain.pixel(x, y)) != 0;
            if (plain.pixel(x, y) != marked.pixel(x, y))
                rows.insert(y);
        }
    EXPECT_TRUE(textSeen);
    // Only the underline differs: one or two rows, below the middle.
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 2u);
    EXPECT_GT(*rows.begin(), 12);
    btn->setEnabled(false);
    QImage grey = Shot(*btn);
    bool greyText = false;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            greyText = greyText || grey.pixel(x, y) == Px(Grey);
    EXPECT_TRUE(greyText);
}

// On an opaque disabled button the caption stays readable: silver on the
// grey fill (grey text there would not show); transparent, it is grey.
TEST_F(TranBtn, DisabledCaptionShowsOnTheGreyFill)
{
    btn->setGeometry(0, 0, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(QColor(0xC4, 0xFF, 0xC7));
    btn->setText("Options");
    btn->setEnabled(false);
    // Inside the outline, opaque pixels that are clearly lighter than the
    // grey fill (the text is smoothed, so its ink is counted, not one colour).
    auto count = [](const QImage &img, bool light) {
        int n = 0;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 16; x < img.width() - 16; ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) < 200)
                    continue;
                const int g = qGray(p);
                n += light ? g > 150 : (g >= 120 && g <= 136);
            }
        return n;
    };
    QImage opaque = Shot(*btn);
    EXPECT_GT(count(opaque, true), 20);  // the silver caption
    EXPECT_GT(count(opaque, false), 200); // the grey fill
    btn->SetTransparent(true);
    QImage clear = Shot(*btn);
    EXPECT_EQ(count(clear, true), 0);
    EXPECT_GT(count(clear, false), 5); // the grey caption
}

TEST_F(TranBtn, PressedLookAndClick)
{
    btn->setGeometry(0, 0, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(Qt::white);
    btn->setText("Go");
    int clicks = 0;
    QObject::connect(btn, &QAbstractButton::clicked, [&] { ++clicks; });
    QImage up = Shot(*btn);
    // A press without the mouse over it does not look pressed.
    Press(*btn, QPoint(10, 10));
    EXPECT_FALSE(btn->Pressed());
    Release(*btn, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    Enter(*btn);
    QImage hover = Shot(*btn);
    Press(*btn, QPoint(10, 10));
    EXPECT_TRUE(btn->Pressed());
    QImage down = Shot(*btn);
    // The caption moved one pixel down and right; the outline stayed.
    EXPECT_NE(down, hover);
    EXPECT_EQ(down.pixel(40, 1), hover.pixel(40, 1));
    EXPECT_EQ(down.copy(31, 8, 26, 12), hover.copy(30, 7, 26, 12));
    Release(*btn, QPoint(10, 10));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(btn->Pressed());
    EXPECT_TRUE(btn->Hover());
    EXPECT_EQ(Shot(*btn), hover);
    Leave(*btn);
    EXPECT_EQ(Shot(*btn), up);
}

TEST_F(TranBtn, DisabledButtonIgnoresTheMouse)
{
    btn->setGeometry(0, 0, 89, 25);
    btn->setEnabled(false);
    Enter(*btn);
    EXPECT_FALSE(btn->Hover());
    Press(*btn, QPoint(10, 10));
    EXPECT_FALSE(btn->Pressed());
    Release(*btn, QPoint(10, 10));
    // Disabled with the mouse over it: the hover state stays as it was.
    btn->setEnabled(true);
    Enter(*btn);
    btn->setEnabled(false);
    Leave(*btn);
    EXPECT_TRUE(btn->Hover());
}

TEST_F(TranBtn, LongCaptionsAndLowButtonsStillDraw)
{
    btn->SetBorderStyle(BSnone);
    btn->setGeometry(0, 0, 60, 6);
    btn->setText(QString(300, QLatin1Char('x')));
    QImage img = Shot(*btn);
    bool any = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            any = any || qAlpha(img.pixel(x, y)) != 0;
    EXPECT_TRUE(any);
    EXPECT_GT(btn->NeededWidth(QString(300, QLatin1Char('x'))), 300);
}

// A button going back to a look it had shows the picture it drew for it
// then: after every change, in a run that returns to earlier looks, the
// button shows exactly what a new button in the same state draws.
TEST_F(TranBtn, LooksShownAgainMatchAFreshDrawing)
{
    auto setColour = [](QColor c) {
        return [c](ChevronButton &b) { b.SetTextColour(c); };
    };
    using Step = std::function<void(ChevronButton &)>;
    const std::pair<const char *, Step> steps[] = {
        {"red caption", setColour(Qt::red)},
        {"black caption", setColour(Qt::black)},
        {"red again", setColour(Qt::red)},
        {"black again", setColour(Qt::black)},
        {"other caption", [](ChevronButton &b) { b.setText("&Stop"); }},
        {"other background", [](ChevronButton &b) { b.SetBGColour(QColor(0xFF, 0xCA, 0xCA)); }},
        {"caption back", [](ChevronButton &b) { b.setText("&Go"); }},
        {"background back", [](ChevronButton &b) { b.SetBGColour(QColor(0xC4, 0xFF, 0xC7)); }},
        {"disabled", [](ChevronButton &b) { b.setEnabled(false); }},
        {"enabled", [](ChevronButton &b) { b.setEnabled(true); }},
        {"under the mouse", [](ChevronButton &b) { Enter(b); }},
        {"mouse gone", [](ChevronButton &b) { Leave(b); }},
        {"wider", [](ChevronButton &b) { b.setGeometry(0, 0, 120, 25); }},
        {"narrow again", [](ChevronButton &b) { b.setGeometry(0, 0, 89, 25); }},
        {"bold", [](ChevronButton &b) {
             QFont f = b.font();
             f.setBold(true);
             b.setFont(f);
         }},
        {"transparent", [](ChevronButton &b) { b.SetTransparent(true); }},
        {"red while transparent", setColour(Qt::red)},
    };
    auto start = [](ChevronButton &b) {
        b.setGeometry(0, 0, 89, 25);
        b.SetBorderStyle(BsChevron);
        b.SetBGColour(QColor(0xC4, 0xFF, 0xC7));
        b.setText("&Go");
    };
    start(*btn);
    Shot(*btn);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].second(*btn);
        const QImage shown = Shot(*btn);
        QWidget otherParent;
        otherParent.resize(200, 100);
        ChevronButton fresh(&otherParent);
        start(fresh);
        for (size_t j = 0; j <= i; ++j)
            steps[j].second(fresh);
        EXPECT_EQ(shown, Shot(fresh)) << steps[i].first;
    }
    // The outline's colours follow a new palette at once.
    btn->SetTransparent(false);
    Leave(*btn);
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Active, QPalette::Light, QColor(10, 200, 30));
    QApplication::setPalette(changed);
    EXPECT_EQ(Shot(*btn).pixel(40, 1), qRgb(10, 200, 30));
    QApplication::setPalette(before);
    EXPECT_EQ(Shot(*btn).pixel(40, 1), Px(Highlight()));
}

// Tab reaches the button; Space, Return and Alt with the underlined letter
// click it; its accessible name is its caption, with Qt's Press action.
TEST_F(TranBtn, KeyboardAndAccessibility)
{
    btn->setGeometry(0, 0, 89, 25);
    btn->setText("&Options");
    auto *other = new ChevronButton(&parent);
    other->setGeometry(100, 0, 89, 25);
    other->setText("Quit");
    int clicks = 0;
    QObject::connect(btn, &QAbstractButton::clicked, [&] { ++clicks; });
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(btn->hasFocus());
    QTest::keyClick(btn, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(btn, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(btn, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 3);
    QTest::keyClick(&parent, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks, 4);
    btn->setEnabled(false);
    QTest::keyClick(&parent, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks, 4);
    btn->setEnabled(true);

    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(btn);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Options");
    QAccessibleActionInterface *actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Qt's Press shows the button down for a moment, then clicks.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 5; }, 2000));
}

// A change of the caption's colour alone (the Go button flashing) repaints
// the caption and the focus frame, not the whole button.
TEST_F(TranBtn, ColourChangeRepaintsOnlyTheCaption)
{
    btn->setGeometry(10, 10, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(QColor(0xC4, 0xFF, 0xC7));
    btn->setText("&Go");
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    struct TPaints : QObject {
        QRegion Painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                Painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } paints;
    // Without the focus: its frame would widen the area.
    btn->clearFocus();
    QApplication::processEvents();
    btn->installEventFilter(&paints);
    btn->SetTextColour(Qt::red);
    QApplication::processEvents();
    const QRect painted = paints.Painted.boundingRect();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_LT(painted.width(), btn->width() / 2);
    EXPECT_TRUE(painted.contains(QRect(btn->width() / 2 - 3, 8, 6, 8)));
}
