// The controls as a screen reader and a keyboard user meet them, on the real
// windows: Qt's accessibility interfaces (what AT-SPI hands on) name every
// button of the main window with a Press action and every slider of the
// options dialog with its value; Tab reaches every slider of the dialog and
// the keys move it.
#include "controls/ChevronButton.h"
#include "controls/TrackBar.h"
#include "tests/gui/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class AccessTest : public TWindowTest {
protected:
    void OpenOptions()
    {
        options_ = std::make_unique<Tfrm_options>();
        options_->show();
        options_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(options_.get()));
    }
};

// What a screen reader is told of a widget.
struct TSpoken {
    QAccessible::Role Role{};
    QString Name;
    QStringList Actions;
};

TSpoken Spoken(QWidget *w)
{
    TSpoken s;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return s;
    s.Role = a->role();
    s.Name = a->text(QAccessible::Name);
    if (QAccessibleActionInterface *actions = a->actionInterface())
        s.Actions = actions->actionNames();
    return s;
}

TEST_F(AccessTest, MainWindowButtonsAreNamedAndPressable)
{
    WriteProfile();
    window_ = std::make_unique<Tfrm_lotora>();
    window_->show();
    window_->FormActivate();
    const QList<ChevronButton *> buttons = window_->findChildren<ChevronButton *>();
    ASSERT_EQ(buttons.size(), 7);
    std::set<QString> names;
    for (ChevronButton *b : buttons) {
        const TSpoken s = Spoken(b);
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(s.Role, QAccessible::Button);
        EXPECT_FALSE(s.Name.isEmpty());
        EXPECT_EQ(s.Name, QString(b->text()).remove(QLatin1Char('&')));
        EXPECT_TRUE(s.Actions.contains(QAccessibleActionInterface::pressAction()));
        names.insert(s.Name);
    }
    EXPECT_EQ(names.size(), buttons.size()) << "two buttons share a name";
    // The name follows the caption: Go becomes Stop while the machine runs.
    EXPECT_EQ(Spoken(window_->btn_go).Name, "Go");
    QAccessibleInterface *go = QAccessible::queryAccessibleInterface(window_->btn_go);
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->btn_go->text() == "&Stop"; }, 3000));
    EXPECT_EQ(Spoken(window_->btn_go).Name, "Stop");
    window_->btn_go->click();
}

TEST_F(AccessTest, OptionsSlidersAreNamedWithTheirValues)
{
    OpenOptions();
    Tfrm_options &d = *options_;
    const std::map<TrackBar *, QString> expected = {
        {d.track_upto, "highest number in play"},
        {d.track_select, "Select"},
        {d.track_tickets, "Tickets"},
        {d.track_ticket_columns, "Ticket columns"},
        {d.track_anim_interval, "Animation Interval"},
        {d.track_ball_size, "Ball Size"},
        {d.track_gap_after_selection, "gap after picking"},
        {d.track_pick_window, "Pick window"},
        {d.track_gravity, "Gravity"},
        {d.track_machine_columns, "machine tubes"},
        {d.track_image_speed, "speed of image change"},
    };
    const QList<TrackBar *> all = d.findChildren<TrackBar *>();
    ASSERT_EQ(size_t(all.size()), expected.size());
    for (TrackBar *bar : all) {
        SCOPED_TRACE(bar->objectName().toStdString());
        ASSERT_TRUE(expected.count(bar));
        const TSpoken s = Spoken(bar);
        EXPECT_EQ(s.Role, QAccessible::Slider);
        EXPECT_EQ(s.Name, expected.at(bar));
        // The value as AT-SPI's Value interface hands it on.
        QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), bar->value());
        EXPECT_EQ(value->minimumValue().toInt(), bar->minimum());
        EXPECT_EQ(value->maximumValue().toInt(), bar->maximum());
        // Moved, the value said is the new one.
        const int moved = bar->value() == bar->maximum() ? bar->maximum() - 1 : bar->maximum();
        bar->SetPosition(moved);
        EXPECT_EQ(bar->value(), moved);
        EXPECT_EQ(value->currentValue().toInt(), moved);
        // And a screen reader can set it.
        value->setCurrentValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
        EXPECT_EQ(bar->value(), bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
    }
    // Every other control of the dialog has a name too.
    for (QWidget *w : d.findChildren<QWidget *>()) {
        // (Qt's own parts, and the page control, whose tabs name the pages.)
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
            w == d.pages)
            continue;
        EXPECT_FALSE(Spoken(w).Name.isEmpty()) << w->objectName().toStdString();
    }
}

// Keyboard only: Tab reaches every slider of every page, and the arrows,
// Page Up/Down, Home and End move it without leaving the page.
TEST_F(AccessTest, EverySliderIsReachedAndMovedByKeys)
{
    OpenOptions();
    Tfrm_options &d = *options_;
    const QList<TrackBar *> all = d.findChildren<TrackBar *>();
    std::set<TrackBar *> reached;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    // The pages in the order the page tabs show them, from the one the
    // dialog opens on ("Sequences" is off unless sequences are used).
    for (int page = 0; page < d.pages->count(); ++page) {
        const int index = d.pages->currentIndex();
        for (int tab = 0; tab < 80; ++tab) {
            key(Qt::Key_Tab);
            auto *bar = qobject_cast<TrackBar *>(QApplication::focusWidget());
            if (!bar || reached.count(bar))
                continue;
            reached.insert(bar);
            SCOPED_TRACE(bar->objectName().toStdString());
            // The keys that move toward the minimum and the maximum: a
            // standing bar has its minimum at the top.
            const bool standing = bar->Vertical();
            const Qt::Key stepUp = standing ? Qt::Key_Down : Qt::Key_Right;
            const Qt::Key stepDown = standing ? Qt::Key_Up : Qt::Key_Left;
            const Qt::Key pageDown = standing ? Qt::Key_PageUp : Qt::Key_PageDown;
            const int pageStep = std::max(1, (bar->maximum() - bar->minimum()) / 10);
            key(Qt::Key_End);
            EXPECT_EQ(bar->value(), bar->maximum());
            key(pageDown);
            EXPECT_EQ(bar->value(), bar->maximum() - pageStep);
            key(stepDown);
            EXPECT_EQ(bar->value(), bar->maximum() - pageStep - 1);
            key(Qt::Key_Home);
            // The pick window never goes below the gap after picking.
            const int lowest = bar == d.track_pick_window ? d.track_gap_after_selection->value() : bar->minimum();
            EXPECT_EQ(bar->value(), lowest);
            key(stepUp);
            EXPECT_EQ(bar->value(), lowest + 1);
            EXPECT_EQ(d.pages->currentIndex(), index) << "an arrow switched the page";
            EXPECT_EQ(QApplication::focusWidget(), bar);
        }
        // Tab to the page tabs, Right to the next page (Left from the last
        // one open).
        for (int tab = 0; tab < 80 && QApplication::focusWidget() != static_cast<QWidget *>(d.pages->tabBar()); ++tab)
            key(Qt::Key_Tab);
        key(Qt::Key_Right);
        if (d.pages->currentIndex() == index)
            key(Qt::Key_Left);
        EXPECT_NE(d.pages->currentIndex(), index);
    }
    EXPECT_EQ(reached.size(), size_t(all.size()));
    for (TrackBar *bar : all)
        EXPECT_TRUE(reached.count(bar)) << bar->objectName().toStdString() << " is not reached by Tab";
}

} // namespace
