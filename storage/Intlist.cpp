/*
 * Stores small integers sparsely: each index is cut to 16 bits and each value to one byte, kept in
 * a TVariant cell that is made on the first write.
 */
#include "storage/Intlist.h"

#include <cstdint>

void TIntList::SetValue(int index, int value)
{
    // The index wraps, so -1 maps to 65535 and 65537 to 1; GetValue and HasValue cut it the same
    // way, so all three reach the same cell.
    const int i = std::uint16_t(index);
    auto *cell = static_cast<TVariant *>(Get(i));
    if (cell == nullptr) {
        cell = new TVariant;
        Put(i, cell);
    }
    // Only the low byte is kept, so 300 reads back as 44.
    cell->Value[0] = std::uint8_t(value);
}

int TIntList::GetValue(int index)
{
    const int i = std::uint16_t(index);
    LastGetOk = true;
    if (auto *cell = static_cast<TVariant *>(Get(i)))
        return cell->Value[0];
    // For a missing cell, LastGetOk stays false; a Quiet list answers 0, any other list raises.
    LastGetOk = false;
    if (Quiet)
        return 0;
    throw EIntListError("unable to get value (" + std::to_string(i) + ")");
}

bool TIntList::HasValue(int index) const
{
    return Get(std::uint16_t(index)) != nullptr;
}

std::unique_ptr<TIntList> TIntList::Clone() const
{
    auto copy = std::make_unique<TIntList>();
    copy->Quiet = Quiet;
    ForEachItem([&](int index, TObject *item) {
        copy->Put(index, TVariant::CreateCopy(*static_cast<TVariant *>(item)));
    });
    return copy;
}
