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

    // Written files: beside a writable portable copy, else the user's
    // folders: settings under the XDG configuration folder, the history
    // under the XDG data folder.
    struct Case {
        bool installed, writable;
        const char *xdg, *home, *config, *data;
    } cases[] = {
        {false, true, "/x", "/h", "/p/bin/", "/p/bin/"},
        {false, false, "/x", "/h", "/x/lotora/", "/x/lotora/"},
        {false, false, "/x/", "/h", "/x/lotora/", "/x/lotora/"},
        {true, true, "/x", "/h", "/x/lotora/", "/x/lotora/"}, // root in /usr/bin: still the user's
        {true, false, nullptr, "/h", "/h/.config/lotora/", "/h/.local/share/lotora/"},
        {true, false, "", "/h", "/h/.config/lotora/", "/h/.local/share/lotora/"},
        {true, false, "rel/cfg", "/h/", "/h/.config/lotora/", "/h/.local/share/lotora/"}, // relative: ignored
        {true, false, nullptr, nullptr, "", ""},
        {true, false, nullptr, "rel", "", ""},
    };
    for (const Case &c : cases) {
        const std::string what = std::to_string(c.installed) + std::to_string(c.writable) +
                                 (c.xdg ? c.xdg : "null") + " " + (c.home ? c.home : "null");
        EXPECT_EQ(ConfigFolderFor("/p/bin/", c.installed, c.writable, c.xdg, c.home), c.config) << what;
        EXPECT_EQ(UserDataFolderFor("/p/bin/", c.installed, c.writable, c.xdg, c.home), c.data) << what;
    }
}

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::string &value) : name_(name)
    {
        const char *old = std::getenv(name);
        had_ = old != nullptr;
        old_ = old ? old : "";
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    std::string old_;
};

// The history of an earlier version, kept beside the settings, moves to
// the data folder once; nothing is ever written over or lost.
TEST(ProgramFolder, EarlierFilesMoveOnceAndAreNeverLost)
{
    StorageTempDir tmp;
    namespace fs = std::filesystem;
    const std::string oldPath = tmp.Path + "cfg/lotora/lotorahistory.csv";
    const std::string newPath = tmp.Path + "data/lotora/lotorahistory.csv";
    struct Case {
        const char *what;
        const char *oldText; // null: no file there
        const char *newText;
        bool newFolderBlocked;
        const char *expectUsed; // "new" or "old"
        const char *expectNewText;
        bool expectOldThere;
    } cases[] = {
        {"moved", "rows", nullptr, false, "new", "rows", false},
        {"nothing to move", nullptr, nullptr, false, "new", nullptr, false},
        {"already moved: the old one stays", "old rows", "new rows", false, "new", "new rows", true},
        {"the new folder cannot be made: the old place", "rows", nullptr, true, "old", nullptr, true},
    };
    for (const Case &c : cases) {
        fs::remove_all(tmp.Path + "cfg");
        fs::remove_all(tmp.Path + "data");
        fs::create_directories(tmp.Path + "cfg/lotora");
        if (c.oldText)
            WriteFileBytes(oldPath, c.oldText);
        if (c.newText) {
            fs::create_directories(tmp.Path + "data/lotora");
            WriteFileBytes(newPath, c.newText);
        }
        if (c.newFolderBlocked)
            WriteFileBytes(tmp.Path + "data", "a file where the folder should be");
        const std::string used = MoveEarlierFile(oldPath, newPath);
        EXPECT_EQ(used, std::string(c.expectUsed) == "new" ? newPath : oldPath) << c.what;
        EXPECT_EQ(fs::exists(newPath), c.expectNewText != nullptr) << c.what;
        if (c.expectNewText) {
            EXPECT_EQ(ReadFileBytes(newPath), c.expectNewText) << c.what;
        }
        EXPECT_EQ(fs::exists(oldPath), c.expectOldThere) << c.what;
        if (c.expectOldThere && c.oldText) {
            EXPECT_EQ(ReadFileBytes(oldPath), c.oldText) << c.what;
        }
        fs::remove_all(tmp.Path + "data");
    }

    // Through the installed layout: the history and its damaged copies go
    // from the configuration folder to the data folder on first use.
    fs::remove_all(tmp.Path + "cfg");
    fs::remove_all(tmp.Path + "data");
    fs::create_directories(tmp.Path + "prefix/bin");
    fs::create_directories(tmp.Path + "prefix/share/lotora");
    fs::create_directories(tmp.Path + "cfg/lotora");
    WriteFileBytes(oldPath, "Date,Time\r\n");
    WriteFileBytes(oldPath + ".damaged-20261201", "damaged");
    ScopedEnv config("XDG_CONFIG_HOME", tmp.Path + "cfg");
    ScopedEnv data("XDG_DATA_HOME", tmp.Path + "data");
    SetProgramFolderOverride(tmp.Path + "prefix/bin");
    EXPECT_EQ(UserDataFolder(), tmp.Path + "data/lotora/");
    EXPECT_EQ(UserDataFilePath("lotorahistory.csv"), newPath);
    EXPECT_EQ(ReadFileBytes(newPath), "Date,Time\r\n");
    EXPECT_EQ(ReadFileBytes(newPath + ".damaged-20261201"), "damaged");
    EXPECT_FALSE(fs::exists(oldPath));
    EXPECT_FALSE(fs::exists(oldPath + ".damaged-20261201"));
    // Once moved, a file that appears at the old place again stays there.
    WriteFileBytes(oldPath, "an older copy run again");
    EXPECT_EQ(UserDataFilePath("lotorahistory.csv"), newPath);
    EXPECT_EQ(ReadFileBytes(newPath), "Date,Time\r\n");
    EXPECT_EQ(ReadFileBytes(oldPath), "an older copy run again");
    SetProgramFolderOverride("");
}

// A copy in a read-only folder with its own settings beside it: they are
// read (copied to the user's folder once) and every change goes there. Only
// that layout takes a file over.
TEST(ProgramFolder, ReadOnlyCopyTakesOverTheSettingsBesideIt)
{
    StorageTempDir tmp;
    namespace fs = std::filesystem;
    const std::string copy = tmp.Path + "copy/", cfg = tmp.Path + "cfg/lotora/";
    fs::create_directories(copy);
    WriteFileBytes(copy + "lotoraprefs.ini", "[config]\r\nprofile=mine\r\n");
    struct Case {
        const char *what;
        bool installed, writable;
        bool copied;
    } cases[] = {
        {"writable copy: its settings stay beside it", false, true, false},
        {"installed: nothing beside the program is the user's", true, false, false},
        {"read-only copy", false, false, true},
    };
    for (const Case &c : cases) {
        fs::remove_all(tmp.Path + "cfg");
        EXPECT_EQ(TakeOverFileFor(copy, c.installed, c.writable, cfg, "lotoraprefs.ini"), c.copied) << c.what;
        EXPECT_EQ(fs::exists(cfg + "lotoraprefs.ini"), c.copied) << c.what;
    }
    EXPECT_EQ(ReadFileBytes(cfg + "lotoraprefs.ini"), "[config]\r\nprofile=mine\r\n");
    // Once the user has their own, it is theirs.
    WriteFileBytes(cfg + "lotoraprefs.ini", "[config]\r\nprofile=changed\r\n");
    EXPECT_FALSE(TakeOverFileFor(copy, false, false, cfg, "lotoraprefs.ini"));
    EXPECT_EQ(ReadFileBytes(cfg + "lotoraprefs.ini"), "[config]\r\nprofile=changed\r\n");
    EXPECT_FALSE(TakeOverFileFor(copy, false, false, cfg, "lotorahistory.csv")) << "nothing beside the program";
    EXPECT_FALSE(fs::exists(cfg + "lotorahistory.csv"));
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
    // The language files: the user's own (made only when something is
    // written to it) over the shipped one.
    const TLanguageFiles files = LanguageFiles();
    EXPECT_EQ(files.User, tmp.Path + "cfg/lotora/Lang.ini");
    EXPECT_EQ(files.Shipped, tmp.Path + "prefix/share/lotora/Lang.ini");
    EXPECT_FALSE(fs::exists(files.User));

    // Beside the program (a portable copy in a writable folder): one folder.
    SetProgramFolderOverride(tmp.Path + "portable");
    fs::create_directories(tmp.Path + "portable");
    EXPECT_EQ(DataFolder(), tmp.Path + "portable/");
    EXPECT_EQ(WritableFilePath("lotoraprefs.ini"), tmp.Path + "portable/lotoraprefs.ini");
    EXPECT_EQ(LanguageFiles().User, tmp.Path + "portable/Lang.ini");
    EXPECT_EQ(LanguageFiles().Shipped, "");

    SetProgramFolderOverride("");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
