#pragma once
// TSparseList: an indexed store of object pointers in which any index of 0 or
// more may be used and gaps cost nothing.
//
// The index space is cut into pages of 200 slots. The list object itself
// holds page 0 (indexes 0..199, every ball number up to 199); page k lives in
// a chain of further page lists reached through NextPage, created on the
// first write above page 0. Each list in the chain remembers the slot, page
// and item of its last read or write, so a repeated read of the same index is
// one comparison.
//
// The head list tracks FirstIndex/LastIndex, the lowest and highest index
// written since the last reset (storing null widens the range too; nothing
// shrinks it until Clear). Count() is the span LastIndex - FirstIndex + 1,
// not the number of non-null items. Callers iterate from FirstIndex() to
// LastIndex() and skip nulls, or use ForEachItem.
//
// Lists filled with Add start at index 1 (Add stores at LastIndex + 1 and a
// reset list has LastIndex 0); lists built with Put(Count(), item) start at 0.
//
// An owning list destroys an item it overwrites (unless the very same pointer
// is stored again), every item on Clear and on destruction.
#include "core/storage/SimpleObjs.h"

#include <functional>
#include <stdexcept>
#include <string>

class ESparseListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSparseList : public TObject {
public:
    static constexpr int PageSize = 200;

    explicit TSparseList(bool ownsObjects = false);
    ~TSparseList() override;
    TSparseList(const TSparseList &) = delete;
    TSparseList &operator=(const TSparseList &) = delete;

    // The item at index, or null. A negative index holds nothing.
    TObject *Get(int index) const;
    // Stores item (null allowed) at index. Returns false when an owning list
    // replaced an occupied slot (the range already covered it), true when the
    // range bookkeeping ran. A negative index raises ESparseListError.
    bool Put(int index, TObject *item);
    // Stores at LastIndex() + 1 and returns that index (1 on a reset list).
    int Add(TObject *item);
    // 0 on a reset list, else LastIndex() - FirstIndex() + 1.
    int Count() const;
    // Destroys the page chain and, when owning, the items; then resets.
    virtual void Clear();
    // The index of the n-th non-null item (n counts from 0) in ascending
    // index order; ESparseListError "non_nil item not found" when there is none.
    virtual int FindNonNil(int n) const;
    // Empties the slot of the n-th non-null item (destroying it when owning).
    virtual void DeleteNonNil(int n);

    int FirstIndex() const { return firstIndex_; }
    int LastIndex() const { return lastIndex_; }
    bool OwnsObjects() const { return ownsObjects_; }
    bool HasItems() const { return hasItems_; }

    // Calls f(index, item) for every non-null item from FirstIndex() to
    // LastIndex(), in ascending order. f must not change the list.
    void ForEachItem(const std::function<void(int, TObject *)> &f) const;

private:
    TObject *slots_[PageSize];
    int firstIndex_ = 0;
    int lastIndex_ = 0;
    bool ownsObjects_;
    TSparseList *nextPage_ = nullptr;
    bool hasItems_ = false;
    mutable int cachedSlot_ = -1;
    mutable int cachedPage_ = -1;
    mutable TObject *cachedItem_ = nullptr;

    void Reset();
    template <class F>
    bool VisitItems(F &&f) const;
};

// A sparse list that always owns its items.
class TsparseObjList : public TSparseList {
public:
    TsparseObjList() : TSparseList(true) {}
};
