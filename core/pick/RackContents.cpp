/*
 * Keeps the rack's picked numbers in a byte array indexed by slot from 1, with Empty (201) marking
 * a free slot, next to a TRackGroups table that gives every possible slot its group. SetUp fixes
 * the slot count and groups and empties the rack. Add then fills slots left to right, and Sort
 * reorders numbers only among slots of the same group.
 */
#include "core/pick/RackContents.h"

#include <algorithm>

TRackContents::TRackContents()
{
    Clear();
}

bool TRackGroups::SetSizes(const std::vector<int> &Sizes)
{
    // Built in a fresh array so that comparing it with the old one tells whether any slot's group
    // changed.
    std::array<std::uint8_t, MaxSlots + 2> groups{};
    int slot = 1;
    int group = 0;
    for (const int size : Sizes) {
        // Groups are stored as bytes, so numbering stops at 255.
        if (slot > MaxSlots || group >= 255)
            break;
        for (int k = 0; k < size && slot <= MaxSlots; ++k)
            groups[std::size_t(slot++)] = std::uint8_t(group);
        // Sizes {5, 2} put slots 1 to 5 in group 0 and slots 6 and 7 in group 1. A size of 0 or
        // less adds no slots and does not advance the group.
        if (size > 0)
            ++group;
    }
    // With no sizes given, group is still 0, so every slot falls in group 0.
    const auto last = std::uint8_t(std::max(group - 1, 0));
    for (; slot <= MaxSlots; ++slot)
        groups[std::size_t(slot)] = last;
    if (groups == group_)
        return false;
    group_ = groups;
    return true;
}

int TRackGroups::GroupOf(int Slot) const
{
    return Slot >= 1 && Slot <= MaxSlots ? group_[std::size_t(Slot)] : 0;
}

std::vector<int> TRackGroups::Sizes(int Slots) const
{
    std::vector<int> sizes;
    for (int i = 1; i <= std::min(Slots, MaxSlots); ++i) {
        // A size starts at slot 1 and wherever the group changes. Groups 0,0,0,0,0,1 over 6 slots
        // give {5, 1}; a slot count below 1 gives an empty list.
        if (i == 1 || group_[std::size_t(i)] != group_[std::size_t(i - 1)])
            sizes.push_back(0);
        ++sizes.back();
    }
    return sizes;
}

std::vector<int> TRackGroups::Dividers(int Slots) const
{
    std::vector<int> slots;
    // For the groups {5, 1} this returns {6}.
    for (int i = 2; i <= std::min(Slots, MaxSlots); ++i)
        if (group_[std::size_t(i)] != group_[std::size_t(i - 1)])
            slots.push_back(i);
    return slots;
}

void TRackContents::SetUp(int Slots, const std::vector<int> &GroupSizes)
{
    if (Slots >= 1 && Slots <= MaxSlots)
        slots_ = Slots;
    groups_.SetSizes(GroupSizes);
    Clear();
}

int TRackContents::GroupOf(int Slot) const
{
    return Slot >= 1 && Slot <= slots_ ? groups_.GroupOf(Slot) : 0;
}

void TRackContents::Clear()
{
    number_.fill(std::uint8_t(Empty));
}

int TRackContents::Add(int Number)
{
    // An out-of-range number returns 0, exactly as a full rack does.
    if (Number < 0 || Number > 200)
        return 0;
    for (int i = 1; i <= slots_; ++i)
        if (number_[std::size_t(i)] == Empty) {
            number_[std::size_t(i)] = std::uint8_t(Number);
            return i;
        }
    return 0;
}

int TRackContents::SlotNumber(int Slot) const
{
    return Slot >= 1 && Slot <= slots_ ? number_[std::size_t(Slot)] : Empty;
}

std::vector<int> TRackContents::Numbers() const
{
    std::vector<int> numbers;
    for (int i = 1; i <= slots_; ++i)
        if (number_[std::size_t(i)] != Empty)
            numbers.push_back(number_[std::size_t(i)]);
    return numbers;
}

bool TRackContents::Full() const
{
    return int(Numbers().size()) == slots_;
}

void TRackContents::Sort()
{
    // Each slot takes the least number of its group from there on (empty
    // slots, Empty, sort last).
    for (int i = 1; i <= slots_; ++i) {
        // This is a selection sort restricted to each group. Empty is larger than any number, so
        // free slots end up last: a group holding 12, 3, Empty, 7 becomes 3, 7, 12, Empty.
        int best = i;
        for (int j = i + 1; j <= slots_; ++j)
            if (groups_.GroupOf(j) == groups_.GroupOf(i) && number_[std::size_t(j)] < number_[std::size_t(best)])
                best = j;
        std::swap(number_[std::size_t(i)], number_[std::size_t(best)]);
    }
}
