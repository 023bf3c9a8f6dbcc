#pragma once
// The marks of a ticket's numbers: available (in play), highlighted (picked
// or chosen) and bonus (a bonus pick), with the limits a ticket puts on them.
// The numbers run from StartNumber (0 or 1) to MaxNumbers (at most 200).
//
// The pick session owns the marks of the main window's two tickets (the
// serving ticket's available balls, the receiving ticket's picked ones); a
// ticket view shows the marks it is given and keeps its own where it stands
// alone (the options dialog). Every setter says whether anything changed, so
// that a view redraws only then.
#include "core/storage/Intlist.h"

#include <vector>

class TTicketMarks {
public:
    static constexpr int MaxNumber = 200;

    TTicketMarks();
    TTicketMarks(const TTicketMarks &) = delete;
    TTicketMarks &operator=(const TTicketMarks &) = delete;

    // Takes every mark, the range and the limits of other.
    void Assign(const TTicketMarks &Other);

    bool IsHighlighted(int Number) const;
    bool IsBonus(int Number) const;
    bool IsAvailable(int Number) const;

    // A number outside StartNumber to MaxNumbers is refused. With checking
    // on, no more than MaxHighlighted (MaxBonus) numbers are marked at once.
    bool SetHighlighted(int Number, bool On);
    bool SetBonus(int Number, bool On);
    // With checking on, a number is taken out of play only while more than
    // MaxHighlighted + 1 stay in it. Number 0 may be in play while the
    // ticket starts at 1 (the preferences list every number 0 to 200); it is
    // kept but not counted, so the limits work on the numbers shown.
    bool SetAvailable(int Number, bool On);

    // Takes every highlight and bonus mark off.
    void ClearMarks();
    // Every number StartNumber to MaxNumbers in play.
    void MakeAllAvailable();

    bool Checking() const { return checking_; }
    void SetChecking(bool On) { checking_ = On; }
    int StartNumber() const { return startAtZero_ ? 0 : 1; }
    bool StartAtZero() const { return startAtZero_; }
    // Starting at zero puts 0 in play; starting at 1 takes 0 off whatever
    // the checking says (a number not shown must not stay in play unseen),
    // but is refused while no more than MaxHighlighted numbers are in play.
    bool SetStartAtZero(bool On);
    int MaxNumbers() const { return maxNumbers_; }
    // Cut to MaxNumber; refused when it would leave fewer numbers than
    // MaxHighlighted. Takes the highlight and bonus marks off.
    bool SetMaxNumbers(int Value);
    int MaxHighlighted() const { return maxHighlighted_; }
    // Refused above the count in play; takes the marks off.
    bool SetMaxHighlighted(int Value);
    int MaxBonus() const { return maxBonus_; }
    // Takes the bonus marks off.
    bool SetMaxBonus(int Value);

    // Numbers in play from StartNumber on, highlighted and bonus marks.
    int AvailableCount() const { return availableCount_; }
    int HighlightCount() const { return highlightCount_; }
    int BonusCount() const { return bonusCount_; }
    // The numbers in play as a list by number (1 in play), 0 to 200.
    TIntList &Available() { return available_; }
    const TIntList &Available() const { return available_; }
    // The highlighted numbers, ascending.
    std::vector<int> HighlightedNumbers() const;

private:
    bool InRange(int Number) const;
    // Sets a highlight or bonus mark, counted in Count and held to Limit.
    bool SetLimited(TIntList &List, int &Count, int Limit, int Number, bool On);
    void RecountAvailable();
    static bool Flag(const TIntList &List, int Number);

    TIntList highlighted_;
    TIntList bonus_;
    TIntList available_;
    bool checking_ = true;
    bool startAtZero_ = false;
    int maxNumbers_ = MaxNumber;
    int maxHighlighted_ = 6;
    int maxBonus_ = 1;
    int availableCount_ = 0;
    int highlightCount_ = 0;
    int bonusCount_ = 0;
};
