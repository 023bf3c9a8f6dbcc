// The chevron button: geometry, looks and mouse states, drawn offscreen.
#include "controls/ChevronButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPalette>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

constexpr TColor Grey = RGBColor(128, 128, 128);
constexpr TColor Silver = RGBColor(192, 192, 192);

std::uint32_t Px(TColor c) { return ColorToRgb32(c) | 0xFF000000u; }

// What the button shows now (its own surface, transparent where it paints
// nothing).
QImage Shot(TMTranBtn &b)
{
    b.grab();
    return b.CanvasImage().convertToFormat(QImage::Format_ARGB32);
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

struct TranBtn : ::testing::Test {
    QWidget parent;
    TMTranBtn *btn = nullptr;
    void SetUp() override
    {
        parent.resize(200, 100);
        btn = new TMTranBtn(&parent);
    }
};

} // namespace

TEST_F(TranBtn, StartsAsDocumented)
{
    EXPECT_EQ(btn->Width(), 30);
    EXPECT_EQ(btn->Height(), 30);
    EXPECT_EQ(btn->BorderStyle(), BsNormal);
    EXPECT_TRUE(btn->isTransparent());
    EXPECT_EQ(btn->HighlightColour(), clWhite);
    EXPECT_EQ(btn->BGColour(), clBlack);
    EXPECT_FALSE(btn->Hover());
    EXPECT_FALSE(btn->Pressed());
    // Setting the colour it already has still makes it opaque.
    btn->SetBGColour(clBlack);
    EXPECT_FALSE(btn->isTransparent());
    btn->SetisTransparent(true);
    EXPECT_TRUE(btn->isTransparent());
}

TEST(TranBtnGeometry, ChevronCorners)
{
    const auto p = TMTranBtn::ChevronPoints(89, 25);
    const TPoint want[6] = {{12, 1}, {77, 1}, {88, 12}, {77, 23}, {12, 23}, {1, 12}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[size_t(i)], want[i]) << i;
    const auto q = TMTranBtn::ChevronPoints(30, 30); // d = 14, B = 29
    EXPECT_EQ(q[0], TPoint(15, 1));
    EXPECT_EQ(q[3], TPoint(15, 29));
}

TEST_F(TranBtn, ChevronOutlineFollowsStateAndFillsWithBackground)
{
    btn->SetBounds(10, 10, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(RGBColor(0xC4, 0xFF, 0xC7));
    btn->SetHighlightColour(clLime);
    // The 1-pixel pass draws last: its colour lies on the top edge.
    QImage img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(clBtnHighlight));
    EXPECT_EQ(img.pixel(40, 12), Px(RGBColor(0xC4, 0xFF, 0xC7)));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0); // outside the band: nothing
    Enter(*btn);
    EXPECT_TRUE(btn->Hover());
    img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(clLime));
    btn->SetEnabled(false);
    img = Shot(*btn);
    EXPECT_EQ(img.pixel(40, 1), Px(Silver));
    EXPECT_EQ(img.pixel(40, 12), Px(Grey));
    btn->SetisTransparent(true);
    img = Shot(*btn);
    EXPECT_EQ(qAlpha(img.pixel(40, 12)), 0);
}

TEST_F(TranBtn, FramesOfTheBoxStyles)
{
    btn->SetBounds(0, 0, 40, 20);
    btn->SetBGColour(clWhite);
    struct Case {
        BStyle style;
        bool hover, pressed;
        TColor topLeft, bottomRight;
        bool framed;
    } cases[] = {
        {BsNormal, false, false, clBtnHighlight, clBtnShadow, true},
        {BsNormal, true, false, clBtnHighlight, clBtnHighlight, true},
        {BsNormal, true, true, clBtnShadow, clBtnHighlight, true},
        {BsIe, false, false, clWhite, clWhite, false},
        {BsIe, true, false, clBtnHighlight, clBtnShadow, true},
        {BsIe, true, true, clBtnShadow, clBtnHighlight, true},
    };
    for (const auto &c : cases) {
        btn->SetBorderStyle(c.style);
        Leave(*btn);
        if (c.hover)
            Enter(*btn);
        if (c.pressed)
            btn->SimulateMouseDown(mbLeft, ssLeft, 5, 5);
        QImage img = Shot(*btn);
        EXPECT_EQ(img.pixel(5, 0), Px(c.topLeft)) << int(c.style) << c.hover << c.pressed;
        EXPECT_EQ(img.pixel(5, 19), Px(c.bottomRight)) << int(c.style) << c.hover << c.pressed;
        // The hover frame of BsNormal is two pixels wide.
        if (c.style == BsNormal && c.hover && !c.pressed) {
            EXPECT_EQ(img.pixel(5, 1), Px(clBtnHighlight));
        }
        EXPECT_EQ(img.pixel(20, 10), Px(clWhite));
        if (c.pressed)
            btn->SimulateMouseUp(mbLeft, ssLeft, 5, 5);
    }
    // BSnone draws no fill at all.
    btn->SetBorderStyle(BSnone);
    QImage img = Shot(*btn);
    EXPECT_EQ(qAlpha(img.pixel(20, 10)), 0);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
}

TEST_F(TranBtn, AcceleratorIsUnderlinedAndDisabledTextIsGrey)
{
    btn->SetBounds(0, 0, 89, 25);
    btn->SetBorderStyle(BSnone);
    btn->SetCaption("Options");
    QImage plain = Shot(*btn);
    btn->SetCaption("&Options");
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
    btn->SetEnabled(false);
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
    btn->SetBounds(0, 0, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(RGBColor(0xC4, 0xFF, 0xC7));
    btn->SetCaption("Options");
    btn->SetEnabled(false);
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
    btn->SetisTransparent(true);
    QImage clear = Shot(*btn);
    EXPECT_EQ(count(clear, true), 0);
    EXPECT_GT(count(clear, false), 5); // the grey caption
}

TEST_F(TranBtn, PressedLookAndClick)
{
    btn->SetBounds(0, 0, 89, 25);
    btn->SetBorderStyle(BsChevron);
    btn->SetBGColour(clWhite);
    btn->SetCaption("Go");
    int clicks = 0;
    btn->OnClick = [&] { ++clicks; };
    QImage up = Shot(*btn);
    // A press without the mouse over it does not look pressed.
    btn->SimulateMouseDown(mbLeft, ssLeft, 10, 10);
    EXPECT_FALSE(btn->Pressed());
    btn->SimulateMouseUp(mbLeft, 0, 10, 10);
    EXPECT_EQ(clicks, 1);
    Enter(*btn);
    QImage hover = Shot(*btn);
    btn->SimulateMouseDown(mbLeft, ssLeft, 10, 10);
    EXPECT_TRUE(btn->Pressed());
    QImage down = Shot(*btn);
    // The caption moved one pixel down and right; the outline stayed.
    EXPECT_NE(down, hover);
    EXPECT_EQ(down.pixel(40, 1), hover.pixel(40, 1));
    EXPECT_EQ(down.copy(31, 8, 26, 12), hover.copy(30, 7, 26, 12));
    btn->SimulateMouseUp(mbLeft, 0, 10, 10);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(btn->Pressed());
    EXPECT_TRUE(btn->Hover());
    EXPECT_EQ(Shot(*btn), hover);
    Leave(*btn);
    EXPECT_EQ(Shot(*btn), up);
}

TEST_F(TranBtn, DisabledButtonIgnoresTheMouse)
{
    btn->SetBounds(0, 0, 89, 25);
    btn->SetEnabled(false);
    Enter(*btn);
    EXPECT_FALSE(btn->Hover());
    btn->SimulateMouseDown(mbLeft, ssLeft, 10, 10);
    EXPECT_FALSE(btn->Pressed());
    btn->SimulateMouseUp(mbLeft, 0, 10, 10);
    // Disabled with the mouse over it: the hover state stays as it was.
    btn->SetEnabled(true);
    Enter(*btn);
    btn->SetEnabled(false);
    Leave(*btn);
    EXPECT_TRUE(btn->Hover());
}

TEST_F(TranBtn, LongCaptionsAndLowButtonsStillDraw)
{
    btn->SetBorderStyle(BSnone);
    btn->SetBounds(0, 0, 60, 6);
    btn->SetCaption(std::string(300, 'x'));
    QImage img = Shot(*btn);
    bool any = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            any = any || qAlpha(img.pixel(x, y)) != 0;
    EXPECT_TRUE(any);
    EXPECT_GT(btn->NeededWidth(std::string(300, 'x')), 300);
}

// A button going back to a look it had shows the picture it drew for it
// then: after every change, in a run that returns to earlier looks, the
// button shows exactly what a new button in the same state draws.
TEST_F(TranBtn, LooksShownAgainMatchAFreshDrawing)
{
    auto setColour = [](TColor c) {
        return [c](TMTranBtn &b) {
            TFont f = b.Font();
            f.SetColor(c);
            b.SetFont(f);
        };
    };
    using Step = std::function<void(TMTranBtn &)>;
    const std::pair<const char *, Step> steps[] = {
        {"red caption", setColour(clRed)},
        {"black caption", setColour(clBlack)},
        {"red again", setColour(clRed)},
        {"black again", setColour(clBlack)},
        {"other caption", [](TMTranBtn &b) { b.SetCaption("&Stop"); }},
        {"other background", [](TMTranBtn &b) { b.SetBGColour(RGBColor(0xFF, 0xCA, 0xCA)); }},
        {"caption back", [](TMTranBtn &b) { b.SetCaption("&Go"); }},
        {"background back", [](TMTranBtn &b) { b.SetBGColour(RGBColor(0xC4, 0xFF, 0xC7)); }},
        {"disabled", [](TMTranBtn &b) { b.SetEnabled(false); }},
        {"enabled", [](TMTranBtn &b) { b.SetEnabled(true); }},
        {"under the mouse", [](TMTranBtn &b) { Enter(b); }},
        {"mouse gone", [](TMTranBtn &b) { Leave(b); }},
        {"wider", [](TMTranBtn &b) { b.SetBounds(0, 0, 120, 25); }},
        {"narrow again", [](TMTranBtn &b) { b.SetBounds(0, 0, 89, 25); }},
        {"bold", [](TMTranBtn &b) {
             TFont f = b.Font();
             f.SetStyle(fsBold);
             b.SetFont(f);
         }},
        {"transparent", [](TMTranBtn &b) { b.SetisTransparent(true); }},
        {"red while transparent", setColour(clRed)},
    };
    auto start = [](TMTranBtn &b) {
        b.SetBounds(0, 0, 89, 25);
        b.SetBorderStyle(BsChevron);
        b.SetBGColour(RGBColor(0xC4, 0xFF, 0xC7));
        b.SetCaption("&Go");
    };
    start(*btn);
    Shot(*btn);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].second(*btn);
        const QImage shown = Shot(*btn);
        QWidget otherParent;
        otherParent.resize(200, 100);
        TMTranBtn fresh(&otherParent);
        start(fresh);
        for (size_t j = 0; j <= i; ++j)
            steps[j].second(fresh);
        EXPECT_EQ(shown, Shot(fresh)) << steps[i].first;
    }
    // The outline's colours follow a new palette at once.
    btn->SetisTransparent(false);
    Leave(*btn);
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Active, QPalette::Light, QColor(10, 200, 30));
    QApplication::setPalette(changed);
    EXPECT_EQ(Shot(*btn).pixel(40, 1), qRgb(10, 200, 30));
    QApplication::setPalette(before);
    EXPECT_EQ(Shot(*btn).pixel(40, 1), Px(clBtnHighlight));
}
