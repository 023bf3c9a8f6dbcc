/*
 * Checks angle arithmetic on a 360-degree circle, millisecond differences taken only from the time
 * of day of day-number dates, and file resolution against an overridden program folder. The
 * fixture makes a fresh temporary tree with prog and cwd folders. It points the program folder
 * override at prog and the current folder at cwd. TearDown restores both and deletes the tree, so
 * each test starts from the same state.
 */
#include "core/text/miscio.h"
#include "core/platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(MiscCore, Angles)
{
    // A sum of exactly 360 is returned as 360, while larger sums wrap: 350+20 gives 10, and
    // 359+359 gives 358.
    EXPECT_EQ(TMiscCore::AddAngle(350, 10), 360);
    EXPECT_EQ(TMiscCore::AddAngle(350, 20), 10);
    EXPECT_EQ(TMiscCore::AddAngle(0, 0), 0);
    EXPECT_EQ(TMiscCore::AddAngle(359, 359), 358);
    // Subtraction wraps below zero: 10-20 gives 350, and 0-359 gives 1.
    EXPECT_EQ(TMiscCore::SubAngle(10, 20), 350);
    EXPECT_EQ(TMiscCore::SubAngle(20, 10), 10);
    EXPECT_EQ(TMiscCore::SubAngle(0, 360), 0);
    EXPECT_EQ(TMiscCore::SubAngle(0, 359), 1);
}

// A date is a day number plus the fraction of a day, so 12:00:00.000 adds 43200000/86400000 = 0.5.
static double At(int h, int m, int s, int ms, int day = 45000)
{
    return day + (((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
}

TEST(MiscCore, TimeDiffMsCountsTimeOfDayOnly)
{
    EXPECT_EQ(TMiscCore::TimeDiffMs(At(10, 0, 0, 900), At(10, 0, 1, 100)), 200);
    EXPECT_EQ(TMiscCore::TimeDiffMs(At(10, 0, 1, 100), At(10, 0, 0, 900)), -200);
    EXPECT_EQ(TMiscCore::TimeDiffMs(At(0, 0, 0, 0), At(23, 59, 59, 999)), 86399999);
    // The date part does not count, so across midnight the result is negative.
    EXPECT_EQ(TMiscCore::TimeDiffMs(At(23, 59, 59, 900), At(0, 0, 0, 100, 45001)), 100 - 86399900);
    EXPECT_EQ(TMiscCore::TimeDiffMs(At(12, 0, 0, 0, 1), At(12, 0, 0, 0, 900)), 0);
    EXPECT_EQ(TMiscCore::MsOfDay(0.5), 43200000);
    // A NaN date counts as 0 ms.
    EXPECT_EQ(TMiscCore::MsOfDay(std::nan("")), 0);
}

class ResolveExistingFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/lotora_resolveXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directory(dir_ / "prog");
        fs::create_directory(dir_ / "cwd");
        std::ofstream(dir_ / "prog" / "index.htm") << "x";
        std::ofstream(dir_ / "cwd" / "local.htm") << "x";
        SetProgramFolderOverride((dir_ / "prog").string());
        old_ = fs::current_path();
        // With the current folder at cwd, local.htm exists relative to it, which lets the
        // missing-file cases show that bare names never look in the current folder.
        fs::current_path(dir_ / "cwd");
    }
    void TearDown() override
    {
        fs::current_path(old_);
        SetProgramFolderOverride("");
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

TEST_F(ResolveExistingFile, BareNamesComeFromTheProgramFolder)
{
    const std::string prog = (dir_ / "prog").string() + "/";
    EXPECT_EQ(TMiscCore::GetProgramFolder(), prog);
    EXPECT_EQ(TMiscIO::ResolveExistingFile("index.htm"), prog + "index.htm");
    // A path with a separator is used as written.
    EXPECT_EQ(TMiscIO::ResolveExistingFile("../cwd/local.htm"), "../cwd/local.htm");
    std::string abs = (dir_ / "prog" / "index.htm").string();
    EXPECT_EQ(TMiscIO::ResolveExistingFile(abs), abs);
}

TEST_F(ResolveExistingFile, MissingFilesRaise)
{
    const std::string prog = (dir_ / "prog").string() + "/";
    struct Case {
        std::string name, message;
    };
    const Case cases[] = {
        // Exists beside the current folder but not in the program's folder.
        {"local.htm", "file " + prog + "local.htm does not exist"},
        {"none.htm", "file " + prog + "none.htm does not exist"},
        {"sub/none.htm", "file sub/none.htm does not exist"},
        // A folder is not a file.
        {(dir_ / "prog").string(), "file " + (dir_ / "prog").string() + " does not exist"},
        {"", "file " + prog + " does not exist"},
    };
    // Each name must raise std::runtime_error with exactly its message; the empty name is joined
    // to the program folder like any other bare name.
    for (const auto &c : cases) {
        try {
            TMiscIO::ResolveExistingFile(c.name);
            ADD_FAILURE() << "no error for '" << c.name << "'";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
