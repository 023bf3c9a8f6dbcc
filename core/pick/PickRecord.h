#pragma once
// A pick's record: everything that decides which numbers a pick gives (its
// seed, the machine settings it started with, what was done to it while it
// ran) and the program version that made it, so that the pick can be run
// again, in the window or headless, and come out the same.
//
// As text it is one line of plain words "key=value" parted by single spaces,
// with no commas or quotes, at most MaxRecordText bytes (the history keeps it
// in a column of its file), beginning with the format's name and version:
//
//   lotora-pick/1 ver=2.3.2 seed=00c0ffee00c0ffee side=281 ball=8 tubes=5
//   speed=9 max=49 exit=35 frame=100 gravity=5 kick=0 random=1 zero=0
//   early=0 wait=1000-5000 order=0 columns=5 count=6 angle=0 play=1-49
//   [seq=1:1:5:1-50:-/2:1:2:1-12:ra] [do=n412.s900] [why=...]
//
// (one line). play: the numbers in play as ranges parted by dots. seq: the
// selection sequence's rules parted by slashes ("-" for none), each as
// index:type:howmany:numbers:flags (flags r reuse, a apart, - none; the
// numbers of a range rule are its first and last cell, of a list rule the
// set). do: what was done to the running pick, n<frame> a click on the rack
// that picked at once, s<frame> Stop. why: the pick cannot be replayed, and
// why (the rest of the line).
//
// A verify line is a record followed by " got=" and the numbers the pick
// gave, in pick order, parted by dots: anyone with the program can run the
// pick again and see whether it gives those numbers.
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// The longest record text.
constexpr std::size_t MaxRecordText = 4096;
// A replay not over after this many frames is stopped (hours of model time
// for any frame length; well under a second of work).
constexpr long MaxReplayFrames = 2000000;

// The program version that records are made and checked with.
const char *RecordVersion();

// A rule of a selection sequence, as far as it shapes the pick.
struct TRecordedRule
{
    int Index = 0;
    int Type = 0;
    int HowMany = 0;
    // The rule's cells in order (a range rule: its first and last value).
    std::vector<int> Numbers;
    bool Reuse = false;
    bool Apart = false;
    // Takes only balls of its own numbers (the rule's default); off: any ball
    // left in the drum.
    bool OwnBalls = true;
    bool operator==(const TRecordedRule &) const = default;
};

struct TPickRecord
{
    std::string Version;
    std::uint64_t Seed = 0;
    // The machine's settings that shape the pick (see TMachineSettings).
    int Side = 0, BallRadius = 0, InputTubes = 0, MachineSpeed = 0, MaxNumbers = 0, TubeExitSpeed = 0;
    int FrameMs = 0;
    double Gravity = 0;
    bool RandomKick = false, Randomness = false, StartAtZero = false, SelectWhenDropped = false;
    int MinSelectionTime = 0, MaxSelectionTime = 0, DropStyle = 0, TicketColumns = 0;
    int Count = 0; // the balls the pick wanted
    int ReleaseAngle = 0;
    // InPlay[n]: ball n may be drawn (0 to MaxBall).
    std::vector<bool> InPlay = std::vector<bool>(TMachineSettings::MaxBall + 1, false);
    bool SequencesOn = false;
    std::vector<TRecordedRule> Rules; // in index order

    std::vector<TPickIntervention> Interventions;
    // False: the pick cannot be run again, for the reason given.
    bool Replayable = true;
    std::string Reason;

    bool operator==(const TPickRecord &) const = default;

    // The record of the pick the model is running or last ran.
    static TPickRecord FromModel(const TMachineModel &model);
    // The machine settings to run the pick again with: look gives what does
    // not shape the pick (the pace, the pictures).
    TMachineSettings Settings(const TMachineSettings &look = MainWindowMachine) const;

    // The one-line text; a record too long for MaxRecordText keeps its
    // version and seed and says it cannot be replayed.
    std::string ToText() const;
    // Reads a text made by ToText (of this format). False, with what is
    // wrong in error, for anything else: nothing in the text can make it
    // fail in any other way.
    static bool FromText(const std::string &text, TPickRecord &out, std::string &error);
};

// ---- running a record again ----

struct TReplayResult
{
    bool Ok = false;
    std::string Error; // why it could not be run (Ok false)
    std::vector<int> Numbers; // the balls picked, in pick order
    long Frames = 0;          // frames of model time the pick ran
};

// Runs the recorded pick again on a machine of its own, without a window,
// as a quick pick does, and gives the numbers in pick order.
TReplayResult ReplayPick(const TPickRecord &record);
// Sets the model up to run the recorded pick again (its settings, seed and
// interventions; look gives the pace and pictures): the next Start runs it,
// by frames at any pace or with RunPick. False, with the reason, when the
// record cannot be replayed. (A window that hands settings to its model
// through its own route applies record.Settings(look) that way and then
// calls the model's ReplayNextPick(record.Seed, record.Interventions).)
bool PrepareReplay(TMachineModel &model, const TPickRecord &record, std::string &error,
                   const TMachineSettings &look = MainWindowMachine);

// ---- verify lines ----

// The record and the numbers of its pick as one line.
std::string VerifyLine(const TPickRecord &record, const std::vector<int> &numbers);
// Splits a verify line into its record and numbers. False, with the reason,
// for a line that is not one.
bool ParseVerifyLine(const std::string &line, TPickRecord &record, std::vector<int> &numbers,
                     std::string &error);

struct TVerifyResult
{
    enum TStatus {
        Matches,       // the pick gives the line's numbers
        Differs,       // it gives other numbers
        OtherVersion,  // the line was made by another version of the program
        NotReplayable, // the line says its pick cannot be run again
        BadLine,       // not a verify line
    };
    TStatus Status = BadLine;
    std::vector<int> Claimed;  // the line's numbers
    std::vector<int> Replayed; // what the pick gave (Matches, Differs)
    std::string LineVersion;
    std::string Detail;        // what is wrong with a bad line, or why not replayable
    // "matches", or what differs, in plain words.
    std::string Message() const;
};

// Runs the pick of a verify line again and compares its numbers.
TVerifyResult Verify(const std::string &line);
