#include "core/pick/PickSession.h"

#include "core/lang/language.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include <algorithm>

TPickSession::TPickSession(TPickView &view, TLotteryPrefs &prefs) : view_(view), Prefs(prefs)
{
    // The receiving ticket shows whatever was picked, main and bonus.
    receiving_.SetChecking(false);
}

void TPickSession::GoStop()
{
    if (Running()) {
        view_.PlaySound("barf.wav");
        StopPicking();
    } else {
        quick_ = false;
        StartPicking(true);
    }
}

void TPickSession::QuickPick()
{
    if (Running())
        return;
    quick_ = true;
    try {
        StartPicking(true);
    } catch (...) {
        if (!Running())
            quick_ = false;
        throw;
    }
}

void TPickSession::StepSound(const std::string &fileName)
{
    if (!quick_)
        view_.PlaySound(fileName);
}

void TPickSession::StartPicking(bool warmUp)
{
    if (warmUp) {
        picksInRun_ = 0;
        removedInRun_.clear();
    }
    selectFinished_ = false;
    selectStarted_ = false;
    // One slot per ball to pick (a count the rack cannot have keeps the
    // slots it had), in the profile's groups.
    const int slots = Prefs.PickCount >= 1 && Prefs.PickCount <= TRackContents::MaxSlots ? Prefs.PickCount
                                                                                         : rack_.Slots();
    rack_.SetUp(slots, PickGroupSizes(Prefs, slots));
    receiving_.ClearMarks();
    // Set before the machine starts: its first events may come before the
    // view returns.
    const TPickState before = state_;
    state_ = TPickState::Dropping;
    try {
        view_.StartPicking(warmUp);
    } catch (...) {
        // The machine did not start (preferences it cannot take).
        if (!view_.MachineRunning())
            state_ = before;
        throw;
    }
}

void TPickSession::StopPicking()
{
    // The view's stop completes a sort in progress, which may end the pick
    // (and even start the next one) before the machine stops: the run is
    // idle afterwards whatever happened inside.
    // The balls a run of tickets took out of play are back for the next Go;
    // continuous picking leaves them out until too few are left.
    if (!Continuous())
        for (int n : removedInRun_)
            Prefs.Available->SetValue(n, 1);
    removedInRun_.clear();
    view_.StopPicking();
    view_.SetStatus(Translate("Press \"Go\" to pick again"));
    selectStarted_ = false;
    state_ = TPickState::Idle;
    quick_ = false;
}

bool TPickSession::BallDropped(int ball) { return serving_.SetAvailable(ball, false); }

bool TPickSession::BallReactivated(int ball) { return serving_.SetAvailable(ball, true); }

void TPickSession::AllBallsDropped()
{
    view_.SetStatus(Translate("All available balls have been dropped. Getting ready to pick."));
}

void TPickSession::SelectStart(int toSelectInStage)
{
    view_.SetStatus(Translate("#" + std::to_string(toSelectInStage) + "# Balls will be selected shortly"));
    selectStarted_ = true;
    if (state_ == TPickState::Dropping)
        state_ = TPickState::Selecting;
    StepSound("ready.wav");
}

void TPickSession::BallEjected()
{
    view_.SetStatus(Translate("ball selected ... please wait"));
    StepSound("eject.wav");
}

std::string PickedBallText(int number, int group)
{
    const std::string n = std::to_string(number);
    return group > 0 ? Translate("Picked bonus ball number #" + n + "#") : Translate("Picked ball number #" + n + "#");
}

int TPickSession::SelectBall(int ball, int toSelectInStage, int selectedInStage)
{
    const int slot = rack_.Add(ball);
    // A ball past a full rack counts to the last group.
    const int group = rack_.GroupOf(slot > 0 ? slot : rack_.Slots());
    // A bonus pick has a mark of its own on the receiving ticket, as on a
    // play slip: a bonus number may be one of the main numbers as well.
    if (group > 0)
        receiving_.SetBonus(ball, true);
    else
        receiving_.SetHighlighted(ball, true);
    std::string text = PickedBallText(ball, group);
    if (selectedInStage != toSelectInStage)
        text += ", " + Translate("still another #" + std::to_string(toSelectInStage - selectedInStage) + "# to go");
    view_.SetStatus(text);
    StepSound("select.wav");
    return slot;
}

void TPickSession::SelectFinish()
{
    selectFinished_ = true;
    if (state_ != TPickState::Idle)
        state_ = TPickState::Finishing;
    // The pick normally ends when its last ball lands in the rack. If no ball
    // is on its way there (the machine ran out of balls before the rack was
    // full, or had none in play at all), no landing would ever end it.
    if (view_.RackAdding())
        return;
    if (!rack_.Numbers().empty()) {
        RackAddingFinished();
    } else {
        selectFinished_ = false;
        StopPicking();
    }
}

void TPickSession::SelectSequence(const std::string &name, int seqNumber)
{
    view_.SetStatus(Translate("Sequence #" + name + " - " + std::to_string(seqNumber) + "# initiated"));
}

void TPickSession::SequenceIncomplete()
{
    view_.SetStatus(Translate("End of sequences reached.. too soon, continuing to pick numbers"));
}

void TPickSession::RackAddingFinished()
{
    if (!selectFinished_)
        return;
    view_.StopRack();
    selectFinished_ = false;
    if (Prefs.PickSorted) {
        rack_.Sort();
        view_.SortRack();
    } else {
        PickComplete();
    }
}

void TPickSession::RackSortingFinished() { PickComplete(); }

void TPickSession::RackClick()
{
    if (view_.MachineRunning()) {
        if (selectStarted_)
            view_.SelectNow();
        else
            view_.SetStatus(Translate("Please wait until I tell you balls will be selected shortly!!!!"));
        return;
    }
    CopyPick();
}

void TPickSession::CopyPick()
{
    if (view_.MachineRunning() || !view_.RackStill()) {
        view_.SetStatus(Translate("I'm Busy !!!!"));
        return;
    }
    const std::string text = PickText(rack_.Numbers(), rack_.GroupSizes());
    if (text.empty()) {
        view_.SetStatus(Translate("No numbers picked yet!!!!"));
        return;
    }
    view_.CopyToClipboard(text);
    view_.SetStatus(Translate("numbers (#" + text + "#) copied to paste buffer"));
}

int TPickSession::TicketsPerRun() const { return std::clamp(Prefs.Tickets, 1, TLotteryPrefs::MaxTickets); }

bool TPickSession::Continuous() const { return Prefs.KeepPicking && !quick_; }

bool TPickSession::MorePicksToCome() const { return Continuous() || picksInRun_ < TicketsPerRun(); }

void TPickSession::PickComplete()
{
    view_.PlaySound("finish.wav");
    view_.AddPickedRow();
    ++picksInRun_;
    if (!MorePicksToCome()) {
        StopPicking();
        return;
    }
    if (Continuous())
        view_.SetStatus(Translate("continuing to pick numbers until you click on Stop"));
    if (Prefs.RemovePicked) {
        RemovePickedBalls();
        if (Prefs.PickCount >= Prefs.AvailableCount()) {
            view_.ShowMessage(Translate("not enough balls left, stopping"));
            Prefs.ResetAvailable();
            removedInRun_.clear();
            StopPicking();
            return;
        }
    }
    if (!Continuous())
        view_.SetStatus(Translate("Picking ticket #" + std::to_string(picksInRun_ + 1) + "# of #" +
                                 std::to_string(TicketsPerRun()) + "#"));
    StartPicking(false);
}

void TPickSession::RemovePickedBalls()
{
    for (int n : rack_.Numbers())
        if (n >= 0 && n <= TLotteryPrefs::HighestBall && Prefs.Available->GetValue(n) != 0) {
            Prefs.Available->SetValue(n, 0);
            removedInRun_.push_back(n);
        }
    view_.SetStatus(Translate("Removed picked numbers") + ".....");
}
