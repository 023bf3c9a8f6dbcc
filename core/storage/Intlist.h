#pragma once
// TIntList: a sparse map from a 16-bit index to a one-byte value; the
// program's set-of-balls type. Indexed by ball number (0..200) with the value
// 1 or 0, or a list of ball numbers at indexes 0, 1, 2, ...
//
// Indexes are cut to their low 16 bits and values to their low 8 bits, so
// SetValue(65536 + 5, 300) stores 44 at index 5. A stored 0 is a present
// index with the value false. GetValue of a missing index raises
// EIntListError "unable to get value (<index>)" unless Quiet is set, in which
// case it yields 0; either way LastGetOk tells whether the index was found.
#include "core/storage/sparselist.h"

#include <memory>

class EIntListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIntList : public TSparseList {
public:
    TIntList() : TSparseList(true) {}

    void SetValue(int index, int value);
    int GetValue(int index);
    // Whether a cell exists at index (cut to 16 bits), without touching
    // LastGetOk.
    bool HasValue(int index) const;
    // An independent copy with the same Quiet and a copy of every cell.
    std::unique_ptr<TIntList> Clone() const;
    // Makes this list hold the same cells as source, as a Clone would (its
    // own Quiet is kept). When it already has cells at exactly source's
    // indexes only the values are copied, so refreshing a copy from an
    // unchanged list allocates nothing.
    void CopyFrom(const TIntList &source);

    bool LastGetOk = false;
    bool Quiet = false;
};
