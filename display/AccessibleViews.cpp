/*
 * Gives the ticket and ball-rack views accessible names, values and descriptions for screen
 * readers. InstallDisplayAccessibility registers DisplayFactory with Qt once. The factory wraps a
 * ticket or rack in its interface class, whose text reads the view's current state on each
 * request. Values go through PickText with the numbers and their group sizes. NotifyValueChanged
 * tells listening assistive tools that a view changed.
 */
#include "display/AccessibleViews.h"

#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "core/storage/PickGroups.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QString ViewName(const QWidget *view, const std::string &hint)
{
    // An accessible name set on the widget wins over the view's hint.
    return view->accessibleName().isEmpty() ? QString::fromStdString(hint) : view->accessibleName();
}

// The cell the keyboard is on: its number and marks ("7: in play, marked").
QString FocusedCellText(const TLotteryTicket &ticket)
{
    const int n = ticket.FocusedNumber();
    // Example: focused 7, in play, highlighted, not bonus gives "7: in play, marked".
    QStringList marks{ticket.IsAvailable(n) ? QStringLiteral("in play") : QStringLiteral("out of play")};
    if (ticket.IsHighlighted(n))
        marks << QStringLiteral("marked");
    if (ticket.IsBonus(n))
        marks << QStringLiteral("bonus");
    return QStringLiteral("%1: %2").arg(n).arg(marks.join(QStringLiteral(", ")));
}

class TTicketAccessible : public QAccessibleWidget {
public:
    explicit TTicketAccessible(TLotteryTicket *ticket) : QAccessibleWidget(ticket, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *ticket = static_cast<const TLotteryTicket *>(widget());
        switch (t) {
        case QAccessible::Name:
            return ViewName(ticket, ticket->Hint());
        case QAccessible::Description:
            // A ticket that takes no input describes itself by its value instead of a focused
            // cell.
            if (ticket->TakesInput())
                return FocusedCellText(*ticket);
            [[fallthrough]];
        case QAccessible::Value: {
            const TTicketMarks &marks = ticket->Marks();
            std::vector<int> numbers = marks.HighlightedNumbers();
            const int highlighted = int(numbers.size());
            // Bonus numbers follow the highlighted ones, scanning StartNumber to MaxNumbers
            // inclusive. Example: highlighted 3 and 17 with bonus 5 give numbers 3, 17, 5 and
            // group sizes {2, 1}.
            for (int n = marks.StartNumber(); n <= marks.MaxNumbers(); ++n)
                if (marks.IsBonus(n))
                    numbers.push_back(n);
            return QString::fromStdString(PickText(numbers, {highlighted, int(numbers.size()) - highlighted}));
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

class TRackAccessible : public QAccessibleWidget {
public:
    explicit TRackAccessible(TBallRack *rack) : QAccessibleWidget(rack, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *rack = static_cast<const TBallRack *>(widget());
        switch (t) {
        case QAccessible::Name:
            return ViewName(rack, rack->Hint());
        case QAccessible::Value:
        case QAccessible::Description:
            return QString::fromStdString(PickText(rack->Numbers(), rack->GroupSizes()));
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &name) override
    {
        auto *rack = static_cast<TBallRack *>(widget());
        // Assistive tools can press the rack; the press does nothing when no OnClick handler is
        // set.
        if (name == pressAction() && rack->OnClick)
            rack->OnClick();
    }
};

// The views declare no meta-object of their own: they are known by type.
QAccessibleInterface *DisplayFactory(const QString &, QObject *object)
{
    // Returning nullptr for any object that is not one of these views lets Qt fall back to its
    // other factories.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto *ticket = dynamic_cast<TLotteryTicket *>(object))
        return new TTicketAccessible(ticket);
    if (auto *rack = dynamic_cast<TBallRack *>(object))
        return new TRackAccessible(rack);
    return nullptr;
}

} // namespace

void InstallDisplayAccessibility()
{
    // The static local runs the lambda only once, so repeated calls register the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(DisplayFactory);
        return true;
    }();
    (void)installed;
}

void NotifyValueChanged(QWidget *View)
{
    // No event is built while no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent description(View, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessibleValueChangeEvent value(View, QVariant());
    QAccessible::updateAccessibility(&value);
}
