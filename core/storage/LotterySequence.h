#pragma once
// Selection sequences: ordered rules by which a run picks its balls.
//
// A rule (TLotterySequence) picks HowMany balls from every ball in play
// ("random"), from the range Numbers[0]..Numbers[1] ("range") or from the
// listed Numbers ("numbers"). A list read from a file is used unchanged;
// nothing tests it against the rule's type, so its consumers must.
//
// Stored in one section of the settings file: "count", "bigname" (written,
// never read) and per rule n (from 1, in list order, gaps skipped) the keys
// "n.type", "n.howmany", "n.data" (numbers joined by "|"), "n.name",
// "n.reuse", "n.sort" and, where set, "n.apart"; "n.ownballs" where it is
// off (a file without it draws from the rule's own balls).
#include "core/storage/Intlist.h"

#include <cstdint>
#include <memory>
#include <string>

class Tinifile;

// Rule types.
enum : std::uint8_t {
    lstRandom = 0,
    lstRange = 1,
    lstNumbers = 2,
};

// "random", "range" or "numbers" into text; any other type leaves text as
// it was.
void SequenceTypeToText(int sequenceType, std::string &text);
// "random" -> 0, "range" -> 1, anything else (the empty text included) -> 2.
std::uint8_t TextToSequenceType(const std::string &text);

class TLotterySequence : public TObject {
public:
    TLotterySequence() = default;
    // A copy with its own copy of Numbers (null stays null).
    std::unique_ptr<TLotterySequence> Clone() const;

    std::uint8_t SequenceType = lstRandom;
    std::unique_ptr<TIntList> Numbers; // ball numbers at 0, 1, 2, ...; may be null
    std::uint16_t HowMany = 0;
    std::string Name;
    bool Reuse = false;
    bool Sort = false;
    // A pool of its own (a game's bonus numbers): when the rule's stage
    // starts, the balls of earlier stages leave the drum, so only the rule's
    // own balls can be picked. Stored as "n.apart" where it is set.
    bool Apart = false;
    // The rule's stage takes only balls of its own numbers; balls of earlier
    // stages still in the drum roll on but are never picked. Off, any ball
    // in the drum may be picked, as in the first versions. Stored as
    // "n.ownballs" where it is off.
    bool OwnBalls = true;
};

// The rules in ascending index order; owns them. Rules added with Add sit at
// 1, 2, 3, ...; the options dialog replaces rules with Put and deletes them
// with DeleteNonNil, which leaves gaps.
class TLotterySequenceList : public TSparseList {
public:
    TLotterySequenceList() : TSparseList(true) {}

    // The rule at index, or null.
    TLotterySequence *Sequence(int index) const { return static_cast<TLotterySequence *>(Get(index)); }
    // A new list with copies of all rules at the same indexes.
    std::unique_ptr<TLotterySequenceList> Clone() const;
    // Writes the rules, then "count" and "bigname".
    void SaveToIni(Tinifile &ini, const std::string &section, const std::string &bigName) const;
    // Clears the list and reads it back; loaded rules sit at 1..count. A
    // "count" above 255 reads 255 rules, a negative one none. A "data" piece
    // that is not a whole number raises EConvertError; the rules read before
    // it stay.
    void LoadFromIni(Tinifile &ini, const std::string &section);

    static constexpr int MaxLoadedRules = 255;
};
