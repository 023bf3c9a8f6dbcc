// Parts of the main window a player reaches for: Ctrl+C copies the last
// pick, the full-screen button says how to leave full screen, and a pick
// with a bonus pool marks its bonus numbers apart on the receiving ticket,
// with a legend, and says which they are to a screen reader.
#include "tests/gui/window_fixture.h"

#include "controls/ChevronButton.h"
#include "core/storage/GamePresets.h"
#include "core/storage/PickGroups.h"
#include "display/Ticket.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class WindowPartsTest : public TWindowTest {
protected:
    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        picked_ = std::make_unique<TfrmPicked>();
        window_->SetWindows(nullptr, nullptr, picked_.get());
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        window_->FormActivate();
    }
    // A quick pick, run to its end.
    void QuickPick()
    {
        const int rows = window_->PickedRows;
        window_->btn_quickClick();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window_->PickedRows > rows && window_->Session->State() == TPickState::Idle; }, 20000));
    }
    std::string RackText() const
    {
        const TRackContents &rack = window_->Session->Rack();
        return PickText(rack.Numbers(), rack.GroupSizes());
    }
};

TEST_F(WindowPartsTest, CtrlCCopiesTheLastPick)
{
    WriteProfile();
    Open();
    // Nothing picked yet: nothing copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(window_->StatusText(), "No numbers picked yet!!!!");

    for (int pick = 0; pick < 2; ++pick) {
        QuickPick();
        const std::string text = RackText();
        ASSERT_EQ(std::count(text.begin(), text.end(), ',') + 1, 6) << text;
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
        // The same text a click on the rack copies.
        QGuiApplication::clipboard()->clear();
        window_->RackClick();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
    }
}

TEST_F(WindowPartsTest, FullScreenButtonSaysHowToLeave)
{
    WriteProfile();
    Open();
    EXPECT_EQ(window_->btn_fullscreen->text(), QStringLiteral("Full screen"));
    window_->btn_fullscreen->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isFullScreen(); }, 5000));
    EXPECT_EQ(window_->btn_fullscreen->text(), QStringLiteral("E&xit full screen"));
    // Its Alt key leaves full screen, and the caption is back.
    QTest::keyClick(window_.get(), Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isFullScreen(); }, 5000));
    EXPECT_EQ(window_->btn_fullscreen->text(), QStringLiteral("Full screen"));
}

TEST_F(WindowPartsTest, BonusPicksAreMarkedApartOnTheReceivingTicket)
{
    struct Case {
        const char *what;
        bool preset; // 5 of 50 + 2 of 12, else the plain 6 of 49
        std::vector<int> sizes;
    };
    const Case cases[] = {{"plain", false, {6}}, {"5 + 2", true, {5, 2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile([&](TLotteryPrefs &p) {
            if (c.preset)
                ApplyGamePreset(p, GamePresets()[3]);
        });
        Open();
        QuickPick();
        const TRackContents &rack = window_->Session->Rack();
        ASSERT_EQ(rack.GroupSizes(), c.sizes);
        const std::vector<int> numbers = rack.Numbers();
        const std::vector<int> main(numbers.begin(), numbers.begin() + c.sizes[0]);
        const std::vector<int> bonus(numbers.begin() + c.sizes[0], numbers.end());
        TLotteryTicket &ticket = *window_->ticket_receiving;
        for (int n = 1; n <= 50; ++n) {
            EXPECT_EQ(ticket.IsHighlighted(n), std::count(main.begin(), main.end(), n) == 1) << n;
            EXPECT_EQ(ticket.IsBonus(n), std::count(bonus.begin(), bonus.end(), n) == 1) << n;
        }
        // The accessible value names the bonus numbers after a "+".
        std::vector<int> sortedMain = main, sortedBonus = bonus;
        std::sort(sortedMain.begin(), sortedMain.end());
        std::sort(sortedBonus.begin(), sortedBonus.end());
        std::vector<int> expected = sortedMain;
        expected.insert(expected.end(), sortedBonus.begin(), sortedBonus.end());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&ticket);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), PickText(expected, c.sizes));
        // The legend shows only with a bonus pool, under the ticket.
        EXPECT_EQ(window_->bonus_legend->isVisible(), c.preset);
        if (c.preset) {
            EXPECT_TRUE(window_->bonus_legend->text().contains(QStringLiteral("bonus numbers")));
            EXPECT_FALSE(window_->bonus_legend->accessibleName().isEmpty());
            EXPECT_GE(window_->bonus_legend->geometry().top(), ticket.geometry().bottom());
            EXPECT_LE(window_->bonus_legend->geometry().bottom(), window_->pnl_status->geometry().top());
        }
        picked_.reset();
        window_.reset();
    }
}

} // namespace
