/*
 * Stores pointers by index in fixed pages: the head list holds page 0 and links to a chain of
 * further lists, page k lying k steps down. Put walks the chain, creating pages as needed and
 * setting each visited list's read cache; Get walks the same way and refreshes the caches. Only
 * the head's FirstIndex and LastIndex describe the whole list, and VisitItems, ForEachItem and
 * FindNonNil scan between them. Clear tears the chain down iteratively, and Reset returns the head
 * to empty.
 */
#include "core/storage/sparselist.h"

#include <climits>

TSparseList::TSparseList(bool ownsObjects) : ownsObjects_(ownsObjects)
{
    // slots_ is a plain array that the member initializers do not cover, so it is nulled here.
    for (auto &s : slots_)
        s = nullptr;
}

TSparseList::~TSparseList()
{
    // Qualified so the call names this class's Clear explicitly; in a destructor a derived
    // override would not run anyway.
    TSparseList::Clear();
}

void TSparseList::Reset()
{
    firstIndex_ = 0;
    lastIndex_ = 0;
    nextPage_ = nullptr;
    cachedItem_ = nullptr;
    hasItems_ = false;
    for (auto &s : slots_)
        s = nullptr;
}

TObject *TSparseList::Get(int index) const
{
    if (index < 0 || !hasItems_)
        return nullptr;
    // Example: index 457 is page 2, slot 57, two links down the chain.
    const int page = index / PageSize;
    const int slot = index % PageSize;
    if (slot == cachedSlot_ && page == cachedPage_)
        return cachedItem_;

    // Walk the chain of page lists; each one answers for its own page 0 and
    // passes the rest on to its successor with the page number less one.
    const TSparseList *node = this;
    int p = page;
    TObject *item = nullptr;
    for (;;) {
        if (p == 0) {
            item = node->slots_[slot];
            break;
        }
        node = node->nextPage_;
        --p;
        if (node == nullptr || !node->hasItems_)
            break;
        if (slot == node->cachedSlot_ && p == node->cachedPage_) {
            item = node->cachedItem_;
            break;
        }
    }
    // The answer, a miss included, is also cached in the list that held it, so the next read of
    // that index stops there; the head's cache is set below.
    if (node != nullptr && node != this && node->hasItems_) {
        node->cachedSlot_ = slot;
        node->cachedPage_ = p;
        node->cachedItem_ = item;
    }
    cachedSlot_ = slot;
    cachedPage_ = page;
    cachedItem_ = item;
    return item;
}

bool TSparseList::Put(int index, TObject *item)
{
    if (index < 0)
        throw ESparseListError("negative index " + std::to_string(index));
    const bool wasEmpty = !hasItems_;
    const int page = index / PageSize;
    const int slot = index % PageSize;

    TSparseList *node = this;
    int p = page;
    for (;;) {
        // Every list passed on the way is marked non-empty and gets its cache set to the new item,
        // relative to its own page, so cached reads agree with this write.
        node->hasItems_ = true;
        node->cachedSlot_ = slot;
        node->cachedPage_ = p;
        node->cachedItem_ = item;
        if (p == 0)
            break;
        if (node->nextPage_ == nullptr)
            node->nextPage_ = new TSparseList(ownsObjects_);
        node = node->nextPage_;
        --p;
    }

    TObject *&target = node->slots_[slot];
    // In an owning list an occupied slot already lies inside the range, so the range update is
    // skipped and false is returned; a non-owning list always goes on to the range update.
    if (target != nullptr && ownsObjects_) {
        // Storing the item that is already there must not destroy it.
        if (target != item)
            delete target;
        target = item;
        return false;
    }
    target = item;

    // wasEmpty was read before the walk set hasItems_. A first write sets both bounds: Put(7) on
    // an empty list gives FirstIndex = LastIndex = 7 and Count 1.
    if (wasEmpty) {
        firstIndex_ = index;
        lastIndex_ = index;
    } else {
        if (index < firstIndex_)
            firstIndex_ = index;
        if (index > lastIndex_)
            lastIndex_ = index;
    }
    return true;
}

int TSparseList::Add(TObject *item)
{
    // Checked before LastIndex + 1 could overflow int.
    if (lastIndex_ == INT_MAX)
        throw ESparseListError("sparse list full");
    const int index = lastIndex_ + 1;
    Put(index, item);
    return index;
}

int TSparseList::Count() const
{
    if (!hasItems_)
        return 0;
    // A span, not an occupancy: items at 3 and 10 give 8.
    return lastIndex_ - firstIndex_ + 1;
}

void TSparseList::Clear()
{
    // Unlink the chain first and destroy its pages one by one, so a long
    // chain never recurses deeply.
    TSparseList *next = nextPage_;
    nextPage_ = nullptr;
    while (next != nullptr) {
        TSparseList *after = next->nextPage_;
        next->nextPage_ = nullptr;
        delete next;
        next = after;
    }
    // Each page deleted above ran Clear in its own destructor and destroyed its items, so only
    // page 0's slots remain here.
    if (hasItems_ && ownsObjects_) {
        for (auto &s : slots_) {
            if (s != nullptr) {
                // The slot is nulled before the delete, so it never holds a destroyed pointer.
                TObject *old = s;
                s = nullptr;
                delete old;
            }
        }
    }
    Reset();
}

template <class F>
bool TSparseList::VisitItems(F &&f) const
{
    if (!hasItems_)
        return false;
    // Pages before FirstIndex's page are skipped, and the first and last pages are cut to the
    // slots inside the range; f returning true stops the scan and makes VisitItems return true.
    const int firstPage = firstIndex_ / PageSize;
    const int lastPage = lastIndex_ / PageSize;
    const TSparseList *node = this;
    for (int page = 0; node != nullptr && page <= lastPage; ++page, node = node->nextPage_) {
        if (page < firstPage || !node->hasItems_)
            continue;
        const int lo = page == firstPage ? firstIndex_ % PageSize : 0;
        const int hi = page == lastPage ? lastIndex_ % PageSize : PageSize - 1;
        for (int s = lo; s <= hi; ++s)
            if (node->slots_[s] != nullptr && f(page * PageSize + s, node->slots_[s]))
                return true;
    }
    return false;
}

void TSparseList::ForEachItem(const std::function<void(int, TObject *)> &f) const
{
    VisitItems([&](int index, TObject *item) {
        f(index, item);
        return false;
    });
}

int TSparseList::FindNonNil(int n) const
{
    int seen = 0;
    int found = -1;
    // seen counts non-null items in ascending index order, and the n-th stops the scan. Example:
    // with items at 1, 4 and 9, n = 1 gives index 4.
    if (n >= 0 && VisitItems([&](int index, TObject *) {
            if (seen++ != n)
                return false;
            found = index;
            return true;
        }))
        return found;
    throw ESparseListError("non_nil item not found");
}

void TSparseList::DeleteNonNil(int n)
{
    const int index = FindNonNil(n);
    // On an owning list Put destroys the old item; the Get after it reads back through the cache
    // that Put has just set.
    Put(index, nullptr);
    if (Get(index) != nullptr)
        throw ESparseListError("delete_non_nil failed: pointer non nil");
}
