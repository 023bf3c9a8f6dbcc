/*
 * Keeps each integer as its decimal text in a vector, so IndexOf, Remove and AddUnique all compare
 * texts; std::to_string gives one spelling per value, so text equality matches integer equality.
 */
#include "core/storage/intstack.h"

void TIntStack::Push(int n)
{
    strings_.push_back(std::to_string(n));
}

int TIntStack::IndexOf(int n) const
{
    const std::string text = std::to_string(n);
    for (size_t i = 0; i < strings_.size(); ++i)
        if (strings_[i] == text)
            return int(i);
    return -1;
}

void TIntStack::Remove(int n)
{
    const int i = IndexOf(n);
    if (i >= 0)
        strings_.erase(strings_.begin() + i);
}

void TIntStack::AddUnique(int n)
{
    if (IndexOf(n) == -1)
        Push(n);
}
