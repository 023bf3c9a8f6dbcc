#pragma once
// TStringHash: a text-keyed map of objects. 256 buckets chosen by
// THashtable::HashOf, kept in a TsparseObjList; each bucket is a TobjTree.
// The hash owns every object put into it.
#include "core/storage/objtree.h"
#include "core/storage/sparselist.h"

#include <string>
#include <string_view>
#include <vector>

class TStringHash : public TObject {
public:
    TStringHash() = default;
    // A hash whose objects are kept elsewhere (ownsObjects false): Put
    // then replaces an object without destroying it.
    explicit TStringHash(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    // The object under key, or null.
    TObject *Get(std::string_view key) const;
    // Stores obj under key; an earlier object under that key is destroyed.
    void Put(std::string_view key, TObject *obj);
    // The place of key's object, made (holding null, created set) when the
    // key is new: one hash and one walk for a look-up that may store.
    TObject *&Slot(std::string_view key, bool &created);
    // Every key, sorted by TextLess (case-insensitive, ties by bytes).
    std::vector<std::string> Keys() const;
    // Calls f(key, obj) for every entry, in no particular order.
    void ForEach(const std::function<void(const std::string &, TObject *)> &f) const;

protected:
    // The nodes of every bucket's tree; declared first, so it goes after
    // the trees.
    TobjTreeNodes nodes_;
    TsparseObjList Buckets;

private:
    bool ownsObjects_ = true;
};
