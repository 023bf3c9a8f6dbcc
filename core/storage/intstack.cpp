#include "core/storage/intstack.h"

void TIntStack::Push(int n)
{
    FStrings.push_back(std::to_string(n));
}

int TIntStack::IndexOf(int n) const
{
    const std::string text = std::to_string(n);
    for (size_t i = 0; i < FStrings.size(); ++i)
        if (FStrings[i] == text)
            return int(i);
    return -1;
}

void TIntStack::Remove(int n)
{
    const int i = IndexOf(n);
    if (i >= 0)
        FStrings.erase(FStrings.begin() + i);
}

void TIntStack::AddUnique(int n)
{
    if (IndexOf(n) == -1)
        Push(n);
}
