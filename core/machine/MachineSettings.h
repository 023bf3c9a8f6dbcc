#pragma once
// The machine's settings as one value: everything the model and the machine
// view take from the profile and the main window, kept within the limits the
// machine can run with. It is the only way settings reach the model
// (TMachineModel::Apply): the main window, the simulator, the tests and the
// benchmarks build one (from a profile with FromPrefs, or from
// MainWindowMachine and a few changes) and hand it over whole.
//
// A value outside its range is never an error. Clamped() mends each field:
// one the machine cannot use at all (a gravity of 9, 500 balls) keeps the
// fallback's value, as a control ignores an out-of-range setting; one that is
// merely too large for this drum (a ball that would not leave its tube, more
// input tubes than fit across the top) is cut to what fits.
#include "core/storage/DropStyle.h"

#include <cstdint>
#include <memory>
#include <string>

class TIntList;
class TLotteryPrefs;
class TLotterySequenceList;

struct TMachineSettings
{
    static constexpr int MinSide = 150;   // smallest drum, pixels
    static constexpr int MaxSide = 4096;  // largest drum, pixels
    static constexpr int MaxBall = 200;   // highest ball number
    static constexpr int MaxTubes = 10;   // size of the tube table
    // The largest ball the options offer; a drum always takes it.
    static constexpr int LargestOfferedBallRadius = 15;

    // ---- the model ----
    int Side = 281;                 // pixels of the square drum (drum units)
    int BallRadius = 8;             // pixels
    int InputTubes = 5;
    int MachineSpeed = 9;           // degrees the paddles turn a frame, 0 to 360
    int MaxNumbers = 49;            // highest ball number, 1 to 200
    int TubeExitSpeed = 35;         // 0 to 255
    int FrameMs = 100;              // model milliseconds per frame, at least 1
    double Gravity = 5.0;           // 0.2 to 5.0
    bool RandomKick = false;
    bool Randomness = true;
    bool StartAtZero = false;
    bool SelectWhenDropped = false;
    int MinSelectionTime = 1000;    // milliseconds, 0 to 65535
    int MaxSelectionTime = 5000;
    int DropStyle = ldsNormal;      // a TLotteryDropStyle; others count as normal
    int TicketColumns = 5;          // 1 to 255
    int SelectCount = 6;            // balls to pick; 0 counts as 1
    int ReleaseAngle = 0;           // degrees from straight up, clockwise
    bool SequencesOn = false;
    // The profile's selection sequences (with SequencesOn) and the numbers
    // that may be drawn (null: all of them). Shared, never changed.
    std::shared_ptr<const TLotterySequenceList> Sequences;
    std::shared_ptr<const TIntList> Available;

    // ---- the view ----
    int Pace = 1;                   // model frames a shown frame: 1, 2, 4 or 8
    bool DisplayNumbers = false;
    bool Rendered = false;
    bool BackgroundImage = false;
    std::string BackgroundFolder;
    int BackgroundInterval = 1000;  // shown frames a background picture stays

    // The profile's machine on this value's drum: every setting of the
    // profile, mended against this value (see Clamped).
    TMachineSettings WithPrefs(const TLotteryPrefs &prefs) const;

    // Every field within its limits; a field that cannot be used takes
    // fallback's (which is taken as valid). Idempotent.
    TMachineSettings Clamped(const TMachineSettings &fallback) const;

    // How many input tubes of balls of that radius fit across a drum of that
    // side (at least one).
    static int TubesThatFit(int side, int ballRadius);
    // A release angle in 0 to 360 (whole turns taken off; a positive whole
    // number of turns gives 360), or -1 for one that points into the bottom
    // of the drum (160 to 200), where no tube can stand.
    static int NormalisedReleaseAngle(int angle);
};

// The machine of the main window before a profile is applied.
inline const TMachineSettings MainWindowMachine{};
