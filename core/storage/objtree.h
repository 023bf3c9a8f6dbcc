#pragma once
// TobjTree: an unbalanced search tree of text keys and object items; the
// root node is the tree. Keys are compared byte by byte (case matters). A
// root created empty takes the key of the first insert. An owning tree
// destroys an item it replaces and every item when it is destroyed; child
// nodes inherit the ownership. All walks are iterative, so a degenerate tree
// (keys inserted in sorted order) costs time, never stack.
#include "core/storage/SimpleObjs.h"

#include <functional>
#include <string>
#include <string_view>

class TobjTree : public TObject {
public:
    explicit TobjTree(bool ownsObjects);
    TobjTree(std::string key, TObject *item, bool ownsObjects);
    ~TobjTree() override;
    TobjTree(const TobjTree &) = delete;
    TobjTree &operator=(const TobjTree &) = delete;

    // The item stored under key, or null.
    TObject *Find(std::string_view key) const;
    // Stores item under key, replacing (and when owning destroying) an
    // earlier item under the same key.
    void Insert(std::string_view key, TObject *item);
    // Calls f(key, item) for every node with a key, in ascending key order.
    void ForEachInOrder(const std::function<void(const std::string &, TObject *)> &f) const;

    std::string Key;
    TObject *Item = nullptr;
    bool OwnsObjects;
    bool HasKey = false;
    TobjTree *Left = nullptr;
    TobjTree *Right = nullptr;
};
