// The track bar: geometry, range, mouse handling and drawing, offscreen.
#include "controls/TernexTrackBar.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TrackBar : ::testing::Test {
    QWidget parent;
    TTernexTrackBar *bar = nullptr;
    int changes = 0;
    void SetUp() override
    {
        parent.resize(300, 500);
        bar = new TTernexTrackBar(&parent);
        bar->OnChange = [this] { ++changes; };
    }
};

std::uint32_t Px(TColor c) { return ColorToRgb32(c) | 0xFF000000u; }

} // namespace

TEST_F(TrackBar, StartsAsDocumented)
{
    EXPECT_EQ(bar->Width(), 100);
    EXPECT_EQ(bar->Height(), 28);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 10);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(bar->ShowValue());
    EXPECT_TRUE(bar->SmoothCorners());
    EXPECT_EQ(bar->ThumbGap(), 4);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msNormal);
    EXPECT_EQ(bar->ColorScheme().Scheme(), 1);
    EXPECT_EQ(bar->ColorScheme().Colour(TColorScheme::TrackStart), RGBColor(255, 185, 40));
}

TEST_F(TrackBar, GeometryFollowsProportions)
{
    bar->SetBounds(0, 0, 145, 25);
    bar->SetMax(10);
    bar->SetMin(1);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), TRect(0, 9, 145, 16));
    EXPECT_EQ(bar->ThumbWidth(), 8);
    EXPECT_EQ(bar->ThumbHeight(), 17);
    bar->SetPosition(1);
    EXPECT_EQ(bar->ThumbRect(), TRect(0, 4, 8, 21));
    bar->SetPosition(10);
    EXPECT_EQ(bar->ThumbRect(), TRect(137, 4, 145, 21));

    bar->SetBounds(0, 0, 41, 433);
    EXPECT_TRUE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), TRect(14, 0, 27, 433));
    EXPECT_EQ(bar->ThumbWidth(), 33);
    EXPECT_EQ(bar->ThumbHeight(), 16);
    EXPECT_EQ(bar->ThumbRect().Left, 4);
    EXPECT_EQ(bar->ThumbRect().Right, 37);
    EXPECT_EQ(bar->ThumbRect().Bottom, 433); // Max at the bottom

    bar->SetBounds(0, 0, 28, 28);
    EXPECT_TRUE(bar->Vertical());
    // Qt's own resizing of a shown bar counts as a bounds change too.
    parent.show();
    bar->resize(200, 30);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), TRect(0, 11, 200, 19));
}

TEST_F(TrackBar, RangeAndPositionSetters)
{
    bar->SetPosition(5);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(5);
    EXPECT_EQ(changes, 1);
    bar->SetMin(20); // above Max: ignored
    EXPECT_EQ(bar->Min(), 0);
    bar->SetMax(-1); // below Min: ignored
    EXPECT_EQ(bar->Max(), 10);
    bar->SetPosition(50);
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(changes, 2);
    bar->SetMax(8);
    EXPECT_EQ(bar->Position(), 8);
    bar->SetMin(9); // above the new Max
    EXPECT_EQ(bar->Min(), 0);
    bar->SetMin(3);
    bar->SetPosition(-4);
    EXPECT_EQ(bar->Position(), 3);
    // Min = Max: the thumb keeps its last rectangle.
    const TRect before = bar->ThumbRect();
    bar->SetMax(3);
    bar->SetBounds(0, 0, 120, 28);
    EXPECT_EQ(bar->ThumbRect(), before);
}

TEST_F(TrackBar, ClickAndDrag)
{
    bar->SetBounds(0, 0, 145, 25);
    bar->SetMin(1);
    bar->SetMax(10);
    changes = 0;
    bar->SimulateMouseDown(mbLeft, ssLeft, 72, 12);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msDragging);
    EXPECT_EQ(bar->Position(), 5); // 72 / 145 * 9 + 1 = 5.47
    EXPECT_EQ(changes, 1);
    // Beyond the right end: OnChange on every move although the position
    // stays at Max.
    bar->SimulateMouseMove(ssLeft, 300, 12);
    EXPECT_EQ(bar->Position(), 10);
    bar->SimulateMouseMove(ssLeft, 310, 12);
    bar->SimulateMouseMove(ssLeft, 320, 12);
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(changes, 4);
    bar->SimulateMouseUp(mbLeft, 0, 320, 12);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msReleased);
    // Moving without a button: hot strictly inside the thumb only.
    const TRect t = bar->ThumbRect();
    bar->SimulateMouseMove(0, t.Left + 2, t.Top + 2);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msHot);
    bar->SimulateMouseMove(0, t.Left, t.Top + 2);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msNormal);

    // A vertical bar maps the height.
    bar->SetBounds(0, 0, 41, 433);
    bar->SetMin(6);
    bar->SetMax(100);
    bar->SimulateMouseDown(mbLeft, ssLeft, 20, 0);
    EXPECT_EQ(bar->Position(), 6);
    bar->SimulateMouseMove(ssLeft, 20, 433);
    EXPECT_EQ(bar->Position(), 100);
    bar->SimulateMouseUp(mbLeft, 0, 20, 433);
}

TEST_F(TrackBar, DisabledBarIsGreyAndIgnoresTheMouse)
{
    bar->SetBounds(0, 0, 145, 25);
    bar->SetShowValue(false);
    bar->SetPosition(5);
    changes = 0;
    bar->grab();
    QImage on = bar->CanvasImage().copy();
    // The track's first gradient line and its thumb outline in scheme colours.
    const TRect track = bar->TrackRect();
    const TRect thumb = bar->ThumbRect();
    EXPECT_EQ(on.pixel(20, track.Top + 1), Px(RGBColor(255, 192, 61))); // line 1 of 7 from 255,185,40 to 255,233,187
    EXPECT_EQ(on.pixel(thumb.Left + 3, thumb.Top), Px(RGBColor(136, 91, 0)));
    EXPECT_EQ(on.pixel(20, 1), Px(clBtnFace));

    bar->SetEnabled(false);
    bar->SimulateMouseDown(mbLeft, ssLeft, 10, 10);
    bar->SimulateMouseMove(ssLeft, 100, 10);
    bar->SimulateMouseUp(mbLeft, 0, 100, 10);
    EXPECT_EQ(bar->Position(), 5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar->MouseState(), TTernexTrackBar::msNormal);
    bar->grab();
    QImage off = bar->CanvasImage();
    EXPECT_EQ(off.pixel(thumb.Left + 3, thumb.Top), Px(RGBColor(181, 181, 181)));
    EXPECT_EQ(off.pixel(track.Left + 20, track.Top + 3), off.pixel(track.Left + 60, track.Top + 3));
    const QColor mid = QColor::fromRgb(off.pixel(20, track.Top + 3));
    EXPECT_EQ(mid.red(), mid.green());
    EXPECT_EQ(mid.green(), mid.blue());
}

TEST_F(TrackBar, ValueIsPrintedInTheMiddle)
{
    bar->SetBounds(0, 0, 145, 25);
    bar->SetPosition(7);
    bar->grab();
    QImage with = bar->CanvasImage().copy();
    bar->SetShowValue(false);
    bar->grab();
    QImage without = bar->CanvasImage().copy();
    int minX = 1000, maxX = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 72, 4);
}

TEST(ColourSchemes, SchemeOneExactAndOthersInTheirHues)
{
    TColorScheme s;
    EXPECT_EQ(s.Colour(TColorScheme::Face), clBtnFace);
    EXPECT_EQ(s.Colour(TColorScheme::DarkShade), RGBColor(157, 106, 0));
    EXPECT_EQ(s.Colour(TColorScheme::HotThumbEnd), RGBColor(183, 123, 0));
    EXPECT_EQ(s.Colour(TColorScheme::DraggedThumbStart), RGBColor(193, 131, 0));
    EXPECT_EQ(s.Colour(TColorScheme::DisabledThumbStart), RGBColor(234, 234, 234));
    // green, grey, blue, red, yellow: the dominant channel of the track start.
    struct Hue {
        int scheme;
        bool r, g, b;
    } hues[] = {{2, false, true, false}, {3, true, true, true}, {4, false, false, true},
                {5, true, false, false}, {6, true, true, false}};
    for (const auto &h : hues) {
        s.Init(h.scheme);
        const TColor c = s.Colour(TColorScheme::TrackOutline);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        const int top = std::max({r, g, b});
        EXPECT_EQ(r == top || (h.r && r >= top - 20), h.r) << h.scheme;
        EXPECT_EQ(g == top || (h.g && g >= top - 20), h.g) << h.scheme;
        EXPECT_EQ(b == top || (h.b && b >= top - 20), h.b) << h.scheme;
        EXPECT_EQ(s.Colour(TColorScheme::DisabledTrackOutline), RGBColor(190, 190, 190));
    }
    // Another number keeps the colours.
    const TColor before = s.Colour(TColorScheme::TrackStart);
    s.Init(9);
    EXPECT_EQ(s.Scheme(), 9);
    EXPECT_EQ(s.Colour(TColorScheme::TrackStart), before);
}
