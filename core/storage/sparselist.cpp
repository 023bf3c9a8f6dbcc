#include "core/storage/sparselist.h"

#include <climits>

TSparseList::TSparseList(bool ownsObjects) : FOwnsObjects(ownsObjects)
{
    for (auto &s : FSlots)
        s = nullptr;
}

TSparseList::~TSparseList()
{
    TSparseList::Clear();
}

void TSparseList::Reset()
{
    FFirstIndex = 0;
    FLastIndex = 0;
    FNextPage = nullptr;
    FCachedItem = nullptr;
    FHasItems = false;
    for (auto &s : FSlots)
        s = nullptr;
}

TObject *TSparseList::Get(int index) const
{
    if (index < 0 || !FHasItems)
        return nullptr;
    const int page = index / PageSize;
    const int slot = index % PageSize;
    if (slot == FCachedSlot && page == FCachedPage)
        return FCachedItem;

    // Walk the chain of page lists; each one answers for its own page 0 and
    // passes the rest on to its successor with the page number less one.
    const TSparseList *node = this;
    int p = page;
    TObject *item = nullptr;
    for (;;) {
        if (p == 0) {
            item = node->FSlots[slot];
            break;
        }
        node = node->FNextPage;
        --p;
        if (node == nullptr || !node->FHasItems)
            break;
        if (slot == node->FCachedSlot && p == node->FCachedPage) {
            item = node->FCachedItem;
            break;
        }
    }
    if (node != nullptr && node != this && node->FHasItems) {
        node->FCachedSlot = slot;
        node->FCachedPage = p;
        node->FCachedItem = item;
    }
    FCachedSlot = slot;
    FCachedPage = page;
    FCachedItem = item;
    return item;
}

bool TSparseList::Put(int index, TObject *item)
{
    if (index < 0)
        throw ESparseListError("negative index " + std::to_string(index));
    const bool wasEmpty = !FHasItems;
    const int page = index / PageSize;
    const int slot = index % PageSize;

    TSparseList *node = this;
    int p = page;
    for (;;) {
        node->FHasItems = true;
        node->FCachedSlot = slot;
        node->FCachedPage = p;
        node->FCachedItem = item;
        if (p == 0)
            break;
        if (node->FNextPage == nullptr)
            node->FNextPage = new TSparseList(FOwnsObjects);
        node = node->FNextPage;
        --p;
    }

    TObject *&target = node->FSlots[slot];
    if (target != nullptr && FOwnsObjects) {
        // Storing the item that is already there must not destroy it.
        if (target != item)
            delete target;
        target = item;
        return false;
    }
    target = item;

    if (wasEmpty) {
        FFirstIndex = index;
        FLastIndex = index;
    } else {
        if (index < FFirstIndex)
            FFirstIndex = index;
        if (index > FLastIndex)
            FLastIndex = index;
    }
    return true;
}

int TSparseList::Add(TObject *item)
{
    if (FLastIndex == INT_MAX)
        throw ESparseListError("sparse list full");
    const int index = FLastIndex + 1;
    Put(index, item);
    return index;
}

int TSparseList::Count() const
{
    if (!FHasItems)
        return 0;
    return FLastIndex - FFirstIndex + 1;
}

void TSparseList::Clear()
{
    // Unlink the chain first and destroy its pages one by one, so a long
    // chain never recurses deeply.
    TSparseList *next = FNextPage;
    FNextPage = nullptr;
    while (next != nullptr) {
        TSparseList *after = next->FNextPage;
        next->FNextPage = nullptr;
        delete next;
        next = after;
    }
    if (FHasItems && FOwnsObjects) {
        for (auto &s : FSlots) {
            if (s != nullptr) {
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
    if (!FHasItems)
        return false;
    const int firstPage = FFirstIndex / PageSize;
    const int lastPage = FLastIndex / PageSize;
    const TSparseList *node = this;
    for (int page = 0; node != nullptr && page <= lastPage; ++page, node = node->FNextPage) {
        if (page < firstPage || !node->FHasItems)
            continue;
        const int lo = page == firstPage ? FFirstIndex % PageSize : 0;
        const int hi = page == lastPage ? FLastIndex % PageSize : PageSize - 1;
        for (int s = lo; s <= hi; ++s)
            if (node->FSlots[s] != nullptr && f(page * PageSize + s, node->FSlots[s]))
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
    Put(index, nullptr);
    if (Get(index) != nullptr)
        throw ESparseListError("delete_non_nil failed: pointer non nil");
}
