/*
 * Stores items in an AVL tree whose nodes come from a block pool, either the tree's own or one
 * shared by the caller. Slot is the single insert path: it walks down while recording the links it
 * followed, hangs a new node at the bottom, then rebalances back up along that path. Insert builds
 * on Slot, while Find and ForEachInOrder only read. The destructor deletes items but never nodes,
 * which are released with their pool.
 */
#include "core/storage/objtree.h"

#include <algorithm>
#include <vector>

TobjTree::TobjTree(bool ownsObjects, TobjTreeNodes *nodes)
    : OwnsObjects(ownsObjects), nodes_(nodes != nullptr ? nodes : &ownNodes_)
{
}

TobjTree::~TobjTree()
{
    // The nodes go with their storage; only the items are destroyed here.
    if (!OwnsObjects)
        return;
    // An explicit stack instead of recursion; the visiting order does not matter, since each
    // node's item is destroyed exactly once.
    const Node *stack[64];
    int depth = 0;
    if (root_ != nullptr)
        stack[depth++] = root_;
    while (depth > 0) {
        const Node *node = stack[--depth];
        if (node->Left != nullptr)
            stack[depth++] = node->Left;
        if (node->Right != nullptr)
            stack[depth++] = node->Right;
        delete node->Item;
    }
}

int TobjTree::Height() const
{
    return HeightOf(root_);
}

TObject *TobjTree::Find(std::string_view key) const
{
    const Node *node = root_;
    while (node != nullptr) {
        const int c = key.compare(node->Key);
        if (c == 0)
            return node->Item;
        node = c < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

// Restores the AVL rule at n after one of its subtrees grew by one, and refreshes n's height. When
// the left child leans right (keys inserted C, A, B), that child is first rotated left, so the
// single right rotation then lifts B to the top.
void TobjTree::Rebalance(Node *&n)
{
    auto update = [](Node *x) {
        x->Height = std::int8_t(1 + std::max(HeightOf(x->Left), HeightOf(x->Right)));
    };
    auto rotateRight = [&](Node *&x) {
        Node *l = x->Left;
        x->Left = l->Right;
        l->Right = x;
        update(x);
        update(l);
        x = l;
    };
    auto rotateLeft = [&](Node *&x) {
        Node *r = x->Right;
        x->Right = r->Left;
        r->Left = x;
        update(x);
        update(r);
        x = r;
    };
    // Positive when the left side is higher; after one insert below n it is at most 2 either way.
    const int balance = HeightOf(n->Left) - HeightOf(n->Right);
    if (balance > 1) {
        if (HeightOf(n->Left->Left) < HeightOf(n->Left->Right))
            rotateLeft(n->Left);
        rotateRight(n);
    } else if (balance < -1) {
        if (HeightOf(n->Right->Right) < HeightOf(n->Right->Left))
            rotateRight(n->Right);
        rotateLeft(n);
    } else {
        update(n);
    }
}

void TobjTree::Insert(std::string_view key, TObject *item)
{
    bool created = false;
    TObject *&slot = Slot(key, created);
    // A freshly created slot holds null, and storing the pointer already there must not destroy
    // it.
    if (!created && slot != nullptr && OwnsObjects && slot != item)
        delete slot;
    slot = item;
}

TObject *&TobjTree::Slot(std::string_view key, bool &created)
{
    // The links followed from the root; an AVL tree of 2^31 keys is at most
    // 45 levels high.
    Node **path[64];
    int depth = 0;
    Node **link = &root_;
    while (*link != nullptr) {
        Node *node = *link;
        const int c = key.compare(node->Key);
        if (c == 0) {
            created = false;
            return node->Item;
        }
        // Records the link to this node rather than the node itself, so Rebalance can rewrite the
        // parent's pointer when it rotates.
        path[depth++] = link;
        link = c < 0 ? &node->Left : &node->Right;
    }
    Node *made = nodes_->New(TobjTreeNode{std::string(key), nullptr});
    *link = made;
    ++count_;
    while (depth > 0) {
        Node *&n = *path[--depth];
        const int before = n->Height;
        // When a node's height is unchanged after the insert, its ancestors' heights and balances
        // are unchanged too, and the walk can stop.
        Rebalance(n);
        if (n->Height == before)
            break; // nothing above changes
    }
    created = true;
    return made->Item;
}

// In-order walk with an explicit stack: go left pushing nodes, visit the top, then continue in its
// right subtree.
void TobjTree::ForEachInOrder(const std::function<void(const std::string &, TObject *)> &f) const
{
    std::vector<const Node *> stack;
    const Node *node = root_;
    while (node != nullptr || !stack.empty()) {
        while (node != nullptr) {
            stack.push_back(node);
            node = node->Left;
        }
        node = stack.back();
        stack.pop_back();
        f(node->Key, node->Item);
        node = node->Right;
    }
}
