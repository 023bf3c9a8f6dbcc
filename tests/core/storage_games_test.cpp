// Game presets, the groups of a pick and the kept history of picks.
#include "core/storage/GamePresets.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class StorageGames : public ::testing::Test {
protected:
    StorageTempDir dir_;
    std::string Prefs = dir_.File("lotoraprefs.ini");
    std::string history_ = dir_.File("lotorahistory.csv");

    std::vector<std::string> KeptCopies() const
    {
        std::vector<std::string> kept;
        for (const auto &e : std::filesystem::directory_iterator(dir_.Path))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                kept.push_back(e.path().string());
        return kept;
    }
};

TEST_F(StorageGames, EveryPresetMakesAProfileThatPlaysItsGame)
{
    struct Case {
        const char *name;
        std::vector<TGamePool> pools;
    } cases[] = {
        {"6 of 49", {{6, 1, 49}}},
        {"6 of 45", {{6, 1, 45}}},
        {"7 of 35", {{7, 1, 35}}},
        {"5 of 50 + 2 of 12", {{5, 1, 50}, {2, 1, 12}}},
        {"5 of 69 + 1 of 26", {{5, 1, 69}, {1, 1, 26}}},
        {"5 of 70 + 1 of 25", {{5, 1, 70}, {1, 1, 25}}},
        {"6 of 49 + 1 of 0-9", {{6, 1, 49}, {1, 0, 9}}},
        {"20 of 80", {{20, 1, 80}}},
    };
    ASSERT_EQ(GamePresets().size(), std::size(cases));
    const std::regex formatOnly(R"(\d+ of (\d+-)?\d+( \+ \d+ of (\d+-)?\d+)*)");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const TGamePreset &preset = GamePresets()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preset.Name(), c.name);
        EXPECT_TRUE(std::regex_match(preset.Name(), formatOnly));

        // A profile with a few numbers out of play and sounds off: the
        // preset puts every number in play and keeps the sounds as they were.
        TLotteryPrefs made(Prefs);
        made.Load("mine");
        made.Mute = true;
        made.InPlay->SetValue(3, 0);
        EXPECT_FALSE(made.PickSorted) << "a new plain profile picks in draw order";
        ApplyGamePreset(made, preset);
        ASSERT_TRUE(made.Save(preset.Name()));

        TLotteryPrefs loaded(Prefs);
        loaded.Load(loaded.GetCurrentProfileName());
        EXPECT_EQ(loaded.ProfileName, c.name);
        EXPECT_TRUE(loaded.Mute);
        EXPECT_TRUE(loaded.PickSorted) << "a game's numbers are listed in order";
        int total = 0, highest = 0;
        for (const TGamePool &p : c.pools) {
            total += p.Count;
            highest = std::max(highest, p.High);
        }
        EXPECT_EQ(loaded.PickCount, total);
        EXPECT_EQ(loaded.MaxNumbers, highest);
        EXPECT_EQ(loaded.StartAtZero, c.pools.back().Low == 0);
        for (int n = 1; n <= highest; ++n)
            EXPECT_EQ(loaded.InPlay->GetValue(n), 1) << n;

        // The stages: one per pool, with its count, its range and, for the
        // bonus pools, reuse.
        std::vector<int> counts;
        for (const TGamePool &p : c.pools)
            counts.push_back(p.Count);
        EXPECT_EQ(PickGroupSizes(loaded), counts);
        EXPECT_EQ(loaded.UseSequences, c.pools.size() > 1);
        if (c.pools.size() == 1) {
            EXPECT_FALSE(loaded.Sequences->HasItems());
            continue;
        }
        ASSERT_EQ(loaded.Sequences->Count(), int(c.pools.size()));
        for (std::size_t k = 0; k < c.pools.size(); ++k) {
            const TLotterySequence *rule = loaded.Sequences->Sequence(int(k) + 1);
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->SequenceType, lstRange);
            EXPECT_EQ(rule->HowMany, c.pools[k].Count);
            ASSERT_NE(rule->Numbers, nullptr);
            EXPECT_EQ(rule->Numbers->GetValue(0), c.pools[k].Low);
            EXPECT_EQ(rule->Numbers->GetValue(1), c.pools[k].High);
            EXPECT_EQ(rule->Reuse, k > 0);
            EXPECT_EQ(rule->Apart, k > 0);
        }
    }
    // Every preset is a profile of its own; the first stays as it was saved.
    TLotteryPrefs list(Prefs);
    EXPECT_EQ(list.ListProfiles().size(), std::size(cases));
}

TEST_F(StorageGames, FiveAndTwoPresetWritesTheSequenceKeys)
{
    TLotteryPrefs prefs(Prefs);
    prefs.Load("x");
    ApplyGamePreset(prefs, GamePresets()[3]);
    ASSERT_TRUE(prefs.Save("5 of 50 + 2 of 12"));
    const std::string file = ReadFileBytes(Prefs);
    for (const char *line : {"from=50\r\n", "Select these many=7\r\n", "Use Sequences=1\r\n", "start_at_zero=0\r\n",
                             "count=2\r\n", "1.type=1\r\n", "1.howmany=5\r\n", "1.data=1|50\r\n",
                             "1.name=5 of 50\r\n", "1.reuse=0\r\n", "2.type=1\r\n", "2.howmany=2\r\n",
                             "2.data=1|12\r\n", "2.name=2 of 12\r\n", "2.reuse=1\r\n", "2.apart=1\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    EXPECT_EQ(file.find("1.apart"), std::string::npos) << "written only where set";
}

// A group per pool of balls: the first rule's, then each bonus pool's (a
// rule drawn apart or reusing balls); rules of the same balls, and the balls
// the rules leave over, join the group before them.
TEST(StorageGroups, SizesFollowThePoolsOfTheSequence)
{
    StorageTempDir dir;
    TLotteryPrefs prefs(dir.File("p.ini"));
    prefs.Load("p");
    EXPECT_EQ(PickGroupSizes(prefs, 6), std::vector<int>{6});
    EXPECT_EQ(PickGroupSizes(prefs, 0), std::vector<int>{1});
    struct RuleOf {
        int howMany;
        bool reuse, apart;
    };
    const auto fill = [&](const std::vector<RuleOf> &rules) {
        prefs.Sequences->Clear();
        for (const RuleOf &r : rules) {
            auto *rule = new TLotterySequence;
            rule->HowMany = std::uint16_t(r.howMany);
            rule->Reuse = r.reuse;
            rule->Apart = r.apart;
            prefs.Sequences->Add(rule);
        }
    };
    fill({{3, false, false}, {0, true, false}, {2, false, true}});
    EXPECT_EQ(PickGroupSizes(prefs, 6), std::vector<int>{6}) << "sequences off";
    prefs.UseSequences = true;
    struct Case {
        std::vector<RuleOf> rules;
        int total;
        std::vector<int> sizes;
    } cases[] = {
        // One rule "3 random", six to pick: one group, the leftovers in it.
        {{{3, false, false}}, 6, {6}},
        {{{3, false, false}, {2, false, false}}, 6, {6}},
        // Main numbers, then a bonus pool drawn apart with reuse.
        {{{5, false, false}, {2, true, true}}, 7, {5, 2}},
        {{{5, false, false}, {2, true, true}}, 9, {5, 4}},
        {{{5, false, false}, {2, true, true}}, 4, {4}},
        // A rule with no balls still picks one; reuse alone makes a pool,
        // apart alone too.
        {{{3, false, false}, {0, true, false}, {2, false, true}}, 6, {3, 1, 2}},
        {{{3, false, false}, {0, true, false}, {2, false, true}}, 9, {3, 1, 5}},
        {{{3, false, false}, {0, true, false}, {2, false, true}}, 2, {2}},
        {{{1, true, true}, {2, false, false}}, 3, {3}},
    };
    for (const Case &c : cases) {
        fill(c.rules);
        EXPECT_EQ(PickGroupSizes(prefs, c.total), c.sizes) << c.total << " of " << c.rules.size() << " rules";
    }
    // A deleted rule leaves a gap in the indexes: skipped, and the pool
    // after it then starts the first group.
    fill({{3, false, false}, {1, true, false}, {2, true, true}});
    prefs.Sequences->DeleteNonNil(0);
    EXPECT_EQ(PickGroupSizes(prefs, 3), (std::vector<int>{1, 2}));
}

TEST(StorageGroups, TextsKeepTheGroupsApart)
{
    struct Case {
        std::vector<int> numbers, sizes;
        const char *text, *sorted;
    } cases[] = {
        {{45, 3, 38, 17, 22, 11, 4}, {5, 2}, "45, 3, 38, 17, 22 + 11, 4", "3, 17, 22, 38, 45 + 4, 11"},
        {{9, 2, 7}, {3}, "9, 2, 7", "2, 7, 9"},
        {{9, 2, 7}, {1, 1, 1}, "9 + 2 + 7", "9 + 2 + 7"},
        {{9, 2, 7}, {2}, "9, 2, 7", "2, 7, 9"},      // more numbers than sizes: the last group
        {{9, 2}, {1, 3, 2}, "9 + 2", "9 + 2"},       // fewer: shorter groups, no empty ones
        {{}, {5, 2}, "", ""},
        {{0, 200}, {0, 2}, "0, 200", "0, 200"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PickText(c.numbers, c.sizes), c.text);
        EXPECT_EQ(PickText(SortedInGroups(c.numbers, c.sizes), c.sizes), c.sorted);
        std::vector<int> numbers, sizes;
        ASSERT_TRUE(ParsePickText(c.text, numbers, sizes)) << c.text;
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(PickText(numbers, sizes), c.text);
    }
    EXPECT_EQ(PickText({1, 2, 3}, {2, 1}, ",", "+"), "1,2+3");
    // Anything else is refused and changes nothing.
    for (const char *bad : {"1,,x", "+ 3", "3 +", "3 + + 4", "201", "1-2", "99999999999999999999", "3\n4", "-1"}) {
        std::vector<int> numbers{7}, sizes{1};
        EXPECT_FALSE(ParsePickText(bad, numbers, sizes)) << bad;
        EXPECT_EQ(numbers, std::vector<int>{7});
    }
}

TEST(StorageCsv, FieldsAreQuotedWhereTheyNeedIt)
{
    struct Case {
        const char *field, *csv;
    } cases[] = {{"uk", "uk"},          {"", ""},
                 {"a,b", "\"a,b\""},    {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\nlines", "\"two\nlines\""}, {" padded", "\" padded\""},
                 {"Zürich", "Zürich"}};
    for (const Case &c : cases)
        EXPECT_EQ(CsvField(c.field), c.csv);
    EXPECT_EQ(CsvLine({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

std::vector<std::vector<std::string>> ReadAll(const std::string &text, std::size_t chunk, std::string *error = nullptr)
{
    TCsvReader reader(64);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        reader.Feed(text.data() + at, std::min(chunk, text.size() - at));
        while (reader.Next(fields))
            records.push_back(fields);
    }
    reader.Finish();
    while (reader.Next(fields))
        records.push_back(fields);
    if (error)
        *error = reader.Error();
    return records;
}

TEST(StorageCsv, ReaderTakesBackWhatTheWriterWrote)
{
    const std::vector<std::vector<std::string>> rows = {
        {"a", "b,c", "say \"hi\""}, {"", "", ""}, {"two\r\nlines", "x"}, {"\"", ",", "\"\""}};
    std::string text;
    for (const auto &r : rows)
        text += CsvLine(r);
    // Whole, or fed a byte at a time (a CR LF split across two pieces).
    for (const std::size_t chunk : {text.size(), std::size_t(1), std::size_t(3)})
        EXPECT_EQ(ReadAll(text, chunk), rows) << chunk;
    // LF line ends and a last line without one.
    EXPECT_EQ(ReadAll("a,b\nc", 1), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
}

TEST(StorageCsv, DamageStopsTheReader)
{
    struct Case {
        std::string text;
        const char *error;
        std::size_t recordsBefore;
    } cases[] = {
        {"a,b\r\n\"open", "a quote that is never closed", 1},
        {"a,b\r\nx\"y\r\n", "a quote inside a field", 1},
        {"\"a\"b\r\n", "text after a closing quote", 0},
        {"ok\r\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\nmore\r\n",
         "a row that is too long", 1},
    };
    for (const Case &c : cases) {
        std::string error;
        const auto records = ReadAll(c.text, 5, &error);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(records.size(), c.recordsBefore) << c.text;
    }
}

THistoryRow Row(const std::string &profile, std::vector<int> numbers, std::vector<int> sizes)
{
    return MakeHistoryRow(profile, numbers, sizes);
}

// A row as the program wrote it before one column per number.
std::string EarlierLine(const THistoryRow &row)
{
    return CsvLine({row.Date, row.Time, row.Profile, PickText(row.Numbers, row.GroupSizes),
                    PickText(SortedInGroups(row.Numbers, row.GroupSizes), row.GroupSizes)});
}

TEST_F(StorageGames, HistorySurvivesARestart)
{
    {
        TPickHistory history(history_);
        history.Load();
        EXPECT_TRUE(history.Rows().empty());
        EXPECT_TRUE(history.Problem.Empty());
        ASSERT_TRUE(history.Append(Row("5 of 50 + 2 of 12", {45, 3, 38, 17, 22, 11, 4}, {5, 2})));
        ASSERT_TRUE(history.Append(Row("a \"quoted\", name", {9, 1, 30}, {3})));
        EXPECT_EQ(history.Rows().size(), 2u);
    }
    // One column per number, the file's heading sized for its first row;
    // a row with fewer numbers leaves its group's other columns empty.
    const std::string file = ReadFileBytes(history_);
    EXPECT_EQ(file.rfind("Date,Time,Profile,Groups,Replay,n1,n2,n3,n4,n5,b1,b2\r\n", 0), 0u);
    EXPECT_NE(file.find(",5 of 50 + 2 of 12,5+2,,45,3,38,17,22,11,4\r\n"), std::string::npos);
    EXPECT_NE(file.find(",\"a \"\"quoted\"\", name\",3,,9,1,30,,,,\r\n"), std::string::npos);

    TPickHistory again(history_);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ASSERT_EQ(again.Rows().size(), 2u);
    EXPECT_EQ(again.Rows()[0].Profile, "5 of 50 + 2 of 12");
    EXPECT_EQ(again.Rows()[0].Numbers, (std::vector<int>{45, 3, 38, 17, 22, 11, 4}));
    EXPECT_EQ(again.Rows()[0].GroupSizes, (std::vector<int>{5, 2}));
    EXPECT_EQ(again.Rows()[1].Profile, "a \"quoted\", name");
    EXPECT_EQ(std::regex_match(again.Rows()[1].Date, std::regex(R"(\d{4}-\d\d-\d\d)")), true);
    EXPECT_EQ(std::regex_match(again.Rows()[1].Time, std::regex(R"(\d\d:\d\d:\d\d)")), true);

    // Save as: the same file elsewhere. Clear: only the heading stays.
    ASSERT_TRUE(again.SaveAs(dir_.File("copy.csv")));
    EXPECT_EQ(ReadFileBytes(dir_.File("copy.csv")), file);
    ASSERT_TRUE(again.Clear());
    EXPECT_TRUE(again.Rows().empty());
    EXPECT_EQ(ReadFileBytes(history_), "Date,Time,Profile,Groups,Replay\r\n");
    TPickHistory cleared(history_);
    cleared.Load();
    EXPECT_TRUE(cleared.Rows().empty());
    EXPECT_TRUE(cleared.Problem.Empty());
}

TEST_F(StorageGames, DamagedOrForeignHistoryIsSetAsideNeverTruncated)
{
    const std::string good = CsvLine(TPickHistory::Heading()) + TPickHistory::RowLine(Row("uk", {1, 2, 3}, {3}));
    struct Case {
        const char *why;
        std::string bytes;
        const char *detail;
        int line;
    } cases[] = {
        {"foreign", "name,score\r\nann,3\r\n", "not a history of picked numbers", 0},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a history of picked numbers", 0},
        {"bad numbers", good + "2026-01-01,10:00:00,uk,\"1, x\",\"1\"\r\n", "not a row of picked numbers", 3},
        {"too few fields", good + "2026-01-01,10:00:00\r\n", "not a row of picked numbers", 3},
        {"number not whole", good + "2026-01-01,10:00:00,uk,2,,1,x\r\n", "not a row of picked numbers", 3},
        {"number too high", good + "2026-01-01,10:00:00,uk,1,,201\r\n", "not a row of picked numbers", 3},
        {"fewer numbers than groups", good + "2026-01-01,10:00:00,uk,2+1,,1,2\r\n", "not a row of picked numbers", 3},
        {"more numbers than groups", good + "2026-01-01,10:00:00,uk,1,,1,2\r\n", "not a row of picked numbers", 3},
        {"empty group", good + "2026-01-01,10:00:00,uk,2++1,,1,2,3\r\n", "not a row of picked numbers", 3},
        {"replay too long", good + "2026-01-01,10:00:00,uk,1," + std::string(TPickHistory::MaxReplayBytes + 1, 'r') +
                                ",5\r\n", "not a row of picked numbers", 3},
        {"open quote", good + "2026-01-01,10:00:00,\"uk,1,1\r\n", "a quote that is never closed", 3},
        {"endless line", good + std::string(100000, '7'), "a row that is too long", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        for (const std::string &kept : KeptCopies())
            std::filesystem::remove(kept);
        WriteFileBytes(history_, c.bytes);
        TPickHistory history(history_);
        history.Load();
        EXPECT_EQ(history.Problem.Detail, c.detail);
        EXPECT_EQ(history.Problem.Line, c.line);
        EXPECT_TRUE(history.Rows().empty());
        ASSERT_FALSE(history.Problem.KeptAs.empty());
        EXPECT_EQ(ReadFileBytes(history.Problem.KeptAs), c.bytes) << "kept whole";
        EXPECT_FALSE(std::filesystem::exists(history_));
        // The next pick starts a new history; the kept file is not touched.
        ASSERT_TRUE(history.Append(Row("uk", {4}, {1})));
        EXPECT_EQ(ReadFileBytes(history.Problem.KeptAs), c.bytes);
        EXPECT_EQ(KeptCopies().size(), 1u);
    }
}

TEST_F(StorageGames, HistoryReplacedWhileRunningIsSetAsideBeforeWriting)
{
    TPickHistory history(history_);
    history.Load();
    ASSERT_TRUE(history.Append(Row("uk", {1}, {1})));
    const std::string foreign = "my shopping list\r\n";
    WriteFileBytes(history_, foreign);
    ASSERT_TRUE(history.Append(Row("uk", {2}, {1})));
    ASSERT_EQ(KeptCopies().size(), 1u);
    EXPECT_EQ(ReadFileBytes(KeptCopies()[0]), foreign);
    EXPECT_EQ(history.Problem.Detail, "not a history of picked numbers");

    // A last row cut short by a crash while running does not run into the
    // next one: the file is kept as it was, then the cut part goes.
    const std::string whole = ReadFileBytes(history_);
    const std::string cut = whole + "2026-01-01,10:00";
    WriteFileBytes(history_, cut);
    ASSERT_TRUE(history.Append(Row("uk", {3}, {1})));
    ASSERT_EQ(KeptCopies().size(), 2u);
    const std::vector<std::string> kept = KeptCopies();
    EXPECT_TRUE(ReadFileBytes(kept[0]) == cut || ReadFileBytes(kept[1]) == cut);
    EXPECT_EQ(ReadFileBytes(history_), whole + TPickHistory::RowLine(history.Rows().back()));
    TPickHistory next(history_);
    next.Load();
    EXPECT_TRUE(next.Problem.Empty()) << next.Problem.Detail;
    ASSERT_EQ(next.Rows().size(), 2u);
    EXPECT_EQ(next.Rows().back().Numbers, std::vector<int>{3});
}

// A disk that fills up during an append (a file-size limit in a child
// process: the write stops part way, as on a full disk): the row is either
// whole or not there, the file is as it was, and every row reads back.
TEST_F(StorageGames, AppendThatCannotBeFinishedLeavesTheFileAsItWas)
{
    std::string three = CsvLine(TPickHistory::Heading());
    for (int i = 1; i <= 3; ++i)
        three += TPickHistory::RowLine(Row("uk", {i, 20 + i}, {2}));
    struct Case {
        const char *what;
        bool exists;
        long room; // bytes the file may grow by
    } cases[] = {
        {"no room at all", true, 0},
        {"room for part of the row", true, 17},
        {"room for all but the line end", true, long(TPickHistory::RowLine(Row("uk", {5, 6}, {2})).size()) - 1},
        {"new file, no room", false, 0},
        {"new file, part of the heading", false, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(history_);
        if (c.exists)
            WriteFileBytes(history_, three);
        const long size = c.exists ? long(three.size()) : 0;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The limit makes write() fail with EFBIG instead of ending the
            // process with SIGXFSZ.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(size + c.room), rlim_t(size + c.room)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
            TPickHistory history(history_);
            history.Load();
            const bool appended = history.Append(Row("uk", {5, 6}, {2}));
            ::_exit(appended ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        ASSERT_EQ(WEXITSTATUS(status), 3) << "the append reports its failure";
        if (c.exists)
            EXPECT_EQ(ReadFileBytes(history_), three) << "not one byte added";
        else
            EXPECT_FALSE(std::filesystem::exists(history_)) << "no empty or partial file left";
        TPickHistory next(history_);
        next.Load();
        EXPECT_TRUE(next.Problem.Empty()) << next.Problem.Detail;
        EXPECT_EQ(next.Rows().size(), c.exists ? 3u : 0u);
        EXPECT_TRUE(KeptCopies().empty());
        // With room again, the next append is whole.
        ASSERT_TRUE(next.Append(Row("uk", {5, 6}, {2})));
        TPickHistory after(history_);
        after.Load();
        EXPECT_TRUE(after.Problem.Empty()) << after.Problem.Detail;
        EXPECT_EQ(after.Rows().size(), c.exists ? 4u : 1u);
    }
}

// The end of a history whose writer stopped in the middle of a row (a full
// disk before appends were made whole, a kill): every whole row is read, the
// cut is reported once, the file is copied before anything is written, and
// the next append leaves a file that reads cleanly. The same in both forms
// (the earlier one is then moved aside whole by that append).
TEST_F(StorageGames, CutLastLineKeepsEveryWholeRow)
{
    struct Cut {
        const char *where;
        std::size_t keep; // bytes of the last row kept
        bool isCut;
    };
    struct Form {
        const char *name;
        bool earlier;
        std::string last; // the last row, whole
        std::vector<Cut> cuts;
    };
    const std::string earlierLast = EarlierLine(Row("club", {12, 5, 33}, {3}));
    const std::string last = TPickHistory::RowLine(Row("the \"club\", 2", {12, 5, 33}, {3}));
    // Cut inside the date, after a comma, inside the quoted numbers, after
    // them, inside the sorted numbers, just before the line end, and a
    // whole row whose line end alone is missing (kept, not a cut).
    const Form forms[] = {
        {"earlier form",
         true,
         earlierLast,
         {{"date", 4, true},
          {"after the date", 11, true},
          {"numbers", earlierLast.find("\"12, 5") + 4, true},
          {"after the numbers", earlierLast.find("\",\"") + 2, true},
          {"sorted", earlierLast.size() - 5, true},
          {"closing quote", earlierLast.size() - 3, true},
          {"line end", earlierLast.size() - 2, false}}},
        // Inside the quoted profile, before the groups, among the numbers
        // (fewer than the groups say), after a comma; a cut inside the last
        // number's digits reads as a whole row, as a hand-edited one would.
        {"one column per number",
         false,
         last,
         {{"date", 4, true},
          {"profile", last.find("club") + 2, true},
          {"groups", last.find(",3,,") + 1, true},
          {"numbers", last.find(",12,5") + 3, true},
          {"after a comma", last.find(",12,5,") + 6, true},
          {"line end", last.size() - 2, false}}},
    };
    for (const Form &form : forms) {
        std::string whole = CsvLine(form.earlier ? TPickHistory::EarlierHeading() : TPickHistory::Heading({2, 1}));
        for (int i = 1; i <= 3; ++i) {
            const THistoryRow row = Row("uk", {i, 40 + i, 7}, {2, 1});
            whole += form.earlier ? EarlierLine(row) : TPickHistory::RowLine(row, {2, 1});
        }
        for (const Cut &c : form.cuts) {
            SCOPED_TRACE(std::string(form.name) + ": " + c.where);
            for (const std::string &k : KeptCopies())
                std::filesystem::remove(k);
            for (const auto &e : std::filesystem::directory_iterator(dir_.Path))
                if (e.path().filename().string().rfind("lotorahistory-", 0) == 0)
                    std::filesystem::remove(e.path());
            const std::string bytes = whole + form.last.substr(0, c.keep);
            WriteFileBytes(history_, bytes);

            TPickHistory history(history_);
            history.Load();
            ASSERT_EQ(history.Rows().size(), c.isCut ? 3u : 4u) << history.Problem.Detail;
            EXPECT_EQ(history.Rows()[2].Numbers, (std::vector<int>{3, 43, 7}));
            EXPECT_EQ(ReadFileBytes(history_), bytes) << "reading changes nothing";
            if (c.isCut) {
                EXPECT_TRUE(history.Problem.CutLine);
                EXPECT_EQ(history.Problem.Detail, "the last line is cut short");
                EXPECT_EQ(history.Problem.Line, 5);
                ASSERT_FALSE(history.Problem.KeptAs.empty());
                EXPECT_EQ(ReadFileBytes(history.Problem.KeptAs), bytes) << "a copy before any write";
            } else {
                EXPECT_TRUE(history.Problem.Empty()) << history.Problem.Detail;
                EXPECT_EQ(history.Rows()[3].Numbers, (std::vector<int>{12, 5, 33}));
            }

            ASSERT_TRUE(history.Append(Row("uk", {9, 8}, {2})));
            EXPECT_EQ(KeptCopies().size(), c.isCut ? 1u : 0u) << "one copy in all";
            TPickHistory next(history_);
            next.Load();
            EXPECT_TRUE(next.Problem.Empty()) << next.Problem.Detail;
            ASSERT_EQ(next.Rows().size(), c.isCut ? 4u : 5u);
            EXPECT_EQ(next.Rows().back().Numbers, (std::vector<int>{9, 8}));
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(next.Rows()[i].Numbers, history.Rows()[i].Numbers);
            if (form.earlier)
                EXPECT_EQ(ReadFileBytes(history.RotatedTo), bytes) << "the earlier file moved aside whole";
            else
                EXPECT_EQ(ReadFileBytes(history_).rfind(whole, 0), 0u) << "the whole rows as they were";
        }
    }
}

TEST_F(StorageGames, HistoryKeepsTheLatestRowsInBoundedMemory)
{
    // (In the earlier form, which is read as it is.)
    std::string text = CsvLine(TPickHistory::EarlierHeading());
    const std::size_t rows = TPickHistory::MaxKeptRows + 5;
    for (std::size_t i = 0; i < rows; ++i)
        text += "2026-01-01,10:00:00,uk," + std::to_string(i % 200) + "," + std::to_string(i % 200) + "\n";
    WriteFileBytes(history_, text);
    TPickHistory history(history_);
    history.Load();
    EXPECT_TRUE(history.Problem.Empty()) << history.Problem.Detail;
    ASSERT_EQ(history.Rows().size(), TPickHistory::MaxKeptRows);
    EXPECT_EQ(history.Rows().front().Numbers, std::vector<int>{5});
    EXPECT_EQ(ReadFileBytes(history_), text) << "reading changes nothing";
}

// A history longer than what is kept is read from its end: the kept rows
// are the latest, lines before them are not read (a damaged one there does
// not matter), and the heading is still looked at. A cut last line is still
// only that.
TEST_F(StorageGames, LongHistoryIsReadFromItsEnd)
{
    const std::size_t rows = TPickHistory::MaxKeptRows * 3;
    std::string body;
    for (std::size_t i = 0; i < rows; ++i)
        body += TPickHistory::RowLine(Row("uk", {int(i % 200), 200 - int(i % 200)}, {2}));
    const std::string heading = CsvLine(TPickHistory::Heading());
    const std::string early = "not a row at all\r\n";
    struct Case {
        const char *what;
        std::string bytes;
        std::size_t kept;
        const char *detail;
    } cases[] = {
        {"clean", heading + body, TPickHistory::MaxKeptRows, ""},
        {"damage before the kept rows", heading + early + body, TPickHistory::MaxKeptRows, ""},
        {"cut last line", heading + body + "2026-01-01,10:0", TPickHistory::MaxKeptRows,
         "the last line is cut short"},
        {"another heading", "name,score\r\n" + body, 0, "not a history of picked numbers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string &k : KeptCopies())
            std::filesystem::remove(k);
        WriteFileBytes(history_, c.bytes);
        TPickHistory history(history_);
        history.Load();
        EXPECT_EQ(history.Problem.Detail, c.detail);
        EXPECT_EQ(history.Problem.Line, 0) << "lines are not counted in a tail";
        ASSERT_EQ(history.Rows().size(), c.kept);
        if (c.kept > 0) {
            const int last = int((rows - 1) % 200);
            EXPECT_EQ(history.Rows().back().Numbers, (std::vector<int>{last, 200 - last}));
        }
        if (c.kept == 0)
            EXPECT_EQ(ReadFileBytes(history.Problem.KeptAs), c.bytes) << "set aside whole";
        else
            EXPECT_EQ(ReadFileBytes(history_), c.bytes) << "reading changes nothing";
    }
}

// A file grown past its size for rotation moves aside whole, under a dated
// name, on the next append; the file starts again with the kept rows and the
// new one, and reads back as the window showed it.
TEST_F(StorageGames, FullHistoryIsRotatedNeverCut)
{
    std::string before = CsvLine(TPickHistory::Heading());
    const std::size_t rows = TPickHistory::MaxKeptRows + 500;
    for (std::size_t i = 0; i < rows; ++i)
        before += TPickHistory::RowLine(Row("uk", {int(i % 200), 7}, {2}));
    WriteFileBytes(history_, before);
    TPickHistory history(history_);
    history.Load();
    const std::deque<THistoryRow> shown = history.Rows();
    ASSERT_EQ(shown.size(), TPickHistory::MaxKeptRows);

    // Not past the size yet: appended in place.
    history.RotateAtBytes = off_t(before.size());
    ASSERT_TRUE(history.Append(Row("uk", {1, 2}, {2})));
    EXPECT_TRUE(history.RotatedTo.empty());
    before = ReadFileBytes(history_);
    ASSERT_TRUE(history.Append(Row("uk", {1, 2, 3}, {3})));
    ASSERT_FALSE(history.RotatedTo.empty());
    EXPECT_TRUE(std::regex_match(history.RotatedTo, std::regex(R"(.*/lotorahistory-\d{8}\.csv)")))
        << history.RotatedTo;
    EXPECT_EQ(ReadFileBytes(history.RotatedTo), before) << "moved aside whole";
    EXPECT_LT(std::filesystem::file_size(history_), before.size());

    TPickHistory again(history_);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ASSERT_EQ(again.Rows().size(), TPickHistory::MaxKeptRows);
    EXPECT_EQ(again.Rows().back().Numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(again.Rows()[again.Rows().size() - 2].Numbers, (std::vector<int>{1, 2}));
    for (std::size_t i = 0; i + 2 < again.Rows().size(); ++i)
        ASSERT_EQ(again.Rows()[i].Numbers, shown[i + 2].Numbers) << i;

    // The next rotation the same day takes a name of its own.
    const std::string first = history.RotatedTo;
    again.RotateAtBytes = 100;
    ASSERT_TRUE(again.Append(Row("uk", {4}, {1})));
    ASSERT_FALSE(again.RotatedTo.empty());
    EXPECT_NE(again.RotatedTo, first);
    EXPECT_EQ(ReadFileBytes(first), before) << "an earlier archive is never replaced";
}

TEST_F(StorageGames, SoundsOnForANewSettingsFileStoredProfilesKeepTheirs)
{
    TLotteryPrefs fresh(Prefs);
    fresh.Load(fresh.ProfileName);
    EXPECT_FALSE(fresh.Mute) << "the first start plays sounds";

    struct Case {
        const char *section;
        bool mute;
    } cases[] = {{"[ukPreferences]\r\nfrom=49\r\n", true},
                 {"[ukPreferences]\r\nmute=0\r\n", false},
                 {"[ukPreferences]\r\nmute=1\r\n", true},
                 {"[otherPreferences]\r\nmute=1\r\n", false}};
    for (const Case &c : cases) {
        WriteFileBytes(Prefs, c.section);
        TLotteryPrefs prefs(Prefs);
        prefs.Load("uk");
        EXPECT_EQ(prefs.Mute, c.mute) << c.section;
    }
}

} // namespace
