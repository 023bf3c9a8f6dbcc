#pragma once
// One pick run of the main window without the window: the state of the pick
// (idle, dropping, selecting, finishing), what each of the machine's and the
// rack's events means for it, continuous picking, several tickets in one go,
// the removal of picked balls and the end of a run when too few balls are
// left.
//
// The window drives the session (Go/Stop, the machine's and the rack's
// events, a click on the rack) and shows what the session asks of it through
// TPickView: the machine started or stopped, the rack sorted, a row logged, a
// status text, a sound, a message box. The session holds what the pick put in
// the rack (Rack()); the rack view only shows it. The session decides every step and
// builds the status texts of the pick through the translator; the window
// keeps its own captions, hints and the warming-up text.
//
//   idle --Go--> dropping --SelectStart--> selecting --SelectFinish--> finishing
//   finishing --last ball racked (and sorted)--> PickComplete
//   PickComplete --> idle, or dropping again for the next pick (continuous
//   picking, or the next of several tickets)
//   any running state --Stop--> idle
//
// Without continuous picking one Go logs Prefs.Tickets rows, one pick after
// another; with "remove picked" each ticket gets balls no earlier ticket of
// the run had, and they are all back in play when the run ends.
//
// A quick pick is a run like any other, driven by the window without the
// machine's timer.
//
// With sequences the machine drops and selects once per stage; the session
// stays selecting from the first announcement until the finish.
#include "core/pick/RackContents.h"
#include "core/pick/TicketMarks.h"

#include <string>
#include <vector>

class TLotteryPrefs;

// "Picked ball number #n#", or for a ball of a later group (a bonus pool)
// "Picked bonus ball number #n#", translated.
std::string PickedBallText(int number, int group);

enum class TPickState { Idle, Dropping, Selecting, Finishing };

// What the session asks of the window that shows it.
class TPickView
{
public:
    virtual ~TPickView() = default;

    // Sets up a new pick and starts the machine: the receiving ticket
    // shown cleared, the preferences applied to every control, the rack shown
    // empty and spinning, the Go button reading Stop, About and Options disabled,
    // the flasher off; with warmUp the warming-up text in the status bar.
    virtual void StartPicking(bool warmUp) = 0;
    // Stops the machine and the rack and shows the idle window (Go, the
    // flasher on, About and Options enabled, "Press "Go" to pick again").
    virtual void StopPicking() = 0;
    // The rack stops adding (its last ball is in).
    virtual void StopRack() = 0;
    // The rack starts sorting; the view calls RackSortingFinished when done.
    virtual void SortRack() = 0;
    // Logs the session's Rack() as a new row of the picked-numbers window.
    virtual void AddPickedRow() = 0;
    virtual void SetStatus(const std::string &text) = 0;
    virtual void PlaySound(const std::string &fileName) = 0;
    virtual void ShowMessage(const std::string &text) = 0;
    virtual void CopyToClipboard(const std::string &text) = 0;
    // The machine picks its next ball at once (if one lies near the bottom).
    virtual void SelectNow() = 0;

    // What the session reads of the window.
    virtual bool MachineRunning() const = 0;
    virtual bool RackAdding() const = 0;
    virtual bool RackStill() const = 0;
};

class TPickSession
{
public:
    TPickSession(TPickView &view, TLotteryPrefs &prefs);

    TPickState State() const { return state_; }
    bool Running() const { return state_ != TPickState::Idle; }
    // The machine has announced its selection phase: a click on the rack
    // picks at once.
    bool SelectStarted() const { return selectStarted_; }
    // The machine has finished: the rack's next finished add ends the pick.
    bool SelectFinished() const { return selectFinished_; }
    // Picks completed (rows logged) in the current or last run.
    int PicksInRun() const { return picksInRun_; }
    // The run is a quick pick: the window runs the machine headless and
    // shows each ball at once.
    bool Quick() const { return quick_; }
    // The numbers picked so far in the current or last pick, slot by slot,
    // and its groups; sorted when the pick is sorted.
    const TRackContents &Rack() const { return rack_; }
    // The serving ticket's marks (the balls not dropped yet are available)
    // and the receiving ticket's (the picked balls are highlighted); the
    // tickets show them, and set their range and limits.
    TTicketMarks &ServingMarks() { return serving_; }
    TTicketMarks &ReceivingMarks() { return receiving_; }

    // ---- driven by the window ----
    // The Go/Stop button: starts a run when idle, else stops it with a
    // sound of protest.
    void GoStop();
    // Starts a pick; the warm-up text only for the first pick of a run.
    void StartPicking(bool warmUp);
    void StopPicking();
    // Starts a quick run when idle: the same picks, run by the window without
    // showing their frames. It logs the tickets count of rows (continuous
    // picking would never end), and only the finish of each pick sounds.
    void QuickPick();

    // The machine's events. A ball dropped from its tube is no longer
    // available on the serving ticket, a ball back in play for a new stage
    // is again; true when the mark changed.
    bool BallDropped(int ball);
    bool BallReactivated(int ball);
    void AllBallsDropped();
    void SelectStart(int toSelectInStage);
    void BallEjected();
    // A picked ball: it is highlighted on the receiving ticket and goes into
    // the rack's first empty slot, whose group
    // (the main numbers or a bonus pool) its status text names. Returns that
    // slot (from 1), or 0 when the rack was full.
    int SelectBall(int ball, int toSelectInStage, int selectedInStage);
    void SelectFinish();
    void SelectSequence(const std::string &name, int seqNumber);
    void SequenceIncomplete();

    // The rack's events.
    void RackAddingFinished();
    void RackSortingFinished();
    void RackClick();
    // Copies the last pick (the text the rack's click copies) to the
    // clipboard; while a pick runs, says it is busy.
    void CopyPick();

    // The pick is racked (and sorted if wanted): log it, then stop or go on.
    void PickComplete();
    // Takes the numbers in the rack out of play for the rest of the run.
    void RemovePickedBalls();

private:
    // Another pick follows this one in the run.
    bool MorePicksToCome() const;
    // Rows one Go logs without continuous picking.
    int TicketsPerRun() const;
    // Picks go on until Stop.
    bool Continuous() const;
    // A sound of the pick's steps (a quick pick sounds only its finish).
    void StepSound(const std::string &fileName);

    TPickView &view_;
    TLotteryPrefs &Prefs;
    TPickState state_ = TPickState::Idle;
    bool selectStarted_ = false;
    bool selectFinished_ = false;
    bool quick_ = false;
    int picksInRun_ = 0;
    TRackContents rack_;
    TTicketMarks serving_;
    TTicketMarks receiving_;
    // Balls this run took out of play, to put back when a run of tickets
    // ends.
    std::vector<int> removedInRun_;
};
