#include "platform/core/ProgramFolder.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Random, IntStaysBelowBoundAndCoversIt)
{
    SetRandomSeed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = RandomInt(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-5), 0);
}

TEST(Random, RealInUnitInterval)
{
    SetRandomSeed(11);
    for (int i = 0; i < 10000; ++i) {
        double r = RandomReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, FixedSeedMakesRandomizeRepeatable)
{
    SetFixedRandomSeed(1234);
    Randomize();
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(RandomInt(1000));
    Randomize();
    for (int i = 0; i < 20; ++i) b.push_back(RandomInt(1000));
    ClearFixedRandomSeed();
    EXPECT_EQ(a, b);
}

TEST(ProgramFolder, EndsWithSlashAndOverrides)
{
    std::string f = ProgramFolder();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.back(), '/');
    SetProgramFolderOverride("/tmp/x");
    EXPECT_EQ(ProgramFolder(), "/tmp/x/");
    SetProgramFolderOverride("");
    EXPECT_EQ(ProgramFolder(), f);
}
