#pragma once
// Helpers of the options dialog for game formats: the menu of the "New from
// game..." button, and the sequences ticket showing the profile's numbers.
#include <functional>

class QMenu;
class QWidget;
class TIntList;
class TLotteryTicket;

// A menu with one entry per game format (GamePresets, in order); choosing
// one calls chosen with its index.
QMenu *BuildGameMenu(QWidget *parent, const std::function<void(int index)> &chosen);
// The ticket shows the numbers up to maxNumbers (and, given inPlay, only
// those in play).
void ShowNumbersInPlay(TLotteryTicket &ticket, int maxNumbers, const TIntList *inPlay);
