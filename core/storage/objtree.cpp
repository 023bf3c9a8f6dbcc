#include "core/storage/objtree.h"

#include <vector>

TobjTree::TobjTree(bool ownsObjects) : OwnsObjects(ownsObjects) {}

TobjTree::TobjTree(std::string key, TObject *item, bool ownsObjects)
    : Key(std::move(key)), Item(item), OwnsObjects(ownsObjects), HasKey(true)
{
}

TobjTree::~TobjTree()
{
    std::vector<TobjTree *> pending;
    for (TobjTree *child : {Left, Right})
        if (child != nullptr)
            pending.push_back(child);
    Left = Right = nullptr;
    while (!pending.empty()) {
        TobjTree *node = pending.back();
        pending.pop_back();
        for (TobjTree *child : {node->Left, node->Right})
            if (child != nullptr)
                pending.push_back(child);
        node->Left = node->Right = nullptr;
        delete node;
    }
    if (OwnsObjects)
        delete Item;
}

TObject *TobjTree::Find(std::string_view key) const
{
    const TobjTree *node = this;
    while (node != nullptr) {
        const int c = key.compare(node->HasKey ? std::string_view(node->Key) : std::string_view());
        if (c == 0)
            return node->Item;
        node = c < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

void TobjTree::Insert(std::string_view key, TObject *item)
{
    TobjTree *node = this;
    for (;;) {
        const int c = node->HasKey ? key.compare(node->Key) : 0;
        if (c == 0) {
            if (!node->HasKey) {
                node->Key = std::string(key);
                node->HasKey = true;
            }
            if (node->Item != nullptr && node->OwnsObjects && node->Item != item)
                delete node->Item;
            node->Item = item;
            return;
        }
        TobjTree *&child = c < 0 ? node->Left : node->Right;
        if (child == nullptr) {
            child = new TobjTree(std::string(key), item, node->OwnsObjects);
            return;
        }
        node = child;
    }
}

void TobjTree::ForEachInOrder(const std::function<void(const std::string &, TObject *)> &f) const
{
    std::vector<const TobjTree *> stack;
    const TobjTree *node = this;
    while (node != nullptr || !stack.empty()) {
        while (node != nullptr) {
            stack.push_back(node);
            node = node->Left;
        }
        node = stack.back();
        stack.pop_back();
        if (node->HasKey)
            f(node->Key, node->Item);
        node = node->Right;
    }
}
