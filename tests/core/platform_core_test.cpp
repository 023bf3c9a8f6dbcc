#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "tests/core/storage_testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(ProgramFolder, WhereDataAndWrittenFilesGo)
{
    // Data: the share folder of an installed layout, else the program folder.
    EXPECT_EQ(ShareFolderFor("/usr/bin/"), "/usr/share/lotora/");
    EXPECT_EQ(ShareFolderFor("/opt/lotora/build/"), "");
    EXPECT_EQ(ShareFolderFor("/bin/"), "/share/lotora/");
    EXPECT_EQ(DataFolderFor("/usr/bin/", true), "/usr/share/lotora/");
    EXPECT_EQ(DataFolderFor("/usr/bin/", false), "/usr/bin/");
    EXPECT_EQ(DataFolderFor("/home/a/lotora/", true), "/home/a/lotora/");

    // Written files: beside a writable portable copy, else the user's folder.
    struct Case {
        bool installed, writable;
        const char *xdg, *home, *expected;
    } cases[] = {
        {false, true, "/x", "/h", "/p/bin/"},
        {false, false, "/x", "/h", "/x/lotora/"},
        {false, false, "/x/", "/h", "/x/lotora/"},
        {true, true, "/x", "/h", "/x/lotora/"},          // root in /usr/bin: still the user's
        {true, false, nullptr, "/h", "/h/.config/lotora/"},
        {true, false, "", "/h", "/h/.config/lotora/"},
        {true, false, "rel/cfg", "/h/", "/h/.config/lotora/"}, // relative: ignored
        {true, false, nullptr, nullptr, ""},
        {true, false, nullptr, "rel", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConfigFolderFor("/p/bin/", c.installed, c.writable, c.xdg, c.home), c.expected)
            << c.installed << c.writable << (c.xdg ? c.xdg : "null") << (c.home ? c.home : "null");
}

TEST(ProgramFolder, InstalledLayoutReadsShareAndWritesToTheUsersFolder)
{
    StorageTempDir tmp;
    namespace fs = std::filesystem;
    fs::create_directories(tmp.Path + "prefix/bin");
    fs::create_directories(tmp.Path + "prefix/share/lotora");
    WriteFileBytes(tmp.Path + "prefix/share/lotora/Lang.ini", "[Config]\r\nlanguage=Deutsch\r\n");
    const char *oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", (tmp.Path + "cfg").c_str(), 1);
    SetProgramFolderOverride(tmp.Path + "prefix/bin");

    EXPECT_EQ(DataFolder(), tmp.Path + "prefix/share/lotora/");
    EXPECT_EQ(DataFilePath("gray.jpg"), tmp.Path + "prefix/share/lotora/gray.jpg");
    EXPECT_EQ(ConfigFolder(), tmp.Path + "cfg/lotora/");
    EXPECT_FALSE(fs::exists(tmp.Path + "cfg"));
    // The folder is made on first use, with its missing parents.
    EXPECT_EQ(WritableFilePath("lotoraprefs.ini"), tmp.Path + "cfg/lotora/lotoraprefs.ini");
    EXPECT_TRUE(fs::is_directory(tmp.Path + "cfg/lotora"));
    // The language file: a user's copy of the shipped one, made once and
    // then kept as the user's (their language choice lives in it).
    EXPECT_EQ(UserLanguageFilePath(), tmp.Path + "cfg/lotora/Lang.ini");
    EXPECT_EQ(ReadFileBytes(tmp.Path + "cfg/lotora/Lang.ini"), "[Config]\r\nlanguage=Deutsch\r\n");
    WriteFileBytes(tmp.Path + "cfg/lotora/Lang.ini", "[Config]\r\nlanguage=Français\r\n");
    EXPECT_EQ(UserLanguageFilePath(), tmp.Path + "cfg/lotora/Lang.ini");
    EXPECT_EQ(ReadFileBytes(tmp.Path + "cfg/lotora/Lang.ini"), "[Config]\r\nlanguage=Français\r\n");
    EXPECT_FALSE(fs::exists(tmp.Path + "cfg/lotora/Lang.ini.tmp"));

    // A configuration folder that cannot be made: the shipped file is read.
    fs::remove_all(tmp.Path + "cfg");
    WriteFileBytes(tmp.Path + "cfg", "a file in the way");
    EXPECT_EQ(UserLanguageFilePath(), tmp.Path + "prefix/share/lotora/Lang.ini");

    // Beside the program (a portable copy in a writable folder): one folder.
    SetProgramFolderOverride(tmp.Path + "portable");
    fs::create_directories(tmp.Path + "portable");
    EXPECT_EQ(DataFolder(), tmp.Path + "portable/");
    EXPECT_EQ(WritableFilePath("lotoraprefs.ini"), tmp.Path + "portable/lotoraprefs.ini");
    EXPECT_EQ(UserLanguageFilePath(), tmp.Path + "portable/Lang.ini");

    SetProgramFolderOverride("");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
