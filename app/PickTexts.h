#pragma once
// The texts and the log row of a pick whose balls come in groups (the main
// numbers, then each bonus pool): the main window calls these, so the
// groups stay apart wherever a pick is shown.
#include <string>

class TBallRack;
class TfrmPicked;

// "Picked ball number #n#", or for a ball of a later group (a bonus pool)
// "Picked bonus ball number #n#", translated.
std::string PickedBallText(int number, int group);
// The rack's numbers in slot order, "3, 17, 22, 38, 45 + 4, 11"; "" when
// the rack is empty.
std::string RackText(const TBallRack &rack);
// Adds the rack's pick to the picked-numbers window (and its history).
void LogPick(TfrmPicked &picked, const TBallRack &rack, const std::string &profile);
