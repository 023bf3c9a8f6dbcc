#pragma once
// TBlockPool: storage for many objects of one type that live as long as the
// pool. Objects are made in blocks of growing size and destroyed all at
// once, in the order they were made, when the pool is destroyed; nothing is
// given back earlier. A file's keys and values made this way lie together in
// the order they were read, a load makes one allocation per block rather
// than one per object, releasing it walks memory in sequence, and neither
// depends on how scattered the process's free memory is.
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

template <class T>
class TBlockPool {
public:
    TBlockPool() = default;
    ~TBlockPool()
    {
        // Oldest block first, each from its first object: the order made.
        Block *oldest = nullptr;
        while (newest_ != nullptr) {
            Block *b = newest_;
            newest_ = b->Older;
            b->Older = oldest;
            oldest = b;
        }
        while (oldest != nullptr) {
            Block *b = oldest;
            oldest = b->Older;
            for (int i = 0; i < b->Used; ++i)
                b->Items()[i].~T();
            ::operator delete(b);
        }
    }
    TBlockPool(const TBlockPool &) = delete;
    TBlockPool &operator=(const TBlockPool &) = delete;

    template <class... Args>
    T *New(Args &&...args)
    {
        if (newest_ == nullptr || newest_->Used == newest_->Capacity) {
            const int capacity = newest_ == nullptr ? FirstBlock : std::min(newest_->Capacity * 2, LargestBlock);
            void *memory = ::operator new(sizeof(Block) + std::size_t(capacity) * sizeof(T));
            newest_ = new (memory) Block{newest_, capacity, 0};
        }
        T *item = new (newest_->Items() + newest_->Used) T(std::forward<Args>(args)...);
        ++newest_->Used;
        return item;
    }

private:
    // Blocks grow from a few objects (most buckets of a small section hold
    // one or two keys) to a size well below what the allocator hands out as
    // a mapping of its own, so a block never needs fresh pages faulted in.
    static constexpr int FirstBlock = 4;
    static constexpr int LargestBlock = std::max<int>(4, int(16384 / sizeof(T)));

    struct alignas(std::max_align_t) Block {
        Block *Older;
        int Capacity;
        int Used;
        T *Items() { return reinterpret_cast<T *>(this + 1); }
    };
    static_assert(alignof(T) <= alignof(std::max_align_t));

    Block *newest_ = nullptr;
};
