#include "app/PickReplay.h"

#include "app/AnimationClock.h"
#include "app/MainWindow.h"
#include "core/lang/language.h"
#include "core/machine/MachineModel.h"
#include "core/pick/PickSession.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"
#include "display/Ticket.h"

#include <QPointer>
#include <QTimer>

bool ReplayableRecord(const THistoryRow &row, TPickRecord &record, std::string &reason)
{
    if (row.Replay.empty()) {
        reason = Translate(std::string("This pick was logged without its record, so it cannot be replayed."));
        return false;
    }
    std::string error;
    if (!TPickRecord::FromText(row.Replay, record, error)) {
        reason = Translate("The record of this pick is damaged (#" + error + "#).");
        return false;
    }
    if (record.Version != RecordVersion()) {
        reason = Translate("This pick was made by version #" + record.Version + "# of the program; this is version #" +
                           RecordVersion() + "#, which may pick otherwise.");
        return false;
    }
    if (!record.Replayable) {
        reason = Translate("This pick cannot be replayed (#" + record.Reason + "#).");
        return false;
    }
    return true;
}

bool ReplayGivesRow(const std::vector<int> &pickOrder, const THistoryRow &row)
{
    return pickOrder == row.Numbers || SortedInGroups(pickOrder, row.GroupSizes) == row.Numbers;
}

std::string ReplayVerdict(const std::vector<int> &pickOrder, const THistoryRow &row)
{
    if (ReplayGivesRow(pickOrder, row))
        return Translate("Replay over: the same numbers as logged (#" + PickText(row.Numbers, row.GroupSizes) + "#).");
    return Translate("Replay over: it gave #" + PickText(pickOrder, row.GroupSizes) + "#, but the log says #" +
                     PickText(row.Numbers, row.GroupSizes) + "#.");
}

bool RowVerifyLine(const THistoryRow &row, std::string &line, std::string &reason)
{
    TPickRecord record;
    if (!ReplayableRecord(row, record, reason))
        return false;
    // A row whose groups are not in ascending order is in pick order.
    if (SortedInGroups(row.Numbers, row.GroupSizes) != row.Numbers) {
        line = VerifyLine(record, row.Numbers);
        return true;
    }
    // A sorted row lost its pick order: the record's pick has it, when it
    // gives the row's numbers; otherwise the line claims the row as logged
    // and checking it shows the difference.
    const TReplayResult replayed = ReplayPick(record);
    const bool givesRow = replayed.Ok && ReplayGivesRow(replayed.Numbers, row);
    line = VerifyLine(record, givesRow ? replayed.Numbers : row.Numbers);
    return true;
}

// ---------------------------------------------------------------------------
// The main window's replays.

bool Tfrm_lotora::ReplayPick(const THistoryRow &row, std::string &reason)
{
    if (replay_ || Session->Running()) {
        reason = Translate(std::string("Wait until the machine has stopped."));
        return false;
    }
    auto run = std::make_unique<TReplayRun>();
    if (!ReplayableRecord(row, run->Record, reason))
        return false;
    FormActivate();
    run->Row = row;
    run->Title = windowTitle().toStdString();
    // One ticket of the recorded size, every ball in play, nothing logged:
    // the replay's own copy of the profile, which is never saved.
    auto prefs = std::make_unique<TLotteryPrefs>(Prefs->FileName());
    prefs->Assign(*Prefs);
    prefs->Tickets = 1;
    prefs->KeepPicking = false;
    prefs->RemovePicked = false;
    if (run->Record.Count >= 1 && run->Record.Count <= TRackContents::MaxSlots)
        prefs->PickCount = run->Record.Count;
    run->UserPrefs = std::move(Prefs);
    Prefs = std::move(prefs);
    run->UserSession = std::move(Session);
    Session = std::make_unique<TPickSession>(static_cast<TPickView &>(*this), *Prefs);
    ticket_serving->ShowMarks(&Session->ServingMarks());
    ticket_receiving->ShowMarks(&Session->ReceivingMarks());
    retiredSession_.reset();
    retiredPrefs_.reset();
    replay_ = std::move(run);
    setWindowTitle(QString::fromStdString(replay_->Title + " - " + Translate(std::string("Replay"))));
    Session->GoStop();
    return true;
}

void Tfrm_lotora::StartReplayedPick()
{
    // The profile gave the pace and the pictures; the record gives the rest.
    Clock->Apply(replay_->Record.Settings(Machine->Settings()));
    Machine->ReplayNextPick(replay_->Record.Seed, replay_->Record.Interventions);
    replay_->PickOrder.clear();
    replay_->Finished = false;
}

void Tfrm_lotora::EndReplay()
{
    std::unique_ptr<TReplayRun> run = std::move(replay_);
    LastReplayVerdict = run->Finished ? ReplayVerdict(run->PickOrder, run->Row)
                                      : Translate(std::string("The replay was stopped."));
    // The replay's session is still ending its run (it called this): it
    // and its profile stay until the next pick, and the tickets go on
    // showing its marks, as the rack shows its numbers.
    retiredSession_ = std::move(Session);
    retiredPrefs_ = std::move(Prefs);
    Session = std::move(run->UserSession);
    Prefs = std::move(run->UserPrefs);
    Machine->SetReleaseAngle(Prefs->ReleaseAngle);
    setWindowTitle(QString::fromStdString(run->Title));
    // Said after the session's own last word.
    QTimer::singleShot(0, this, [this, verdict = LastReplayVerdict] {
        if (!replay_ && !Session->Running())
            SetStatus(verdict);
    });
}

void Tfrm_lotora::ForgetReplay()
{
    if (!retiredSession_)
        return;
    ticket_serving->ShowMarks(&Session->ServingMarks());
    ticket_receiving->ShowMarks(&Session->ReceivingMarks());
    retiredSession_.reset();
    retiredPrefs_.reset();
}
