/*
 * Maps text keys to objects by choosing a bucket with THashtable::HashOf and keeping each bucket's
 * keys in a TobjTree made on first use, all trees drawing nodes from the one shared pool. Put goes
 * through Slot, so a store costs one hash and one tree walk.
 */
#include "core/storage/stringhash.h"

#include "core/storage/hashtable.h"
#include "core/storage/textconv.h"

#include <algorithm>

TObject *TStringHash::Get(std::string_view key) const
{
    auto *tree = static_cast<TobjTree *>(Buckets.Get(THashtable::HashOf(key)));
    return tree != nullptr ? tree->Find(key) : nullptr;
}

void TStringHash::Put(std::string_view key, TObject *obj)
{
    bool created = false;
    TObject *&slot = Slot(key, created);
    // Null for a new key, so the delete then does nothing; storing the same pointer again keeps
    // it.
    if (slot != obj && ownsObjects_)
        delete slot;
    slot = obj;
}

TObject *&TStringHash::Slot(std::string_view key, bool &created)
{
    const int bucket = THashtable::HashOf(key);
    auto *tree = static_cast<TobjTree *>(Buckets.Get(bucket));
    if (tree == nullptr) {
        tree = new TobjTree(ownsObjects_, &nodes_);
        Buckets.Put(bucket, tree);
    }
    return tree->Slot(key, created);
}

void TStringHash::ForEach(const std::function<void(const std::string &, TObject *)> &f) const
{
    Buckets.ForEachItem([&](int, TObject *tree) { static_cast<TobjTree *>(tree)->ForEachInOrder(f); });
}

std::vector<std::string> TStringHash::Keys() const
{
    std::vector<std::string> keys;
    ForEach([&](const std::string &key, TObject *) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end(), [](const std::string &a, const std::string &b) { return TextLess(a, b); });
    return keys;
}
