#include "options/GameMenu.h"

#include "core/storage/GamePresets.h"
#include "core/storage/Intlist.h"
#include "display/Ticket.h"

#include <QMenu>

#include <algorithm>

QMenu *BuildGameMenu(QWidget *parent, const std::function<void(int index)> &chosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mnu_games"));
    const auto &presets = GamePresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // A format's name is the same in every language: it is the name of
        // the profile it makes.
        QAction *action = menu->addAction(QString::fromStdString(presets[i].Name()));
        QObject::connect(action, &QAction::triggered, menu, [chosen, i] { chosen(int(i)); });
    }
    return menu;
}

void ShowNumbersInPlay(TLotteryTicket &ticket, int maxNumbers, const TIntList *inPlay)
{
    ticket.SetMaxNumbers(std::clamp(maxNumbers, 0, 200));
    if (inPlay)
        ticket.SetAvailableFrom(*inPlay);
}
