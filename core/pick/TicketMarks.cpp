/*
 * Holds three per-number flag lists (highlighted, bonus, available), each indexed 0 to 200,
 * together with running counts, so limits are checked without scanning. Highlight and bonus share
 * one limited setter. Availability has its own rule, which counts only numbers from StartNumber
 * on. Changing the range or a limit clears the marks or recounts the numbers in play, so the
 * counts keep matching the lists.
 */
#include "core/pick/TicketMarks.h"

#include <algorithm>

TTicketMarks::TTicketMarks()
{
    highlighted_.Quiet = true;
    bonus_.Quiet = true;
    available_.Quiet = true;
    // With the defaults (start at 1, up to 200), this puts 1 to 200 in play and sets the count to
    // 200.
    MakeAllAvailable();
}

void TTicketMarks::Assign(const TTicketMarks &Other)
{
    if (&Other == this)
        return;
    // Copies every number 0 to 200, whatever Other's range. The counts are then taken over as they
    // are rather than recounted.
    for (int n = 0; n <= MaxNumber; ++n) {
        highlighted_.SetValue(n, Other.IsHighlighted(n) ? 1 : 0);
        bonus_.SetValue(n, Other.IsBonus(n) ? 1 : 0);
        available_.SetValue(n, Other.IsAvailable(n) ? 1 : 0);
    }
    checking_ = Other.checking_;
    startAtZero_ = Other.startAtZero_;
    maxNumbers_ = Other.maxNumbers_;
    maxHighlighted_ = Other.maxHighlighted_;
    maxBonus_ = Other.maxBonus_;
    availableCount_ = Other.availableCount_;
    highlightCount_ = Other.highlightCount_;
    bonusCount_ = Other.bonusCount_;
}

bool TTicketMarks::Flag(const TIntList &List, int Number)
{
    // A number with no entry in the list reads as unmarked.
    if (Number < 0 || Number > MaxNumber || List.Get(Number) == nullptr)
        return false;
    return const_cast<TIntList &>(List).GetValue(Number) != 0;
}

bool TTicketMarks::IsHighlighted(int Number) const { return Flag(highlighted_, Number); }

bool TTicketMarks::IsBonus(int Number) const { return Flag(bonus_, Number); }

bool TTicketMarks::IsAvailable(int Number) const { return Flag(available_, Number); }

bool TTicketMarks::InRange(int Number) const
{
    return Number >= StartNumber() && Number <= maxNumbers_;
}

bool TTicketMarks::SetLimited(TIntList &List, int &Count, int Limit, int Number, bool On)
{
    // A request for the state a number already has is refused, so the count changes only when the
    // list does.
    if (!InRange(Number) || Flag(List, Number) == On)
        return false;
    if (On) {
        // The limit applies only while checking is on. With a limit of 6, a seventh mark is
        // refused; with checking off, any number of marks can be set.
        if (checking_ && Count >= Limit)
            return false;
        ++Count;
    } else if (Count > 0) {
        --Count;
    }
    List.SetValue(Number, On ? 1 : 0);
    return true;
}

bool TTicketMarks::SetHighlighted(int Number, bool On)
{
    return SetLimited(highlighted_, highlightCount_, maxHighlighted_, Number, On);
}

bool TTicketMarks::SetBonus(int Number, bool On)
{
    return SetLimited(bonus_, bonusCount_, maxBonus_, Number, On);
}

bool TTicketMarks::SetAvailable(int Number, bool On)
{
    // Number 0 passes this test even when the ticket starts at 1.
    if (Number < 0 || Number > maxNumbers_ || IsAvailable(Number) == On)
        return false;
    // Only numbers from StartNumber on are counted, so 0 on a ticket starting at 1 changes no
    // count.
    if (Number >= StartNumber()) {
        if (On) {
            ++availableCount_;
        } else {
            // With MaxHighlighted 6, a removal is refused once 7 numbers are in play, so at least
            // 7 always stay.
            if (checking_ && availableCount_ <= maxHighlighted_ + 1)
                return false;
            if (availableCount_ > 0)
                --availableCount_;
        }
    }
    available_.SetValue(Number, On ? 1 : 0);
    return true;
}

void TTicketMarks::ClearMarks()
{
    highlighted_.Clear();
    bonus_.Clear();
    highlightCount_ = 0;
    bonusCount_ = 0;
}

void TTicketMarks::MakeAllAvailable()
{
    // Numbers outside the range are left as they are; the count is set directly, so a range of 1
    // to 49 gives 49.
    for (int n = StartNumber(); n <= maxNumbers_; ++n)
        available_.SetValue(n, 1);
    availableCount_ = maxNumbers_ - StartNumber() + 1;
}

void TTicketMarks::RecountAvailable()
{
    int count = 0;
    for (int n = StartNumber(); n <= maxNumbers_; ++n)
        if (IsAvailable(n))
            ++count;
    availableCount_ = count;
}

bool TTicketMarks::SetStartAtZero(bool On)
{
    // Turning the start at zero off is refused when no more than MaxHighlighted numbers are in
    // play.
    if (On == startAtZero_ || (!On && availableCount_ <= maxHighlighted_))
        return false;
    startAtZero_ = On;
    if (On) {
        SetAvailable(0, true);
    } else {
        // Written straight to the lists, because 0 is now outside the range and the setters would
        // refuse it; the recount below then corrects the count in play.
        available_.SetValue(0, 0);
        highlighted_.SetValue(0, 0);
        bonus_.SetValue(0, 0);
    }
    RecountAvailable();
    return true;
}

bool TTicketMarks::SetMaxNumbers(int Value)
{
    Value = std::min(Value, MaxNumber);
    // For example, starting at 1 with MaxHighlighted 6, a value of 5 is refused and 6 is accepted.
    if (Value == maxNumbers_ || Value < 0 || Value + (startAtZero_ ? 1 : 0) < maxHighlighted_)
        return false;
    maxNumbers_ = Value;
    ClearMarks();
    RecountAvailable();
    return true;
}

bool TTicketMarks::SetMaxHighlighted(int Value)
{
    if (Value > availableCount_ || Value == maxHighlighted_)
        return false;
    maxHighlighted_ = Value;
    ClearMarks();
    return true;
}

bool TTicketMarks::SetMaxBonus(int Value)
{
    if (Value == maxBonus_)
        return false;
    maxBonus_ = Value;
    // Only the bonus marks are cleared; highlights stay.
    bonus_.Clear();
    bonusCount_ = 0;
    return true;
}

std::vector<int> TTicketMarks::HighlightedNumbers() const
{
    std::vector<int> numbers;
    // The loop runs by number, so the result is ascending.
    for (int n = 0; n <= maxNumbers_; ++n)
        if (IsHighlighted(n))
            numbers.push_back(n);
    return numbers;
}
