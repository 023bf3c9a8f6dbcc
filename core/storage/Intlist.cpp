#include "core/storage/Intlist.h"

#include <cstdint>

void TIntList::SetValue(int index, int value)
{
    const int i = std::uint16_t(index);
    auto *cell = static_cast<TVariant *>(Get(i));
    if (cell == nullptr) {
        cell = new TVariant;
        Put(i, cell);
    }
    cell->Value[0] = std::uint8_t(value);
}

int TIntList::GetValue(int index)
{
    const int i = std::uint16_t(index);
    LastGetOk = true;
    if (auto *cell = static_cast<TVariant *>(Get(i)))
        return cell->Value[0];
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

void TIntList::CopyFrom(const TIntList &source)
{
    if (&source == this)
        return;
    // The cells can be kept when this list has a cell wherever source has
    // one, no others, and the range a fresh copy would have (from source's
    // first cell to its last). Values are copied on the way; a difference
    // found part-way falls back to a fresh copy. Both walks visit cells, not
    // the whole range, so a far-flung index costs no more than a near one.
    int first = -1, last = -1, theirs = 0, ours = 0;
    bool same = true;
    source.ForEachItem([&](int index, TObject *item) {
        if (!same)
            return;
        if (first < 0)
            first = index;
        last = index;
        ++theirs;
        if (auto *cell = static_cast<TVariant *>(Get(index)))
            cell->Value = static_cast<const TVariant *>(item)->Value;
        else
            same = false;
    });
    if (same && theirs > 0 && FirstIndex() == first && LastIndex() == last) {
        ForEachItem([&](int, TObject *) { ++ours; });
        if (ours == theirs)
            return;
    }
    Clear();
    source.ForEachItem([this](int index, TObject *item) {
        Put(index, TVariant::CreateCopy(*static_cast<const TVariant *>(item)));
    });
}
