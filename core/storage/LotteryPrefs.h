#pragma once
// TLotteryPrefs: every user setting of one profile, kept per named profile
// in the settings file "lotoraprefs.ini" in the program's folder.
//
// Each operation opens the file afresh (one Tinifile per operation), so a
// load always sees the last save. Values are not range-tested on load: each
// consumer limits what it uses. The exception is "from", which bounds the
// selection read with it: one the program cannot use is made usable where it
// is read (UsableMaxNumbers). The 16-bit fields take the low 16 bits of the
// number in the file.
//
// File layout: "config"/"profile" = current profile; "Profiles"/<name> = "1"
// per saved profile; "Version"/"lottpref" = "2"; <name>"Preferences" with the
// keys below; <name>"Sequences" (see TLotterySequenceList).
//
// Damaged files: Load never stops half way. A malformed line ends what can
// be read of the file (the fields it did not reach take their defaults); a
// "By_Jupiter" value that is not a number reads as the default; a sequence
// number that is not a number keeps the rules read before it. The first such
// problem is described in Damage, and a byte-for-byte copy of the file is
// kept beside it (Tinifile::KeepDamagedCopy) before any save can replace it.
// Save keeps such a copy too when it meets a damaged file first. A name or
// value the file cannot hold raises EBadIniData from Save, which then writes
// nothing. A failed save goes to Tinifile's save failure handler (Save
// returns false), or raises EIniSaveError when none is installed.
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/DropStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tinifile;

// A problem met while reading the settings file.
struct TPrefsDamage {
    std::string Detail; // what was wrong, e.g. "bad key value: <line>"
    int Line = 0;       // the line in the file (from 1), 0 when unknown
    std::string KeptAs; // the path of the kept copy, "" when none could be made
    bool Empty() const { return Detail.empty(); }
};

class TLotteryPrefs {
public:
    static constexpr const char *DefaultFileName = "lotoraprefs.ini";
    static constexpr const char *DefaultProfile = "uk";
    static constexpr int HighestBall = 200;
    static constexpr int MaxTickets = 50;
    static constexpr int MaxPace = 8;
    // A pace the program offers: 1, 2, 4 or 8 (others to the next lower one).
    static int ClampPace(int pace);
    // The highest ball for a "from" read from the file: one above HighestBall
    // is HighestBall; one below 1 is the highest number the stored "in_play_v2"
    // text has in play (49 when it has none), so the selection is never cut
    // down by a "from" the program cannot use.
    static int UsableMaxNumbers(int from, const std::string &inPlay);

    // fileName: the settings file; a name without "/" lies in the program's
    // folder. Reads the current profile name (from what stands before a
    // malformed line, if any); loads nothing.
    explicit TLotteryPrefs(std::string fileName = DefaultFileName);
    TLotteryPrefs(const TLotteryPrefs &) = delete;
    TLotteryPrefs &operator=(const TLotteryPrefs &) = delete;

    // Reads the named profile; a profile never saved gives the defaults.
    void Load(const std::string &profile);
    // Writes every field under the named profile and makes it current.
    // False when the file could not be written (the failure was reported).
    bool Save(const std::string &profile);
    // Takes every field of other (lists copied), not its file name.
    void Assign(const TLotteryPrefs &other);
    // True once the fields hold a profile (Load, or Assign from one that
    // did): until then they are the constructor's zeros, which are no one's
    // settings and must never be saved over the file's.
    bool Loaded() const { return loaded_; }
    // "config"/"profile", "uk" when absent.
    std::string GetCurrentProfileName() const;
    // The saved profile names, sorted without regard to case; {"uk"} when
    // none was ever saved.
    std::vector<std::string> ListProfiles() const;
    // InPlay becomes an independent, quiet copy of list; then ResetAvailable.
    void SetInPlay(const TIntList &list);
    // Available becomes a copy of InPlay.
    void ResetAvailable();
    // The number of indexes of Available whose value is not 0.
    int AvailableCount() const;

    const std::string &FileName() const { return fileName_; }
    // The first problem met by the last Load (or by a Save that found the
    // file damaged); empty when the file read cleanly.
    TPrefsDamage Damage;

    std::unique_ptr<TIntList> InPlay;    // "in_play_v2"; value 1 at n: ball n in play
    std::unique_ptr<TIntList> Available; // not stored
    std::string ProfileName;
    std::int32_t MaxNumbers = 0;     // "from", 49
    std::int32_t PickCount = 0;      // "Select these many", 6
    std::int32_t TicketColumns = 0;  // "display_columns", 5
    std::int32_t InputTubes = 0;     // "drop_columns", 5
    bool PickSorted = false;         // "pick sorted"
    bool Rendered = false;           // "rendered"
    bool RandomKick = false;         // "random_kick"
    bool DisplayNumbers = false;     // "show_numbers"
    bool UseSequences = false;       // "Use Sequences"
    bool StartAtZero = false;        // "start_at_zero"
    bool KeepPicking = false;        // "keep Picking"
    bool RemovePicked = false;       // "remove picked"
    std::int32_t Tickets = 1;        // "tickets", 1; rows one Go picks, 1 to MaxTickets
    std::int32_t Pace = 1;           // "pace", 1; physics steps a frame: 1, 2, 4 or 8
    bool Mute = false;               // "mute"; default false for a profile never
                                     // stored, true for a stored one
    std::int32_t DropStyle = ldsNormal; // "drop style", a TLotteryDropStyle
    std::uint16_t ReleaseAngle = 0;  // "release angle"
    std::unique_ptr<TLotterySequenceList> Sequences;
    std::uint16_t AnimationInterval = 0; // "animation_interval", 89
    std::uint16_t MinSelectionTime = 0;  // "min_selection_time", 1000
    std::uint16_t MaxSelectionTime = 0;  // "max_selection_time", 5000
    std::uint16_t BallRadius = 0;        // "hairy_ball_size", 5
    bool SelectWhenDropped = false;      // "pick_when_balls_dropped"
    double Gravity = 0;                  // "By_Jupiter", 1.0
    bool Randomness = false;             // "chaos", default true
    bool BackgroundImage = false;        // "background_image"
    std::string BackgroundFolder;        // "background_folder"
    std::int32_t BackgroundSpeed = 0;    // "background_speed", 6

private:
    void WriteTo(Tinifile &ini, const std::string &profile) const;

    std::string fileName_;
    bool loaded_ = false;
};
