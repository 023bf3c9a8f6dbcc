#pragma once
// TIntStack: an ordered list of integers kept as decimal texts, duplicates
// allowed, in insertion order. The ticket remembers the order in which its
// numbers were marked with it. There is no pop.
#include <string>
#include <vector>

class TIntStack {
public:
    // Appends the decimal text of n.
    void Push(int n);
    // Position of the first entry equal to the decimal text of n, or -1.
    int IndexOf(int n) const;
    // Deletes the first such entry, if any.
    void Remove(int n);
    // Push(n) only when n is not there yet.
    void AddUnique(int n);
    void Clear() { strings_.clear(); }
    int Count() const { return int(strings_.size()); }
    // The entry at position i (0 <= i < Count()).
    const std::string &Strings(int i) const { return strings_.at(size_t(i)); }
    const std::vector<std::string> &Entries() const { return strings_; }

private:
    std::vector<std::string> strings_;
};
