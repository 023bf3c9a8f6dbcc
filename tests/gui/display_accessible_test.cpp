// The tickets and the rack as a screen reader finds them: named, with a
// role, their numbers as the value; the rack reached with Tab and clicked
// with the keyboard or its press action.
#include "display/Ballrack.h"
#include "display/Ticket.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface *Accessible(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a;
}

} // namespace

TEST(AccessibleViews, TicketNamesItselfAndReadsItsMarkedNumbers)
{
    QWidget parent;
    auto *ticket = new TLotteryTicket(&parent);
    ticket->SetMaxNumbers(49);
    ticket->SetHint("balls that have been dropped");
    QAccessibleInterface *a = Accessible(ticket);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_EQ(a->text(QAccessible::Name), "balls that have been dropped");
    EXPECT_EQ(a->text(QAccessible::Value), "");

    for (int n : {29, 3, 17})
        ticket->SetHighlighted(n, true);
    ticket->SetBonus(8, true);
    EXPECT_EQ(a->text(QAccessible::Value), "3, 17, 29 + 8");
    EXPECT_EQ(a->text(QAccessible::Description), a->text(QAccessible::Value));
    ticket->SetHighlighted(17, false);
    EXPECT_EQ(a->text(QAccessible::Value), "3, 29 + 8");

    // A name set for it wins over the hint.
    ticket->setAccessibleName("Picked numbers");
    EXPECT_EQ(a->text(QAccessible::Name), "Picked numbers");

    // The marks shown are read, wherever they are held.
    TTicketMarks held;
    ticket->ShowMarks(&held);
    held.SetHighlighted(40, true);
    EXPECT_EQ(a->text(QAccessible::Value), "3, 29, 40 + 8");
    ticket->ShowMarks(nullptr);
}

TEST(AccessibleViews, RackIsAButtonReachedWithTabThatReadsItsNumbers)
{
    QWidget window;
    window.resize(400, 120);
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto *rack = new TBallRack(&window);
    rack->SetBounds(0, 40, 273, 50);
    rack->SetHint("picked numbers");
    int clicks = 0;
    rack->OnClick = [&] { ++clicks; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *a = Accessible(rack);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "picked numbers");
    EXPECT_EQ(a->text(QAccessible::Value), "");
    rack->SetNSlots(5);
    rack->SetGroupSizes({3, 2});
    for (int n : {30, 7, 19, 44})
        rack->PutBall(n);
    EXPECT_EQ(a->text(QAccessible::Value), "30, 7, 19 + 44");
    rack->SortNow();
    EXPECT_EQ(a->text(QAccessible::Value), "7, 19, 30 + 44");

    // Tab from the widget before it reaches the rack; Space and Enter click.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rack);
    QTest::keyClick(rack, Qt::Key_Space);
    QTest::keyClick(rack, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(rack, Qt::Key_A);
    EXPECT_EQ(clicks, 2) << "other keys do not click";

    QAccessibleActionInterface *action = a->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 3);
}
