#pragma once
// What the rack holds in a pick: the numbers picked so far, slot by slot, and
// the pick's groups (the main numbers, then each bonus pool) by their sizes.
// The pick session owns it; the rack view shows it (and animates the way a
// ball rolls in and a sort goes, which changes nothing here).
#include <array>
#include <cstdint>
#include <vector>

// The pick's groups over the rack's slots, by their sizes in slot order (the
// main numbers, then each bonus pool): which group each slot is in, and where
// a divider stands between two groups. Slots past the sizes join the last
// group; a size of 0 or less makes no group. Kept for every slot a rack can
// have, so a change of the slot count needs no new sizes.
class TRackGroups {
public:
    static constexpr int MaxSlots = 199;

    // Takes the sizes; true when some slot's group changed.
    bool SetSizes(const std::vector<int> &Sizes);
    // The group (from 0) of a slot (from 1); 0 outside 1 to MaxSlots.
    int GroupOf(int Slot) const;
    // The sizes of the groups over the first Slots slots (one group when
    // none were given; none for no slots).
    std::vector<int> Sizes(int Slots) const;
    // The slots, among the first Slots, that begin a group after the first:
    // a divider stands at the left of each.
    std::vector<int> Dividers(int Slots) const;

private:
    // Index 0 is not used.
    std::array<std::uint8_t, MaxSlots + 2> group_{};
};

class TRackContents {
public:
    // Slots a rack can have: one per ball to pick, at most one less than the
    // ball numbers 0 to 200 (the rack keeps one spare slot to its right).
    static constexpr int MaxSlots = TRackGroups::MaxSlots;
    // The number of an empty slot.
    static constexpr int Empty = 201;

    TRackContents();

    // The slots (from 1) and the group sizes, in slot order: slots past the
    // sizes join the last group. A slot count outside 1 to MaxSlots keeps
    // the one before. Empties the slots.
    void SetUp(int Slots, const std::vector<int> &GroupSizes);
    int Slots() const { return slots_; }
    // The group (from 0) of a slot (from 1); 0 outside the slots.
    int GroupOf(int Slot) const;
    // The sizes of the groups over the slots (one group when none were given).
    std::vector<int> GroupSizes() const { return groups_.Sizes(slots_); }

    void Clear();
    // Puts Number (0 to 200) into the first empty slot and returns that slot;
    // 0 when the number is out of range or every slot is filled.
    int Add(int Number);
    // The number in a slot (from 1); Empty for an empty slot or outside.
    int SlotNumber(int Slot) const;
    // The numbers of the filled slots, in slot order.
    std::vector<int> Numbers() const;
    bool Full() const;
    // Puts every group's numbers in ascending order within its own slots.
    void Sort();

private:
    int slots_ = 6;
    // Index 0 is not used.
    std::array<std::uint8_t, MaxSlots + 2> number_ {};
    TRackGroups groups_;
};
