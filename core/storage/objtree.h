#pragma once
// TobjTree: a search tree of text keys and object items. Keys are compared
// byte by byte (case matters). An owning tree destroys an item it replaces
// and every item when it is destroyed.
//
// The tree is kept balanced (AVL: the heights of a node's two subtrees differ
// by at most one), so every lookup and insert costs O(log n) comparisons
// whatever the order of the keys: a file written sorted, or one whose keys
// were chosen to fall into the same hash bucket, loads in O(n log n). All
// walks are iterative; the height is at most 1.44 log2(n), so the insert path
// fits a small fixed stack.
#include "core/storage/SimpleObjs.h"
#include "core/storage/blockpool.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TobjTreeNode {
    std::string Key;
    TObject *Item;
    TobjTreeNode *Left = nullptr;
    TobjTreeNode *Right = nullptr;
    std::int8_t Height = 1;
};

// Where trees keep their nodes (a tree never removes a node). The trees of
// one hash share one storage.
using TobjTreeNodes = TBlockPool<TobjTreeNode>;

class TobjTree : public TObject {
public:
    // nodes: the storage to take nodes from, which must outlive the tree;
    // null: the tree keeps its own.
    explicit TobjTree(bool ownsObjects, TobjTreeNodes *nodes = nullptr);
    ~TobjTree() override;
    TobjTree(const TobjTree &) = delete;
    TobjTree &operator=(const TobjTree &) = delete;

    // The item stored under key, or null.
    TObject *Find(std::string_view key) const;
    // Stores item under key, replacing (and when owning destroying) an
    // earlier item under the same key.
    void Insert(std::string_view key, TObject *item);
    // The place of key's item: the existing one, or a new node's (holding
    // null, created set) made in one walk down the tree. The place stays
    // valid as long as the tree.
    TObject *&Slot(std::string_view key, bool &created);
    // Calls f(key, item) for every node, in ascending key order.
    void ForEachInOrder(const std::function<void(const std::string &, TObject *)> &f) const;

    // Number of keys, and the height of the tree (0 when empty).
    int Count() const { return count_; }
    int Height() const;

    const bool OwnsObjects;

private:
    using Node = TobjTreeNode;
    static int HeightOf(const Node *n) { return n != nullptr ? n->Height : 0; }
    static void Rebalance(Node *&n);

    Node *root_ = nullptr;
    int count_ = 0;
    TobjTreeNodes ownNodes_;
    TobjTreeNodes *nodes_;
};
