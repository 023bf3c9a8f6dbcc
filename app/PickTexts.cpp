/*
 * Builds the shown and logged forms of a pick from a rack's numbers and group sizes, so the text
 * and the history row split groups the same way.
 */
#include "app/PickTexts.h"

#include "app/PickedWindow.h"
#include "core/lang/language.h"
#include "core/storage/PickGroups.h"
#include "display/Ballrack.h"

std::string PickedBallText(int number, int group)
{
    const std::string n = std::to_string(number);
    // Any group above 0 counts as a bonus pool. Group 0, or a negative value, reads as a main
    // ball.
    return group > 0 ? Translate("Picked bonus ball number #" + n + "#") : Translate("Picked ball number #" + n + "#");
}

std::string RackText(const TBallRack &rack)
{
    return PickText(rack.Numbers(), rack.GroupSizes());
}

void LogPick(TfrmPicked &picked, const TBallRack &rack, const std::string &profile)
{
    picked.AddPick(rack.Numbers(), rack.GroupSizes(), profile, rack.NSlots());
}
