/*
 * Checks the TMisclib desktop helpers on plain Qt widgets. Information messages are caught by
 * TDialogCapture instead of being shown, and queued event-loop work runs only when
 * ProcessPendingMessages is called. One widget tree, built inside the test, drives the owner-form
 * lookup, the decoration and container checks and the child listing. Combo selection matches whole
 * items while ignoring case.
 */
#include "desktop/Desktop.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Misclib, ShowInfoIsAnInformationBox)
{
    TDialogCapture capture;
    TMisclib::ShowInfo("profile saved");
    ASSERT_EQ(capture.Requests.size(), 1u);
    EXPECT_EQ(capture.Requests[0].Kind, TDialogKind::Information);
    EXPECT_EQ(capture.Requests[0].Text, "profile saved");
}

TEST(Misclib, ProcessPendingMessagesRunsQueuedWork)
{
    bool ran = false;
    // A zero-delay single-shot timer fires only when the event loop handles it, so ran can become
    // true only through ProcessPendingMessages.
    QTimer::singleShot(0, [&] { ran = true; });
    TMisclib::ProcessPendingMessages();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(TMisclib::IsDesigning(nullptr));
}

TEST(Misclib, OwnerFormAndChildControls)
{
    QWidget form;
    auto *panel = new QFrame(&form);
    auto *label = new QLabel("a", panel);
    auto *group = new QGroupBox(&form);
    new QLabel("in group", group);
    auto *line = new QFrame(&form);
    line->setFrameShape(QFrame::HLine);
    auto *tabs = new QTabWidget(&form);
    // The sheet has no parent until addTab moves it inside the tab widget, so finding form from
    // onSheet shows the lookup climbs through the tab widget's inner widgets.
    auto *sheet = new QWidget;
    tabs->addTab(sheet, "page");
    auto *onSheet = new QLabel("b", sheet);
    QObject plain;

    EXPECT_EQ(TMisclib::GetOwnerForm(label), &form);
    EXPECT_EQ(TMisclib::GetOwnerForm(&form), &form);
    EXPECT_EQ(TMisclib::GetOwnerForm(onSheet), &form);
    // A QObject that is not a widget, and a null pointer, both give nullptr.
    EXPECT_EQ(TMisclib::GetOwnerForm(&plain), nullptr);
    EXPECT_EQ(TMisclib::GetOwnerForm(nullptr), nullptr);

    // Both line and panel are QFrames; only the horizontal-line shape counts as decoration, so the
    // shape decides, not the class.
    EXPECT_TRUE(TMisclib::IsDecoration(line));
    EXPECT_FALSE(TMisclib::IsDecoration(panel));
    EXPECT_FALSE(TMisclib::IsDecoration(label));

    for (QWidget *c : {static_cast<QWidget *>(&form), static_cast<QWidget *>(panel), sheet,
                       static_cast<QWidget *>(group)})
        EXPECT_TRUE(TMisclib::IsContainer(c)) << c->metaObject()->className();
    EXPECT_FALSE(TMisclib::IsContainer(label));

    // Only direct children are listed, in creation order: form lists tabs but not the sheet inside
    // it, and it does not list the label inside panel.
    auto formChildren = TMisclib::GetChildControls(&form);
    ASSERT_TRUE(formChildren.has_value());
    EXPECT_EQ(*formChildren, (std::vector<QWidget *>{panel, group, line, tabs}));
    auto panelChildren = TMisclib::GetChildControls(panel);
    ASSERT_TRUE(panelChildren.has_value());
    EXPECT_EQ(*panelChildren, std::vector<QWidget *>{label});
    auto sheetChildren = TMisclib::GetChildControls(sheet);
    ASSERT_TRUE(sheetChildren.has_value());
    EXPECT_EQ(*sheetChildren, std::vector<QWidget *>{onSheet});
    // The group box counts as a container and holds a label, yet its list is empty.
    auto groupChildren = TMisclib::GetChildControls(group);
    ASSERT_TRUE(groupChildren.has_value());
    EXPECT_TRUE(groupChildren->empty());
    // A widget that is not a container gives no value at all, which differs from the group's empty
    // list.
    EXPECT_FALSE(TMisclib::GetChildControls(label).has_value());
}

TEST(Misclib, SelectComboItemIgnoresCase)
{
    QComboBox combo;
    combo.addItems({"Default", "Weekend draw", "Euro"});
    struct Case {
        const char *text;
        int index;
    };
    const Case cases[] = {{"euro", 2}, {"WEEKEND DRAW", 1}, {"Default", 0}, {"Weekend", -1}, {"", -1}};
    for (const auto &c : cases) {
        // The combo is set back to item 0 before each case, so a miss shows as -1 and not as the
        // previous case's match.
        combo.setCurrentIndex(0);
        TMisclib::SelectComboItem(&combo, std::string(c.text));
        EXPECT_EQ(combo.currentIndex(), c.index) << c.text;
    }
    TMisclib::SelectComboItem(nullptr, std::string("x")); // no combo: nothing
}
