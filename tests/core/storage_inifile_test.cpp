// String hash and INI file.
#include "core/storage/Inifile.h"
#include "core/storage/hashtable.h"
#include "core/storage/stringhash.h"
#include "core/platform/ProgramFolder.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts its own destruction through the shared counter, so a test can check that a container
// deletes exactly the items it owns; the counter must outlive every Tracked object.
struct Tracked : TObject {
    explicit Tracked(int *deaths) : Deaths(deaths) {}
    ~Tracked() override { ++*Deaths; }
    int *Deaths;
};

// Bit-by-bit CRC-32 without the final inversion, written independently of
// the table the hash uses.
unsigned ReferenceCrc(const std::string &s)
{
    // The register starts all ones; the mask 0u - (c & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is XORed in only on those bits.
    unsigned c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    // Returned without the final inversion, so it can be compared with the hash directly.
    return c;
}

// The bucket index is expected to be bits 8 to 15 of the reference CRC, always a value from 0 to
// 255; two inputs are also pinned to fixed results.
TEST(StorageHash, Buckets)
{
    EXPECT_EQ(THashtable::HashOf(""), 255);
    EXPECT_EQ(THashtable::HashOf("abc"), 190);
    // The two-byte string is built with an explicit length; the C-string constructor would stop at
    // the embedded NUL and lose the 0xFF byte.
    for (const std::string &s : std::vector<std::string>{"a", "Version", "ukPreferences", "in_play_v2", std::string("\0\xff", 2)})
        EXPECT_EQ(THashtable::HashOf(s), int((ReferenceCrc(s) >> 8) & 0xFF)) << s;
}

// Put replaces and deletes an old item, keys differ by case, Keys comes back sorted, and the hash
// deletes every item it still holds when it is destroyed.
TEST(StorageHash, StringHashPutGetReplaceKeys)
{
    int deaths = 0;
    {
        TStringHash hash;
        EXPECT_EQ(hash.Get("x"), nullptr);
        EXPECT_TRUE(hash.Keys().empty());
        // The pointer is kept so that Get can be checked to return the very same object, not just
        // a non-null one.
        auto *first = new Tracked(&deaths);
        hash.Put("b", first);
        hash.Put("", new Tracked(&deaths));
        hash.Put("A", new Tracked(&deaths));
        hash.Put("c", new Tracked(&deaths));
        hash.Put("a", new Tracked(&deaths));
        EXPECT_EQ(hash.Get("b"), first);
        EXPECT_EQ(hash.Get("B"), nullptr);
        // A second Put under "b" deletes the item it replaces, which is why exactly one death is
        // counted here.
        hash.Put("b", new Tracked(&deaths));
        EXPECT_EQ(deaths, 1);
        EXPECT_NE(hash.Get("b"), nullptr);
        // The empty key sorts first and "A" comes before "a".
        EXPECT_EQ(hash.Keys(), (std::vector<std::string>{"", "A", "a", "b", "c"}));
        // Many keys in one tree, inserted in order: a degenerate tree.
        for (int i = 0; i < 3000; ++i)
            hash.Put("k" + std::to_string(100000 + i), new Tracked(&deaths));
        // 5 earlier keys plus 3000 new ones give 3005.
        EXPECT_EQ(hash.Keys().size(), 3005u);
        EXPECT_NE(hash.Get("k102999"), nullptr);
    }
    // 1 replaced item plus the 3005 held when the hash went out of scope gives 3006.
    EXPECT_EQ(deaths, 3006);
}

TEST(StorageHash, TreeFromEmptyRoot)
{
    // Built with false while it holds stack objects, which must not be deleted when the tree goes.
    TobjTree tree(false);
    TObject a, b, c;
    EXPECT_EQ(tree.Find(""), nullptr);
    tree.Insert("m", &a);
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Find("m"), &a);
    tree.Insert("a", &b);
    tree.Insert("z", &c);
    EXPECT_EQ(tree.Count(), 3);
    // With "m" at the root and "a" and "z" below it, the height counts nodes on the longest path:
    // 2.
    EXPECT_EQ(tree.Height(), 2);
    EXPECT_EQ(tree.Find("z"), &c);
    EXPECT_EQ(tree.Find("y"), nullptr);
    // The in-order walk must visit keys in ascending order, so the concatenation is "amz".
    std::string order;
    tree.ForEachInOrder([&](const std::string &k, TObject *) { order += k; });
    EXPECT_EQ(order, "amz");
}

// Keys in sorted order (as every written file holds them) or all in one hash
// bucket still make a tree of logarithmic height.
TEST(StorageHash, TreeStaysBalanced)
{
    // Each case inserts count keys in ascending or descending order; a single key covers the
    // smallest tree.
    struct Case {
        const char *name;
        int count;
        bool descending;
    } cases[] = {{"ascending", 100000, false}, {"descending", 100000, true}, {"one", 1, false}};
    for (const Case &c : cases) {
        TobjTree tree(true);
        for (int i = 0; i < c.count; ++i) {
            // Ascending uses n = 0 to count-1; descending uses n = count down to 1, so key_1000000
            // is never inserted there.
            const int n = c.descending ? c.count - i : i;
            tree.Insert("key_" + std::to_string(1000000 + n), new TObject);
        }
        // key_1000000 already exists in the ascending and one-key cases, so only the descending
        // case gains a node: 100000 + 1.
        tree.Insert("key_1000000", new TObject); // replaces, no new node
        EXPECT_EQ(tree.Count(), c.count + (c.descending ? 1 : 0)) << c.name;
        // An AVL tree of n keys is at most 1.44 log2(n + 2) high.
        EXPECT_LE(tree.Height(), int(1.45 * std::log2(c.count + 2)) + 1) << c.name;
        // A strictly increasing walk also shows that no key is stored twice, and seen must match
        // Count.
        std::string last;
        int seen = 0;
        bool ordered = true;
        tree.ForEachInOrder([&](const std::string &k, TObject *) {
            ordered = ordered && (seen == 0 || last < k);
            last = k;
            ++seen;
        });
        EXPECT_TRUE(ordered) << c.name;
        EXPECT_EQ(seen, tree.Count()) << c.name;
    }
}

// Each test gets its own temporary folder. The save failure handler is process-wide, so TearDown
// clears it; a handler that captures a test's locals by reference is then never called after that
// test ends.
class StorageIni : public ::testing::Test {
protected:
    void TearDown() override { Tinifile::SetSaveFailureHandler(nullptr); }
    StorageTempDir dir_;
    // Initialised after dir_ because members are built in declaration order; swapping the two
    // declarations would use an unbuilt dir_.
    std::string path_ = dir_.File("test.ini");
};

// A missing file counts as loaded and empty: every typed read returns its default and nothing is
// marked modified until a write.
TEST_F(StorageIni, MissingFileGivesDefaultsThenIsWritten)
{
    {
        Tinifile ini(path_);
        EXPECT_EQ(ini.ReadString("s", "k", "dflt"), "dflt");
        EXPECT_EQ(ini.ReadInteger("s", "k", -7), -7);
        EXPECT_TRUE(ini.ReadBool("s", "k", true));
        EXPECT_EQ(ini.ReadFloat("s", "k", 2.5), 2.5);
        EXPECT_EQ(ini.GetSection("s"), nullptr);
        EXPECT_TRUE(ini.Loaded());
        EXPECT_FALSE(ini.Modified());
        ini.WriteString("s", "k", "v");
        EXPECT_TRUE(ini.Modified());
    }
    // The file is written only when the object is destroyed at the end of the block: a header, key
    // lines, then a blank line, all ending in CRLF.
    EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=v\r\n\r\n");
}

// The cases pin the parser: lines are trimmed as a whole but not around '=', the first '=' splits,
// ';' '/' '!' start comment lines, repeated headers merge, a later duplicate wins, and a stray CR
// inside a line is dropped.
TEST_F(StorageIni, ReadingRules)
{
    WriteFileBytes(path_,
                   "top=level\n"
                   "  [ spaced ]  \r\n"
                   "a = b\r\n"
                   "empty=\n"
                   "two=x=y\n"
                   "semi=v ; not a comment\n"
                   "; comment=1\n"
                   "/ comment=2\n"
                   "! comment=3\n"
                   "\t\n"
                   "[]\n"
                   "nameless=1\n"
                   "[Sec]\n"
                   "k=1\n"
                   "[sec]\n"
                   "k=2\n"
                   "[Sec]\n"
                   "k2=3\n"
                   "dup=first\n"
                   "dup=second\n"
                   "cr=a\rb\r\n"
                   "[nokeys]\n"
                   "last=no newline at end");
    Tinifile ini(path_);
    struct Case {
        const char *section, *key, *expect;
    } cases[] = {
        {"", "top", "level"},
        {" spaced ", "a ", " b"},
        {" spaced ", "two", "x=y"},
        {" spaced ", "semi", "v ; not a comment"},
        {" spaced ", "empty", "<default>"},
        {" spaced ", "a", "<default>"},
        {"spaced", "a ", "<default>"},
        {"", "nameless", "1"},
        {"Sec", "k", "1"},
        {"sec", "k", "2"},
        {"Sec", "k2", "3"},
        {"Sec", "dup", "second"},
        {"Sec", "cr", "ab"},
        {"nokeys", "last", "no newline at end"},
        {" spaced ", "; comment", "<default>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expect) << c.section << "/" << c.key;
    // An empty value counts as absent for typed reads as well, so the defaults come back.
    EXPECT_EQ(ini.ReadBool(" spaced ", "empty", true), true);
    EXPECT_EQ(ini.ReadInteger(" spaced ", "empty", 42), 42);
    // Sections are listed ignoring case first ("nokeys" before "Sec"), with "Sec" before "sec"
    // when only case differs.
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"", " spaced ", "nokeys", "Sec", "sec"}));
    // Reading never marks the object modified.
    EXPECT_FALSE(ini.Modified());
}

TEST_F(StorageIni, SectionNamesReadTheFileFirst)
{
    // Keys loads the file first; the file holds b before a, but they are listed sorted.
    WriteFileBytes(path_, "[b]\nx=1\n[a]\ny=2\n");
    Tinifile ini(path_);
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StorageIni, HeaderWithoutKeysMakesNoSection)
{
    // A header followed straight by another header makes no section, though a header with at least
    // one key does.
    WriteFileBytes(path_, "[only]\n[other]\nx=1\n");
    Tinifile ini(path_);
    EXPECT_EQ(ini.GetSection("only"), nullptr);
    ASSERT_NE(ini.GetSection("other"), nullptr);
    EXPECT_EQ(ini.GetSection("other")->Keys(), std::vector<std::string>{"x"});
}

TEST_F(StorageIni, MalformedLines)
{
    // Each case puts its bad line at a known 1-based line; blank lines count, and the quoted text
    // is trimmed of surrounding spaces and CR.
    const std::string longLine = std::string(250, 'x');
    struct Case {
        std::string text, error;
        int line;
    } cases[] = {
        {"a=1\n[broken\nb=2\n", "bad section identifier: [broken", 2},
        {"a=1\n  [head] tail \nb=2\n", "bad section identifier: [head] tail", 2},
        {"a=1\n[\nb=2\n", "bad section identifier: [", 2},
        {"a=1\n# hash line\nb=2\n", "bad key value: # hash line", 2},
        {"a=1\n\n  no equals  \r\nb=2\n", "bad key value: no equals", 3},
        // A line of any length is quoted cut to 200 characters.
        {"a=1\n" + longLine + "\nb=2\n", "bad key value: " + std::string(200, 'x') + "...", 2},
    };
    for (const auto &c : cases) {
        WriteFileBytes(path_, c.text);
        {
            // Building the object does not throw; the file is parsed on first use, so the error
            // comes from the read below.
            Tinifile ini(path_);
            try {
                ini.ReadString("", "a", "");
                ADD_FAILURE() << "nothing raised for " << c.text;
            } catch (const EBadIniData &e) {
                EXPECT_EQ(e.what(), c.error);
                EXPECT_EQ(e.Line, c.line);
            }
            EXPECT_EQ(ini.LoadError(), c.error);
            EXPECT_EQ(ini.LoadErrorLine(), c.line);
            // After a failed load the object reports not loaded yet still loading, and keeps what
            // it parsed before the bad line.
            EXPECT_FALSE(ini.Loaded());
            EXPECT_TRUE(ini.Loading());
            // Later reads answer from the lines before the bad one, quietly.
            EXPECT_EQ(ini.ReadString("", "a", "d"), "1");
            EXPECT_EQ(ini.ReadString("", "b", "d"), "d");
            ini.WriteString("", "new", "value");
            EXPECT_EQ(ini.ReadString("", "new", ""), "value");
            // The change is kept, but the damaged file is never replaced:
            // the save fails (once) instead.
            EXPECT_TRUE(ini.Modified());
            std::vector<std::string> reports;
            Tinifile::SetSaveFailureHandler([&](const std::string &m) { reports.push_back(m); });
            // The save is refused and the handler gets the Damaged text exactly once.
            EXPECT_FALSE(ini.UpdateFile());
            EXPECT_EQ(reports, std::vector<std::string>{Tinifile::SaveFailureText(TIniSaveFailure::Damaged, path_)});
        }
        // Cleared before the next case so no handler stays set across objects.
        Tinifile::SetSaveFailureHandler(nullptr);
        EXPECT_EQ(ReadFileBytes(path_), c.text) << "never rewritten";
        // A write can be the first use as well.
        Tinifile ini(path_);
        // A write as first use parses too, so it raises the same error.
        EXPECT_THROW(ini.WriteInteger("x", "y", 1), EBadIniData);
    }
}

TEST_F(StorageIni, DamagedFileIsKeptBeforeItIsReplaced)
{
    const std::string bad = "[s]\nk=1\nbroken\n[t]\nm=2\n";
    WriteFileBytes(path_, bad);
    std::string kept;
    {
        Tinifile ini(path_);
        // LineOf gives the 1-based line a key was read from, and 0 for a key never read.
        EXPECT_EQ(ini.LineOf("s", "k"), 2);
        EXPECT_EQ(ini.LineOf("t", "m"), 0); // after the bad line: never read
        // The copy's name starts with the path plus ".damaged-" and holds the damaged bytes; once
        // it exists, UpdateFile succeeds, unlike the refused save in MalformedLines.
        kept = ini.KeepDamagedCopy();
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.rfind(path_ + ".damaged-", 0), 0u) << kept;
        EXPECT_EQ(ReadFileBytes(kept), bad);
        ini.WriteString("s", "k", "3");
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=3\r\n\r\n");
    EXPECT_EQ(ReadFileBytes(kept), bad);
    // The same damage again uses the same copy; other damage gets its own.
    WriteFileBytes(path_, bad);
    // The same damaged bytes yield the name of the existing copy rather than a new one; different
    // bytes get a name ending in "-2".
    EXPECT_EQ(Tinifile(path_).KeepDamagedCopy(), kept);
    WriteFileBytes(path_, "other damage\n");
    const std::string second = Tinifile(path_).KeepDamagedCopy();
    EXPECT_EQ(second, kept + "-2");
    EXPECT_EQ(ReadFileBytes(second), "other damage\n");
    EXPECT_EQ(ReadFileBytes(kept), bad);
}

TEST_F(StorageIni, DamagedFileWhoseCopyFailedSaysSo)
{
    // The copy cannot be made when the file went away after it was read:
    // the save is refused with the cause that names the failed copy, and
    // nothing is written in the damaged file's place.
    WriteFileBytes(path_, "[s]\nk=1\nbroken\n");
    Tinifile ini(path_);
    EXPECT_EQ(ini.LoadErrorLine(), 3);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    // The file is removed after it was parsed, so the copy has nothing to read and KeepDamagedCopy
    // returns an empty name.
    ASSERT_EQ(std::remove(path_.c_str()), 0);
    EXPECT_EQ(ini.KeepDamagedCopy(), "");
    ini.WriteString("s", "k", "2");
    std::vector<std::string> reports;
    Tinifile::SetSaveFailureHandler([&](const std::string &m) { reports.push_back(m); });
    EXPECT_FALSE(ini.UpdateFile());
    Tinifile::SetSaveFailureHandler(nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{Tinifile::SaveFailureText(TIniSaveFailure::DamagedNotCopied, path_)});
    // The failed-copy cause has its own text, distinct from plain damage.
    EXPECT_NE(reports[0], Tinifile::SaveFailureText(TIniSaveFailure::Damaged, path_));
    struct stat st;
    // stat failing shows no file was created at the path.
    EXPECT_NE(::stat(path_.c_str(), &st), 0) << "nothing written in its place";
}

TEST_F(StorageIni, ByteOrderMarkIsSkipped)
{
    // The three bytes before the header are skipped only at the very start of the file.
    WriteFileBytes(path_, "\xEF\xBB\xBF[s]\r\nk=v\r\n");
    Tinifile ini(path_);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    EXPECT_EQ(ini.LoadError(), "");
    // Only at the very start: elsewhere it is part of the line.
    WriteFileBytes(path_, "[s]\n\xEF\xBB\xBFk=v\n");
    EXPECT_EQ(Tinifile(path_).ReadString("s", "\xEF\xBB\xBFk", ""), "v");
}

TEST_F(StorageIni, SaveRemovesTemporariesOfDeadSaves)
{
    WriteFileBytes(path_, "[s]\nk=1\n");
    // A process that has ended: a child that exits at once.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // A temporary is named path + ".tmp" + process id + "-" + a number; this one names the dead
    // child.
    const std::string dead = path_ + ".tmp" + std::to_string(child) + "-0";
    // The parent of the test process is running, so its temporary must survive; "other" has no
    // process id and must survive as well.
    const std::string alive = path_ + ".tmp" + std::to_string(::getppid()) + "-3"; // a running process
    const std::string other = path_ + ".tmpnotes";
    for (const std::string &f : {dead, alive, other})
        WriteFileBytes(f, "half a save");
    {
        Tinifile ini(path_);
        // The save happens in the destructor, and the stale temporaries are removed only then.
        ini.WriteString("s", "k", "2");
    }
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(StorageIni, TypedReads)
{
    // Each key probes one conversion rule for the typed reads below.
    WriteFileBytes(path_, "[t]\n"
                         "one=1\nzero=0\ntrue=true\nspace= 1\nneg=-12\nplus=+5\nletters=12ab\n"
                         "big=2147483648\nmin=-2147483648\nhex=$1F\nreal=2.5\ncomma=2,5\n"
                         "exp=1E20\nbad=abc\nhalfdot=3.\n");
    Tinifile ini(path_);
    struct BoolCase {
        const char *key;
        bool def, expect;
    } bools[] = {{"one", false, true}, {"zero", true, false}, {"true", false, false},
                 {"true", true, true}, {"space", false, false}, {"neg", true, true}};
    for (const auto &c : bools)
        EXPECT_EQ(ini.ReadBool("t", c.key, c.def), c.expect) << c.key;
    struct IntCase {
        const char *key;
        int expect;
    } ints[] = {{"one", 1},   {"neg", -12},   {"plus", 5},   {"letters", 99}, {"big", 99},
                {"min", INT32_MIN}, {"hex", 99}, {"space", 99}, {"real", 99}};
    for (const auto &c : ints)
        EXPECT_EQ(ini.ReadInteger("t", c.key, 99), c.expect) << c.key;
    struct FloatCase {
        const char *key;
        double expect;
    } reals[] = {{"real", 2.5}, {"comma", 2.5}, {"exp", 1e20}, {"neg", -12}, {"halfdot", 3}, {"missing", 0.25}};
    for (const auto &c : reals)
        EXPECT_EQ(ini.ReadFloat("t", c.key, 0.25), c.expect) << c.key;
    // Unlike ReadInteger, ReadFloat raises EConvertError on bad text instead of returning the
    // default.
    EXPECT_EQ(ErrorText([&] { ini.ReadFloat("t", "bad", 1); }), "'abc' is not a valid floating point value");
    EXPECT_THROW(ini.ReadFloat("t", "letters", 1), EConvertError);
}

TEST_F(StorageIni, RealsAreWrittenShortestWithDot)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {2.0, "2"},        {2.5, "2.5"},          {-0.75, "-0.75"},   {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},            {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},    {1.5e20, "1.5E20"},    {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {0.0, "0"},        {0.1 + 0.2, "0.3"},    {-2.5e-7, "-2.5E-7"}, {99.95, "99.95"},
    };
    for (const auto &c : cases) {
        {
            Tinifile ini(path_);
            ini.WriteFloat("r", "v", c.value);
            EXPECT_EQ(ini.ReadString("r", "v", ""), c.text);
        }
        Tinifile again(path_);
        // The tolerance scales with the value, so 0.0 must read back exactly.
        EXPECT_NEAR(again.ReadFloat("r", "v", -1), c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
    Tinifile ini(path_);
    // NaN and negative infinity must survive a write and a read.
    ini.WriteFloat("r", "nan", NAN);
    ini.WriteFloat("r", "inf", -INFINITY);
    EXPECT_TRUE(std::isnan(ini.ReadFloat("r", "nan", 0)));
    EXPECT_EQ(ini.ReadFloat("r", "inf", 0), -INFINITY);
}

// On save, sections and keys come out sorted, the last write to a key wins, booleans are written
// as 1 and 0, and an empty value is written as "z=".
TEST_F(StorageIni, WrittenFormIsSortedWithCrLf)
{
    {
        Tinifile ini(path_);
        ini.WriteString("b", "y", "1");
        ini.WriteString("b", "X", "2");
        ini.WriteString("A", "k", "first");
        ini.WriteString("A", "k", "last");
        ini.WriteString("c", "z", "");
        ini.WriteInteger("c", "n", -3);
        ini.WriteBool("c", "t", true);
        ini.WriteBool("c", "f", false);
        ini.WriteString("b", "x", "lower");
    }
    EXPECT_EQ(ReadFileBytes(path_), "[A]\r\nk=last\r\n\r\n"
                                   "[b]\r\nX=2\r\nx=lower\r\ny=1\r\n\r\n"
                                   "[c]\r\nf=0\r\nn=-3\r\nt=1\r\nz=\r\n\r\n");
}

TEST_F(StorageIni, RewriteDropsCommentsKeepsData)
{
    // The comment and blank line are not kept, and the sections are written sorted, so [r] comes
    // first.
    WriteFileBytes(path_, "; header comment\n[s]\nb=2\na=1\n\n[r]\nq=9\n");
    {
        Tinifile ini(path_);
        ini.WriteString("s", "c", "3");
    }
    EXPECT_EQ(ReadFileBytes(path_), "[r]\r\nq=9\r\n\r\n[s]\r\na=1\r\nb=2\r\nc=3\r\n\r\n");
}

TEST_F(StorageIni, OnlyReadFileIsUntouched)
{
    const std::string text = "; comment\n[z]\nb = 2 \n\n[a]\r\nx=1\n";
    WriteFileBytes(path_, text);
    struct stat before;
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    {
        Tinifile ini(path_);
        EXPECT_EQ(ini.ReadString("a", "x", ""), "1");
        // Key and value are matched untrimmed: " 2" finds "b ".
        EXPECT_EQ(ini.FindKeyByValue("z", " 2"), "b ");
    }
    EXPECT_EQ(ReadFileBytes(path_), text);
    struct stat after;
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(StorageIni, FindKeyByValue)
{
    // The expectations follow the key set most recently for a value: x follows y in the file, and
    // z, written later, then replaces x.
    WriteFileBytes(path_, "[s]\ny=v\nx=v\nw=other\n");
    Tinifile ini(path_);
    EXPECT_EQ(ini.FindKeyByValue("none", "v"), "");
    EXPECT_EQ(ini.FindKeyByValue("s", "v"), "x");
    EXPECT_EQ(ini.FindKeyByValue("s", "other"), "w");
    EXPECT_EQ(ini.FindKeyByValue("s", "missing"), "");
    ini.WriteString("s", "z", "v");
    EXPECT_EQ(ini.FindKeyByValue("s", "v"), "z");
    // Rewriting a key adds the mapping from its new value, removes nothing.
    ini.WriteString("s", "w", "fresh");
    EXPECT_EQ(ini.FindKeyByValue("s", "fresh"), "w");
    EXPECT_EQ(ini.FindKeyByValue("s", "other"), "w");
}

TEST_F(StorageIni, NameWithoutPathLivesInProgramFolder)
{
    // The override path ends in a separator, since the name is appended to it directly.
    SetProgramFolderOverride(dir_.Path);
    {
        Tinifile ini("bare.ini");
        EXPECT_EQ(ini.FileName(), dir_.Path + "bare.ini");
        ini.WriteBool("s", "k", true);
    }
    // The override is reset so later tests resolve names normally.
    SetProgramFolderOverride("");
    EXPECT_EQ(ReadFileBytes(dir_.File("bare.ini")), "[s]\r\nk=1\r\n\r\n");
    Tinifile withPath(path_);
    EXPECT_EQ(withPath.FileName(), path_);
}

TEST_F(StorageIni, FailedSaveKeepsOldFileAndReports)
{
    const std::string text = "[s]\nk=old\n";
    WriteFileBytes(path_, text);
    ::chmod(path_.c_str(), 0444);
    std::vector<std::string> reports;
    Tinifile::SetSaveFailureHandler([&](const std::string &m) { reports.push_back(m); });
    {
        Tinifile ini(path_);
        ini.WriteString("s", "k", "new");
        EXPECT_FALSE(ini.UpdateFile());
        // The failed save leaves the object modified, and the old bytes stay on disk.
        EXPECT_TRUE(ini.Modified());
    } // reported once: the destructor does not try again
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Tinifile::SaveFailureText(TIniSaveFailure::ReadOnly, path_));
    // The message puts the path between '#' signs.
    EXPECT_EQ(reports[0], "The file #" + path_ + "# could not be saved: it or its folder is read only");
    EXPECT_EQ(ReadFileBytes(path_), text);
    ::chmod(path_.c_str(), 0644);

    // A folder that does not exist; without a handler UpdateFile raises.
    Tinifile::SetSaveFailureHandler(nullptr);
    const std::string lost = dir_.File("no/such/folder.ini");
    {
        Tinifile ini(lost);
        ini.WriteString("s", "k", "v");
        // Without a handler, UpdateFile raises with the same text the handler would have received.
        EXPECT_EQ(ErrorText([&] { ini.UpdateFile(); }), Tinifile::SaveFailureText(TIniSaveFailure::NoFolder, lost));
        // Capturing spans the destructor, which must print nothing.
        testing::internal::CaptureStderr();
    } // the destructor must not throw, and does not try again
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path), {}), 1);
}

TEST_F(StorageIni, UnreadableFileIsNeverReplaced)
{
    // A directory at the path exists but cannot be read as a file, so reads give defaults.
    std::filesystem::create_directory(path_); // exists, cannot be read as a file
    std::vector<std::string> reports;
    Tinifile::SetSaveFailureHandler([&](const std::string &m) { reports.push_back(m); });
    {
        Tinifile ini(path_);
        EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
        ini.WriteString("s", "k", "v");
    }
    // The destructor's save is reported once, and the directory is left in place.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(StorageIni, SaveKeepsPermissionsAndFollowsLinks)
{
    WriteFileBytes(path_, "[s]\nk=1\n");
    ::chmod(path_.c_str(), 0640);
    const std::string link = dir_.File("link.ini");
    std::filesystem::create_symlink(path_, link);
    {
        // Saving through a symlink must write the target, keep the link a link, and keep the
        // target's 0640 mode.
        Tinifile ini(link);
        ini.WriteString("s", "k", "2");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=2\r\n\r\n");
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(StorageIni, WritesThatWouldNotReadBackAreRefused)
{
    const std::string text = "[s]\r\nk=1\r\n\r\n";
    WriteFileBytes(path_, text);
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"s", ";k", "v"}, {"s", "/k", "v"}, {"s", "!k", "v"}, {"s", "[k", "v"}, {"s", "a=b", "v"},
        {"s", "k\n", "v"}, {"s", "k", "line\nbreak"}, {"s", "k", "cr\r"}, {"s\nt", "k", "v"},
    };
    {
        Tinifile ini(path_);
        for (const auto &c : cases) {
            EXPECT_EQ(ErrorText([&] { ini.WriteString(c.section, c.key, c.value); }),
                      std::string("bad key value: ") + c.key + "=" + c.value);
        }
        // Refused writes change nothing: the object is not modified and k keeps its value.
        EXPECT_FALSE(ini.Modified());
        EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
        // ';' inside a key and '=' ';' '[' in a value are accepted, as are a bracketed section
        // name and an empty key, and all read back below.
        ini.WriteString("s", "k;x", "a=b ; c [d]"); // allowed inside a key and in a value
        ini.WriteString("[s]", "", "empty key");
    }
    Tinifile again(path_);
    EXPECT_EQ(again.ReadString("s", "k;x", ""), "a=b ; c [d]");
    EXPECT_EQ(again.ReadString("[s]", "", ""), "empty key");
}

TEST_F(StorageIni, SaveThenReloadAndSaveAgain)
{
    Tinifile ini(path_);
    ini.WriteString("s", "k", "1");
    // A successful UpdateFile clears Modified, and a later write can be saved again.
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ini.Modified());
    ini.WriteString("s", "k", "2");
    EXPECT_TRUE(ini.UpdateFile());
    Tinifile other(path_);
    EXPECT_EQ(other.ReadString("s", "k", ""), "2");
}

} // namespace

// A snapshot is parsed once while the file's bytes stay the same, sees any
// change (even one that keeps the size), answers a damaged file as a fresh
// object does, and refuses writes.
TEST_F(StorageIni, SnapshotParsesOnceAndFollowsTheFile)
{
    WriteFileBytes(path_, "[s]\r\nk=aa\r\n");
    // ParseCount is a process-wide counter, so only its change is checked.
    const long before = Tinifile::ParseCount();
    const std::shared_ptr<Tinifile> first = Tinifile::Snapshot(path_);
    EXPECT_EQ(first->ReadString("s", "k", ""), "aa");
    const std::shared_ptr<Tinifile> again = Tinifile::Snapshot(path_);
    // Unchanged bytes give back the very same shared object, parsed only once.
    EXPECT_EQ(again, first);
    EXPECT_EQ(Tinifile::ParseCount(), before + 1);

    struct Case {
        const char *name;
        std::string bytes;
        std::string value;
        std::string loadError;
    } cases[] = {
        {"same size", "[s]\r\nk=bb\r\n", "bb", ""},
        {"absent", "", "default", ""},
        {"damaged", "[s]\r\nk=cc\r\n[broken\r\nk=dd\r\n", "cc", "bad section identifier: [broken"},
    };
    for (const Case &c : cases) {
        // The absent case removes the file; its empty bytes field is not used.
        if (std::string(c.name) == "absent")
            std::remove(path_.c_str());
        else
            WriteFileBytes(path_, c.bytes);
        const std::shared_ptr<Tinifile> snap = Tinifile::Snapshot(path_);
        EXPECT_NE(snap, first) << c.name;
        EXPECT_EQ(snap->ReadString("s", "k", "default"), c.value) << c.name;
        EXPECT_EQ(snap->LoadError(), c.loadError) << c.name;
        // A fresh object from the same bytes must report the same load error as the snapshot.
        Tinifile fresh(path_);
        EXPECT_EQ(fresh.LoadError(), c.loadError) << c.name;
        EXPECT_EQ(ErrorText([&] { snap->WriteString("s", "k", "x"); }),
                  "a read-only snapshot of " + path_ + " cannot be written")
            << c.name;
        // The refused write leaves the snapshot unmodified.
        EXPECT_FALSE(snap->Modified()) << c.name;
    }
    // The last case's damaged bytes are still on disk, so no snapshot ever wrote.
    EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=cc\r\n[broken\r\nk=dd\r\n"); // never written
}

// Slot makes a key's node in one walk and hands back the same place later;
// the hash's trees share their node storage and still own their items.
TEST(StorageHash, SlotFindsOrMakes)
{
    int deaths = 0;
    {
        TStringHash hash;
        bool created = false;
        // Slot returns a reference to the key's stored pointer and sets created; a new slot holds
        // nullptr until assigned.
        TObject *&slot = hash.Slot("k", created);
        EXPECT_TRUE(created);
        EXPECT_EQ(slot, nullptr);
        slot = new Tracked(&deaths);
        TObject *&again = hash.Slot("k", created);
        EXPECT_FALSE(created);
        // A second call finds the same node and hands back the same address.
        EXPECT_EQ(&again, &slot);
        EXPECT_EQ(hash.Get("k"), slot);
        for (int i = 0; i < 1000; ++i)
            hash.Slot("key" + std::to_string(i), created) = new Tracked(&deaths);
        // The slot taken before 1000 more inserts still holds the same item.
        EXPECT_EQ(hash.Get("k"), slot); // nodes do not move as the storage grows
        EXPECT_EQ(hash.Keys().size(), 1001u);
    }
    // The hash deletes every item stored through a slot: 1 plus 1000.
    EXPECT_EQ(deaths, 1001);
}
