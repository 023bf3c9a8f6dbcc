// Sparse list, integer list and integer stack.
#include "core/storage/Intlist.h"
#include "core/storage/intstack.h"
#include "core/storage/sparselist.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// An item that records its own destruction.
struct Tracked : TObject {
    // The counter is shared by every Tracked item built with it and must outlive them all; tests
    // read it to learn how many items a list destroyed.
    explicit Tracked(int *deaths) : Deaths(deaths) {}
    ~Tracked() override { ++*Deaths; }
    int *Deaths;
};

// Runs f and returns the message of any std::exception it raises, or the fixed text "(nothing
// raised)" when f returns normally, so a test can check exact error text in one expectation; other
// exception types are not caught.
std::string ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(StorageSparseList, NewListIsEmpty)
{
    TSparseList list(false);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(450), nullptr);
    // An empty list reports 0 for both ends of its range, the same as a list with one item at
    // index 0, so only Count tells the two apart.
    EXPECT_EQ(list.FirstIndex(), 0);
    EXPECT_EQ(list.LastIndex(), 0);
    EXPECT_EQ(ErrorOf([&] { list.FindNonNil(0); }), "non_nil item not found");
    EXPECT_EQ(ErrorOf([&] { list.DeleteNonNil(0); }), "non_nil item not found");
}

TEST(StorageSparseList, AddCountsFromOne)
{
    TObject a, b;
    TSparseList list(false);
    // Add stores at LastIndex plus one; on an empty list LastIndex is 0, so the first Add lands at
    // 1, not 0.
    EXPECT_EQ(list.Add(&a), 1);
    EXPECT_EQ(list.Add(&b), 2);
    EXPECT_EQ(list.FirstIndex(), 1);
    EXPECT_EQ(list.LastIndex(), 2);
    // Count is LastIndex minus FirstIndex plus one while the list has a range: here 2 - 1 + 1 = 2.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(1), &a);
    EXPECT_EQ(list.Get(2), &b);
}

TEST(StorageSparseList, PutByCountFillsFromZero)
{
    TObject items[3];
    TSparseList list(false);
    // Count is 0, then 1, then 2 at each call, so Put writes indexes 0, 1 and 2 in turn.
    for (auto &it : items)
        list.Put(list.Count(), &it);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Get(i), &items[i]);
    EXPECT_EQ(list.FirstIndex(), 0);
    EXPECT_EQ(list.LastIndex(), 2);
}

TEST(StorageSparseList, FarPagesAndCache)
{
    TObject x, y;
    TSparseList list(false);
    // With pages of 200 slots, as the comments below assume, 450 is slot 50 of page 2; Put returns
    // true because the slot was empty.
    EXPECT_TRUE(list.Put(450, &x));
    EXPECT_EQ(list.Get(450), &x);
    EXPECT_EQ(list.Get(450), &x); // from the cache
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(250), nullptr);
    EXPECT_EQ(list.Get(50), nullptr); // same slot, other page
    EXPECT_EQ(list.Get(650), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    // Slot 50 of page 2 and slot 50 of page 0 stay apart through the cache.
    list.Put(50, &y);
    EXPECT_EQ(list.Get(450), &x);
    EXPECT_EQ(list.Get(50), &y);
    EXPECT_EQ(list.Get(250), nullptr);
    EXPECT_EQ(list.FirstIndex(), 50);
    EXPECT_EQ(list.LastIndex(), 450);
    EXPECT_EQ(list.FindNonNil(0), 50);
    EXPECT_EQ(list.FindNonNil(1), 450);
    // Indexes across many pages, written and read back in a mixed order.
    TSparseList wide(false);
    std::map<int, TObject *> expect;
    TObject pool[8];
    // The indexes straddle page edges (199/200, 399/401), reach 65535 and are written out of
    // order, so no read can lean on the last page touched.
    const int indexes[] = {65535, 0, 199, 200, 399, 401, 12345, 60000};
    for (int i = 0; i < 8; ++i) {
        wide.Put(indexes[i], &pool[i]);
        expect[indexes[i]] = &pool[i];
    }
    // std::map iterates by ascending key, the same order in which FindNonNil numbers the items.
    for (auto [i, p] : expect)
        EXPECT_EQ(wide.Get(i), p) << i;
    int n = 0;
    for (auto [i, p] : expect)
        EXPECT_EQ(wide.FindNonNil(n++), i);
    EXPECT_EQ(wide.Get(201), nullptr);
    // The range runs from 0 to 65535, so Count is 65535 - 0 + 1 = 65536, though only eight items
    // are stored.
    EXPECT_EQ(wide.Count(), 65536);
}

TEST(StorageSparseList, OwningListDestroysReplacedItems)
{
    int deaths = 0;
    {
        TSparseList list(true);
        auto *x = new Tracked(&deaths);
        EXPECT_TRUE(list.Put(5, x));
        EXPECT_TRUE(list.Put(9, new Tracked(&deaths)));
        // In an owning list Put returns false when the slot already held an item, and that old
        // item is destroyed before the new one takes its place.
        EXPECT_FALSE(list.Put(5, new Tracked(&deaths))); // x destroyed
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(list.FirstIndex(), 5);
        EXPECT_EQ(list.LastIndex(), 9);
        // Storing the very item already there keeps it alive.
        TObject *same = list.Get(9);
        // Putting back the pointer already in the slot must not destroy it, or the slot would
        // point at a dead item.
        EXPECT_FALSE(list.Put(9, same));
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(list.Get(9), same);
        // Null over an occupied slot destroys and empties it.
        EXPECT_FALSE(list.Put(9, nullptr));
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(list.Get(9), nullptr);
        EXPECT_EQ(list.LastIndex(), 9); // the range does not shrink
        list.Put(1000, new Tracked(&deaths));
    }
    // Deaths: x, the item nulled at 9, then the item at 5 and the one at 1000 when the list leaves
    // scope: 4.
    EXPECT_EQ(deaths, 4); // the rest die with the list, far pages included
}

TEST(StorageSparseList, NonOwningListNeverDestroys)
{
    int deaths = 0;
    Tracked a(&deaths), b(&deaths);
    {
        TSparseList list(false);
        EXPECT_TRUE(list.Put(5, &a));
        // Unlike the owning case, this replacement over an occupied slot returns true, and neither
        // stack object may be destroyed.
        EXPECT_TRUE(list.Put(5, &b)); // replaced, range bookkeeping ran
        EXPECT_EQ(list.Get(5), &b);
        list.Put(700, &a);
        list.Clear();
    }
    EXPECT_EQ(deaths, 0);
}

TEST(StorageSparseList, NullIntoEmptySlotWidensRange)
{
    TSparseList list(true);
    // A null written into an empty slot still counts as a store: it returns true and sets the
    // range, so Count becomes 1 with no item present.
    EXPECT_TRUE(list.Put(7, nullptr));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Put(2, nullptr));
    EXPECT_EQ(list.FirstIndex(), 2);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(ErrorOf([&] { list.FindNonNil(0); }), "non_nil item not found");
}

TEST(StorageSparseList, FindAndDeleteNonNil)
{
    int deaths = 0;
    TSparseList list(true);
    list.Put(3, new Tracked(&deaths));
    list.Put(7, new Tracked(&deaths));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.FindNonNil(0), 3);
    EXPECT_EQ(list.FindNonNil(1), 7);
    EXPECT_EQ(ErrorOf([&] { list.FindNonNil(2); }), "non_nil item not found");
    EXPECT_EQ(ErrorOf([&] { list.FindNonNil(-1); }), "non_nil item not found");
    // DeleteNonNil takes the same zero-based item number as FindNonNil, so this removes, and in an
    // owning list destroys, the item at index 3.
    list.DeleteNonNil(0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.FindNonNil(0), 7);
    // Deleting empties the slot but leaves the range at 3 to 7, so Count stays 5 and the next Add
    // goes to 8.
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Add(new Tracked(&deaths)), 8);
}

TEST(StorageSparseList, ClearResets)
{
    int deaths = 0;
    TSparseList list(true);
    for (int i : {0, 150, 250, 5000})
        list.Put(i, new Tracked(&deaths));
    list.Clear();
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FirstIndex(), 0);
    EXPECT_EQ(list.LastIndex(), 0);
    for (int i : {0, 150, 250, 5000})
        EXPECT_EQ(list.Get(i), nullptr);
    EXPECT_EQ(list.Add(new Tracked(&deaths)), 1);
    EXPECT_EQ(list.FirstIndex(), 1);
}

TEST(StorageSparseList, NegativeIndexIsRefused)
{
    TSparseList list(true);
    EXPECT_THROW(list.Put(-1, nullptr), ESparseListError);
    // Count stays 0, so the refused Put leaves no range behind.
    EXPECT_EQ(list.Count(), 0);
}

TEST(StorageSparseList, ForEachItemVisitsInOrder)
{
    TObject pool[4];
    TSparseList list(false);
    list.Put(900, &pool[0]);
    list.Put(3, &pool[1]);
    // The null at 10 widens the range, but ForEachItem skips it.
    list.Put(10, nullptr);
    list.Put(201, &pool[2]);
    std::vector<std::pair<int, TObject *>> seen;
    list.ForEachItem([&](int i, TObject *o) { seen.emplace_back(i, o); });
    std::vector<std::pair<int, TObject *>> want{{3, &pool[1]}, {201, &pool[2]}, {900, &pool[0]}};
    EXPECT_EQ(seen, want);
}

TEST(StorageIntList, IndexAndValueWidths)
{
    struct Case {
        int index, value, readIndex, expect;
    } cases[] = {
        {5, 1, 5, 1},
        {65536 + 5, 1, 5, 1},
        {5, 300, 5, 44},
        {-1, 7, 65535, 7},
        {200, 255, 200, 255},
        {0, 256, 0, 0},
    };
    for (const auto &c : cases) {
        TIntList list;
        list.SetValue(c.index, c.value);
        EXPECT_EQ(list.GetValue(c.readIndex), c.expect) << c.index << " " << c.value;
        EXPECT_TRUE(list.LastGetOk);
        // The read narrows its index the same way, so 65536 above the written index reaches the
        // same cell.
        EXPECT_EQ(list.GetValue(c.readIndex + 65536), c.expect);
    }
}

TEST(StorageIntList, ZeroIsAPresentValue)
{
    TIntList list;
    list.SetValue(3, 1);
    // Writing 0 keeps a cell holding 0 rather than removing it, so HasValue stays true and Count
    // stays 1.
    list.SetValue(3, 0);
    EXPECT_EQ(list.GetValue(3), 0);
    EXPECT_TRUE(list.LastGetOk);
    EXPECT_TRUE(list.HasValue(3));
    EXPECT_FALSE(list.HasValue(4));
    EXPECT_EQ(list.Count(), 1);
}

TEST(StorageIntList, MissingIndex)
{
    TIntList loud;
    loud.SetValue(1, 1);
    // The error text shows the narrowed index: 65536 + 57 is reported as 57.
    EXPECT_EQ(ErrorOf([&] { loud.GetValue(57); }), "unable to get value (57)");
    EXPECT_FALSE(loud.LastGetOk);
    EXPECT_EQ(ErrorOf([&] { loud.GetValue(65536 + 57); }), "unable to get value (57)");
    EXPECT_THROW(loud.GetValue(57), EIntListError);

    TIntList quiet;
    // With Quiet set, a missing index gives 0 and only LastGetOk tells it apart from a stored 0.
    quiet.Quiet = true;
    EXPECT_EQ(quiet.GetValue(57), 0);
    EXPECT_FALSE(quiet.LastGetOk);
    quiet.SetValue(57, 9);
    EXPECT_EQ(quiet.GetValue(57), 9);
    EXPECT_TRUE(quiet.LastGetOk);
}

TEST(StorageIntList, CloneIsIndependent)
{
    TIntList source;
    source.Quiet = true;
    for (int i : {0, 7, 199, 200, 65535})
        source.SetValue(i, i % 251);
    auto copy = source.Clone();
    // Clone copies Quiet along with cells and range; CopyFrom, by contrast, keeps the target's own
    // Quiet.
    EXPECT_TRUE(copy->Quiet);
    EXPECT_EQ(copy->FirstIndex(), 0);
    EXPECT_EQ(copy->LastIndex(), 65535);
    for (int i : {0, 7, 199, 200, 65535})
        EXPECT_EQ(copy->GetValue(i), i % 251);
    EXPECT_EQ(copy->GetValue(8), 0);
    EXPECT_FALSE(copy->LastGetOk);
    copy->SetValue(7, 99);
    copy->SetValue(8, 1);
    EXPECT_EQ(source.GetValue(7), 7);
    EXPECT_FALSE(source.HasValue(8));

    TIntList loud;
    EXPECT_FALSE(loud.Clone()->Quiet);
    EXPECT_EQ(loud.Clone()->Count(), 0);
}

namespace {
// Everything a reader can see of a list: its range and its cells.
struct ListView {
    bool HasItems;
    int First, Last;
    std::vector<std::pair<int, int>> Cells;
    bool operator==(const ListView &o) const
    {
        return HasItems == o.HasItems && First == o.First && Last == o.Last && Cells == o.Cells;
    }
};

ListView ViewOf(const TIntList &l)
{
    ListView v{l.HasItems(), l.FirstIndex(), l.LastIndex(), {}};
    // Each stored item of a TIntList is read as a TVariant whose first value is the cell's number.
    l.ForEachItem([&](int i, TObject *item) { v.Cells.emplace_back(i, static_cast<TVariant *>(item)->Value[0]); });
    return v;
}

// Writes (index, value) pairs; a value of -1 stores an empty slot (which
// widens the range without making a cell).
void Fill(TIntList &l, const std::vector<std::pair<int, int>> &cells)
{
    for (auto [i, v] : cells) {
        if (v < 0)
            l.Put(i, nullptr);
        else
            l.SetValue(i, v);
    }
}
} // namespace

TEST(StorageIntList, CopyFromGivesWhatACloneGives)
{
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char *name;
        Cells before, source;
    };
    const Case cases[] = {
        {"into an empty list", {}, {{1, 1}, {2, 0}, {49, 1}}},
        {"same cells, new values", {{1, 1}, {2, 0}, {49, 1}}, {{1, 0}, {2, 1}, {49, 7}}},
        {"source shorter", {{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {1, 0}}},
        {"source longer", {{0, 1}, {1, 1}}, {{0, 1}, {1, 0}, {2, 1}}},
        {"same range, a gap moved", {{0, 1}, {1, 1}, {3, 1}}, {{0, 1}, {2, 1}, {3, 1}}},
        {"same range, one cell fewer", {{0, 1}, {1, 1}, {3, 1}}, {{0, 1}, {3, 1}}},
        {"source range widened by empty slots", {{5, 1}}, {{2, -1}, {5, 1}, {9, -1}}},
        {"source with only empty slots", {{5, 1}}, {{2, -1}, {9, -1}}},
        {"empty source", {{5, 1}, {6, 1}}, {}},
        {"across pages", {{199, 1}, {200, 1}, {65535, 3}}, {{199, 2}, {200, 0}, {65535, 4}}},
    };
    // Each case fills target with its own cells first, so CopyFrom must remove, add or overwrite
    // cells and reset the range to match the source.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIntList source, target;
        Fill(source, c.source);
        Fill(target, c.before);
        target.Quiet = true;
        target.CopyFrom(source);
        EXPECT_EQ(ViewOf(target), ViewOf(*source.Clone()));
        EXPECT_TRUE(target.Quiet) << "CopyFrom keeps the list's own Quiet";
        // Independent afterwards.
        target.SetValue(3, 77);
        // Source may have no cell at 3, in which case -1 stands for it; either way the 77 written
        // into target must not show up in source.
        EXPECT_NE(source.HasValue(3) ? source.GetValue(3) : -1, 77);
    }
}

TEST(StorageIntList, CopyFromTheSameShapeKeepsTheCells)
{
    TIntList source, target;
    for (int n = 0; n <= 200; ++n)
        source.SetValue(n, n % 2);
    target.CopyFrom(source);
    std::vector<TObject *> cells;
    for (int n = 0; n <= 200; ++n)
        cells.push_back(target.Get(n));
    for (int n = 0; n <= 200; ++n)
        source.SetValue(n, 1 - n % 2);
    target.CopyFrom(source);
    for (int n = 0; n <= 200; ++n) {
        // Same range and same cells: CopyFrom updates values in place, so every cell pointer is
        // unchanged while its value flips.
        EXPECT_EQ(target.Get(n), cells[std::size_t(n)]) << n;
        EXPECT_EQ(target.GetValue(n), 1 - n % 2) << n;
    }
    // Copying a list onto itself changes nothing.
    target.CopyFrom(target);
    EXPECT_EQ(ViewOf(target), ViewOf(source));
}

TEST(StorageIntStack, PushRemoveUnique)
{
    TIntStack stack;
    stack.AddUnique(3);
    stack.AddUnique(3);
    ASSERT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Strings(0), "3");
    stack.Remove(4);
    EXPECT_EQ(stack.Count(), 1);
    stack.Push(-12);
    stack.Push(3);
    stack.Push(40);
    EXPECT_EQ(stack.Entries(), (std::vector<std::string>{"3", "-12", "3", "40"}));
    EXPECT_EQ(stack.IndexOf(3), 0);
    EXPECT_EQ(stack.IndexOf(-12), 1);
    EXPECT_EQ(stack.IndexOf(4), -1);
    // Remove takes out only the first 3, at position 0; the later 3 stays.
    stack.Remove(3);
    EXPECT_EQ(stack.Entries(), (std::vector<std::string>{"-12", "3", "40"}));
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
}

} // namespace
