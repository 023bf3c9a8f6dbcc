#include "core/pick/PickSession.h"

#include "core/lang/language.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include <algorithm>

TPickSession::TPickSession(TPickView &view, TLotteryPrefs &prefs) : View(view), Prefs(prefs) {}

void TPickSession::GoStop()
{
    if (Running()) {
        View.PlaySound("barf.wav");
        StopPicking();
    } else {
        Quick_ = false;
        StartPicking(true);
    }
}

void TPickSession::QuickPick()
{
    if (Running())
        return;
    Quick_ = true;
    try {
        StartPicking(true);
    } catch (...) {
        if (!Running())
            Quick_ = false;
        throw;
    }
}

void TPickSession::StepSound(const std::string &fileName)
{
    if (!Quick_)
        View.PlaySound(fileName);
}

void TPickSession::StartPicking(bool warmUp)
{
    if (warmUp) {
        PicksInRun_ = 0;
        RemovedInRun_.clear();
    }
    SelectFinished_ = false;
    SelectStarted_ = false;
    // Set before the machine starts: its first events may come before the
    // view returns.
    const TPickState before = State_;
    State_ = TPickState::Dropping;
    try {
        View.StartPicking(warmUp);
    } catch (...) {
        // The machine did not start (preferences it cannot take).
        if (!View.MachineRunning())
            State_ = before;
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
        for (int n : RemovedInRun_)
            Prefs.Available->SetValue(n, 1);
    RemovedInRun_.clear();
    View.StopPicking();
    View.SetStatus(Translate("Press \"Go\" to pick again"));
    SelectStarted_ = false;
    State_ = TPickState::Idle;
    Quick_ = false;
}

void TPickSession::AllBallsDropped()
{
    View.SetStatus(Translate("All available balls have been dropped. Getting ready to pick."));
}

void TPickSession::SelectStart(int toSelectInStage)
{
    View.SetStatus(Translate("#" + std::to_string(toSelectInStage) + "# Balls will be selected shortly"));
    SelectStarted_ = true;
    if (State_ == TPickState::Dropping)
        State_ = TPickState::Selecting;
    StepSound("ready.wav");
}

void TPickSession::BallEjected()
{
    View.SetStatus(Translate("ball selected ... please wait"));
    StepSound("eject.wav");
}

std::string PickedBallText(int number, int group)
{
    const std::string n = std::to_string(number);
    return group > 0 ? Translate("Picked bonus ball number #" + n + "#") : Translate("Picked ball number #" + n + "#");
}

void TPickSession::SelectBall(int ball, int group, int toSelectInStage, int selectedInStage)
{
    std::string text = PickedBallText(ball, group);
    if (selectedInStage != toSelectInStage)
        text += ", " + Translate("still another #" + std::to_string(toSelectInStage - selectedInStage) + "# to go");
    View.SetStatus(text);
    StepSound("select.wav");
}

void TPickSession::SelectFinish()
{
    SelectFinished_ = true;
    if (State_ != TPickState::Idle)
        State_ = TPickState::Finishing;
    // The pick normally ends when its last ball lands in the rack. If no ball
    // is on its way there (the machine ran out of balls before the rack was
    // full, or had none in play at all), no landing would ever end it.
    if (View.RackAdding())
        return;
    if (!View.RackNumbers().empty()) {
        RackAddingFinished();
    } else {
        SelectFinished_ = false;
        StopPicking();
    }
}

void TPickSession::SelectSequence(const std::string &name, int seqNumber)
{
    View.SetStatus(Translate("Sequence #" + name + " - " + std::to_string(seqNumber) + "# initiated"));
}

void TPickSession::SequenceIncomplete()
{
    View.SetStatus(Translate("End of sequences reached.. too soon, continuing to pick numbers"));
}

void TPickSession::RackAddingFinished()
{
    if (!SelectFinished_)
        return;
    View.StopRack();
    SelectFinished_ = false;
    if (Prefs.PickSorted)
        View.SortRack();
    else
        PickComplete();
}

void TPickSession::RackSortingFinished() { PickComplete(); }

void TPickSession::RackClick()
{
    if (View.MachineRunning()) {
        if (SelectStarted_)
            View.SelectNow();
        else
            View.SetStatus(Translate("Please wait until I tell you balls will be selected shortly!!!!"));
        return;
    }
    if (!View.RackStill()) {
        View.SetStatus(Translate("I'm Busy !!!!"));
        return;
    }
    const std::string text = PickText(View.RackNumbers(), View.RackGroupSizes());
    if (text.empty()) {
        View.SetStatus(Translate("No numbers picked yet!!!!"));
        return;
    }
    View.CopyToClipboard(text);
    View.SetStatus(Translate("numbers (#" + text + "#) copied to paste buffer"));
}

int TPickSession::TicketsPerRun() const { return std::clamp(Prefs.Tickets, 1, TLotteryPrefs::MaxTickets); }

bool TPickSession::Continuous() const { return Prefs.KeepPicking && !Quick_; }

bool TPickSession::MorePicksToCome() const { return Continuous() || PicksInRun_ < TicketsPerRun(); }

void TPickSession::PickComplete()
{
    View.PlaySound("finish.wav");
    View.AddPickedRow();
    ++PicksInRun_;
    if (!MorePicksToCome()) {
        StopPicking();
        return;
    }
    if (Continuous())
        View.SetStatus(Translate("continuing to pick numbers until you click on Stop"));
    if (Prefs.RemovePicked) {
        RemovePickedBalls();
        if (Prefs.PickCount >= Prefs.AvailableCount()) {
            View.ShowMessage(Translate("not enough balls left, stopping"));
            Prefs.ResetAvailable();
            RemovedInRun_.clear();
            StopPicking();
            return;
        }
    }
    if (!Continuous())
        View.SetStatus(Translate("Picking ticket #" + std::to_string(PicksInRun_ + 1) + "# of #" +
                                 std::to_string(TicketsPerRun()) + "#"));
    StartPicking(false);
}

void TPickSession::RemovePickedBalls()
{
    for (int n : View.RackNumbers())
        if (n >= 0 && n <= TLotteryPrefs::HighestBall && Prefs.Available->GetValue(n) != 0) {
            Prefs.Available->SetValue(n, 0);
            RemovedInRun_.push_back(n);
        }
    View.SetStatus(Translate("Removed picked numbers") + ".....");
}
