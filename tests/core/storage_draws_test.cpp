// Draws the user enters: the pools they are checked against, the entry
// check, the hits of picks, and the file they are kept in.
#include "core/lang/translator.h"
#include "core/storage/DrawHistory.h"
#include "core/storage/GamePresets.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickStatistics.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Loads the default profile from the prefs file in the given folder, applies each preset whose
// Name equals name, and returns that profile's pools. If no preset has that name, the loaded
// profile's own pools come back unchanged.
std::vector<TPickPool> PresetPools(const std::string &name, const std::string &folder)
{
    TLotteryPrefs prefs(folder + "lotoraprefs.ini");
    prefs.Load(prefs.ProfileName);
    for (const TGamePreset &preset : GamePresets())
        if (preset.Name() == name)
            ApplyGamePreset(prefs, preset);
    return PickPools(prefs);
}

// Both ends are included, so Range(1, 50) holds 50 numbers and Range(0, 9) holds 10. A low above
// high gives an empty list.
std::vector<int> Range(int low, int high)
{
    std::vector<int> numbers;
    for (int n = low; n <= high; ++n)
        numbers.push_back(n);
    return numbers;
}

TEST(StorageDraws, PoolsFollowTheProfileStagesAndBallsInPlay)
{
    StorageTempDir dir;
    // A main-and-bonus preset yields two pools in stage order. Only the bonus pool reuses balls,
    // so its numbers may repeat main ones.
    const auto euro = PresetPools("5 of 50 + 2 of 12", dir.Path);
    ASSERT_EQ(euro.size(), 2u);
    EXPECT_EQ(euro[0].Count, 5);
    EXPECT_EQ(euro[0].Numbers, Range(1, 50));
    EXPECT_FALSE(euro[0].Reuse);
    EXPECT_EQ(euro[1].Count, 2);
    EXPECT_EQ(euro[1].Numbers, Range(1, 12));
    EXPECT_TRUE(euro[1].Reuse);

    // The bonus range of this preset starts at zero, so its pool begins with 0 while the main pool
    // still begins with 1.
    const auto zero = PresetPools("6 of 49 + 1 of 0-9", dir.Path);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].Numbers, Range(1, 49));
    EXPECT_EQ(zero[1].Numbers, Range(0, 9));

    // One pool without sequences: the balls in play, 0 only when the
    // profile starts at zero; a ball out of play is not in the pool.
    TLotteryPrefs prefs(dir.File("lotoraprefs.ini"));
    prefs.Load(prefs.ProfileName);
    ApplyGamePreset(prefs, GamePresets()[0]); // 6 of 49
    // Setting ball 7's in-play flag to 0 takes it out of play, so PickPools must leave it out.
    prefs.InPlay->SetValue(7, 0);
    const auto plain = PickPools(prefs);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].Count, 6);
    std::vector<int> without7 = Range(1, 49);
    // Range(1, 49) holds n at index n - 1, so erasing index 6 removes the number 7.
    without7.erase(without7.begin() + 6);
    EXPECT_EQ(plain[0].Numbers, without7);
}

TEST(StorageDraws, RulesThatShareAGroupShareItsPool)
{
    // "3 of 1-30, then 1 of 31-49" (neither apart nor reusing) is one group
    // of four drawn from both ranges; a later rule drawn apart starts a pool
    // of its own, and balls the rules leave over join the last pool.
    StorageTempDir dir;
    TLotteryPrefs prefs(dir.File("lotoraprefs.ini"));
    prefs.Load(prefs.ProfileName);
    ApplyGamePreset(prefs, GamePresets()[0]); // 6 of 49
    // The preset's own sequence list is replaced with an empty one, so only the three rules added
    // below shape the pools.
    prefs.UseSequences = true;
    prefs.Sequences = std::make_unique<TLotterySequenceList>();
    // Builds one rule. For lstRange the numbers are low and high; for lstNumbers they are the
    // listed balls. release gives up the unique_ptr so the raw pointer can be handed to Add.
    const auto rule = [](int type, int howMany, std::vector<int> numbers, bool apart) {
        auto r = std::make_unique<TLotterySequence>();
        r->SequenceType = static_cast<std::uint8_t>(type);
        r->HowMany = static_cast<std::uint16_t>(howMany);
        r->Apart = apart;
        r->Numbers = std::make_unique<TIntList>();
        for (std::size_t i = 0; i < numbers.size(); ++i)
            r->Numbers->SetValue(int(i), numbers[i]);
        return r.release();
    };
    prefs.Sequences->Add(rule(lstRange, 3, {1, 30}, false));
    prefs.Sequences->Add(rule(lstRange, 1, {31, 49}, false));
    prefs.Sequences->Add(rule(lstNumbers, 1, {2, 4, 6}, true));
    // The rules draw 3 + 1 + 1 = 5 balls, so six to pick leaves one over. That ball joins the last
    // pool, making its Count 2 and widening its numbers to every ball in play rather than only {2,
    // 4, 6}.
    prefs.PickCount = 6;
    const auto pools = PickPools(prefs);
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[0].Count, 4);
    EXPECT_EQ(pools[0].Numbers, Range(1, 49));
    EXPECT_EQ(pools[1].Count, 2);
    // The left-over ball is drawn from every ball in play.
    EXPECT_EQ(pools[1].Numbers, Range(1, 49));

    // With five to pick nothing is left over, so the last pool stays exactly the listed balls of
    // its rule.
    prefs.PickCount = 5;
    const auto exact = PickPools(prefs);
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[1].Count, 1);
    EXPECT_EQ(exact[1].Numbers, (std::vector<int>{2, 4, 6}));
    // The first group is 1 2 3 40, four balls from 1 to 49. The bonus 4 is one of {2, 4, 6}; 5 is
    // not, so the second entry is refused.
    EXPECT_TRUE(ReadDrawEntry("1 2 3 40 + 4", exact, "2026-12-17").Ok);
    EXPECT_FALSE(ReadDrawEntry("1 2 3 40 + 5", exact, "2026-12-17").Ok);
}

TEST(StorageDraws, EntryIsCheckedAgainstThePools)
{
    StorageTempDir dir;
    const auto euro = PresetPools("5 of 50 + 2 of 12", dir.Path);
    const auto lotto = PresetPools("6 of 49", dir.Path);
    const auto zero = PresetPools("6 of 49 + 1 of 0-9", dir.Path);
    // This is the date a draw gets when its text carries none, as the cases with an empty date
    // column show.
    const std::string today = "2026-12-17";
    struct Case {
        const char *what;
        const std::vector<TPickPool> *pools;
        std::string text;
        // An empty message marks a case that must read as a draw. Then numbers, sizes and date
        // give the expected result, and these three are ignored for a refused entry.
        const char *message; // "" when the entry is a draw
        std::vector<int> numbers, sizes;
        const char *date;
    } cases[] = {
        {"blanks and plus", &euro, "3 17 22 38 45 + 4 11", "", {3, 17, 22, 38, 45, 4, 11}, {5, 2}, "2026-12-17"},
        {"commas, pasted with a date", &euro, "2026-12-16: 3,17,22,38,45 + 4,11\n", "", {3, 17, 22, 38, 45, 4, 11},
         {5, 2}, "2026-12-16"},
        {"no plus: split by the counts", &euro, "3 17 22 38 45 4 11 16.12.2026", "", {3, 17, 22, 38, 45, 4, 11},
         {5, 2}, "2026-12-16"},
        {"bonus repeats a main number", &euro, "3 17 22 38 45+3 11", "", {3, 17, 22, 38, 45, 3, 11}, {5, 2},
         "2026-12-17"},
        {"one pool", &lotto, "1;2;3;4;5;49", "", {1, 2, 3, 4, 5, 49}, {6}, "2026-12-17"},
        {"bonus ball zero", &zero, "1 2 3 4 5 6 + 0", "", {1, 2, 3, 4, 5, 6, 0}, {6, 1}, "2026-12-17"},
        {"empty", &euro, "  ", "Type the numbers of the draw, for example #1 2 3 4 5 + 1 2#.", {}, {}, ""},
        {"main out of range", &euro, "3 17 22 38 51 + 4 11", "#51# is not one of the main numbers (#1# to #50#).",
         {}, {}, ""},
        {"main zero", &lotto, "0 1 2 3 4 5", "#0# is not one of the main numbers (#1# to #49#).", {}, {}, ""},
        {"bonus out of range", &euro, "3 17 22 38 45 + 4 13",
         "#13# is not one of the bonus numbers (#1# to #12#).", {}, {}, ""},
        {"repeated main", &euro, "3 17 22 17 45 + 4 11", "#17# is there twice.", {}, {}, ""},
        {"repeated bonus", &euro, "3 17 22 38 45 + 4 4", "#4# is there twice.", {}, {}, ""},
        {"too few main", &euro, "3 17 22 38 + 4 11", "The main numbers need #5# numbers, not #4#.", {}, {}, ""},
        {"too many bonus", &euro, "3 17 22 38 45 + 4 11 12", "The bonus numbers need #2# numbers, not #3#.", {},
         {}, ""},
        {"empty bonus", &euro, "3 17 22 38 45 +", "The bonus numbers need #2# numbers, not #0#.", {}, {}, ""},
        {"no plus, wrong count", &euro, "3 17 22 38 45 4",
         "This game has #2# groups of numbers, joined by \"+\"; #1# were typed.", {}, {}, ""},
        {"too many groups", &lotto, "1 2 3 4 5 6 + 7",
         "This game has #1# groups of numbers, joined by \"+\"; #2# were typed.", {}, {}, ""},
        {"a word", &lotto, "1 2 three 4 5 6", "#three# is not a number.", {}, {}, ""},
        {"a minus number", &lotto, "1 2 -3 4 5 6", "#-3# is not a number.", {}, {}, ""},
        {"a date in another order", &lotto, "12-16-2026 1 2 3 4 5 6",
         "#12-16-2026# is not a date; type it as year-month-day, for example #2026-12-17#.", {}, {}, ""},
        {"no such day", &lotto, "2026-02-29 1 2 3 4 5 6",
         "#2026-02-29# is not a date; type it as year-month-day, for example #2026-12-17#.", {}, {}, ""},
        {"two dates", &lotto, "2026-02-28 1 2 3 4 5 6 2026-03-01", "Type one date only.", {}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TDrawEntry entry = ReadDrawEntry(c.text, *c.pools, today);
        EXPECT_EQ(entry.Message, c.message);
        // Ok must be true exactly when the message is empty, so no refused entry may come back
        // without a reason.
        EXPECT_EQ(entry.Ok, std::string(c.message).empty());
        if (entry.Ok) {
            EXPECT_EQ(entry.Draw.Numbers, c.numbers);
            EXPECT_EQ(entry.Draw.GroupSizes, c.sizes);
            EXPECT_EQ(entry.Draw.Date, c.date);
        }
        // Every message is one the catalogue knows, once its parts are
        // numbered as the translator numbers them.
        if (!entry.Ok) {
            // Rebuilds the catalogue key from the message. Each #...# part becomes #k#, numbered
            // from 0 in order, and the text outside the marks is kept. For example "#51# is not
            // one of the main numbers (#1# to #50#)." becomes "#0# is not one of the main numbers
            // (#1# to #2#).".
            std::string key;
            int part = 0;
            bool inside = false;
            for (const char ch : entry.Message) {
                // Each '#' toggles between outside and inside a part. Only the opening one writes
                // the numbered placeholder, and characters inside a part are dropped.
                if (ch == '#') {
                    if (!inside)
                        key += "#" + std::to_string(part++) + "#";
                    inside = !inside;
                } else if (!inside) {
                    key += ch;
                }
            }
            const auto &texts = DrawEntryTexts();
            // A message whose key the DrawEntryTexts catalogue lacks fails here, and the key is
            // printed.
            EXPECT_NE(std::find(texts.begin(), texts.end(), key), texts.end()) << key;
        }
    }
}

// The texts a dialog or the statistics view shows are in the shipped
// language file, in German and French.
TEST(StorageDraws, TextsAreTranslated)
{
    StorageTempDir dir;
    // Gathers every text these views can show: the draw entry catalogue, the statistics texts, and
    // two load problems produced from damaged draw files just below.
    std::vector<std::string> texts = DrawEntryTexts();
    for (const std::string &text : StatisticsTexts())
        texts.push_back(text);
    TDrawHistory draws(dir.File("d.csv"));
    // A file whose only line is "x" does not start with the draws heading. This gives one
    // Problem.Detail text.
    WriteFileBytes(dir.File("d.csv"), "x\r\n");
    draws.Load();
    texts.push_back(draws.Problem.Detail);
    // A correct heading followed by rows that are not draws gives the other Problem.Detail text.
    WriteFileBytes(dir.File("d.csv"), CsvLine(TDrawHistory::Heading()) + "x\r\ny\r\n");
    draws.Load();
    texts.push_back(draws.Problem.Detail);
    // The count pins the catalogue size. A text added to either catalogue without also being added
    // to the language file check must change this number.
    EXPECT_EQ(texts.size(), 17u);
    // This copy never has a language set, so its translator serves as the baseline each
    // translation is compared with.
    std::filesystem::copy_file(std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini", dir.File("English.ini"));
    TTranslator english(dir.File("English.ini"));
    // The UTF-8 bytes of the cedilla sit in their own literal. Otherwise the hex escape would also
    // swallow the following 'a', which is a hex digit.
    for (const char *language : {"Deutsch", "Fran\xc3\xa7" "ais"}) {
        SCOPED_TRACE(language);
        // A fresh copy for each language, overwriting the previous one, so one language's stored
        // choice cannot carry into the next.
        std::filesystem::copy_file(std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini", dir.File("Lang.ini"),
                                   std::filesystem::copy_options::overwrite_existing);
        {
            // This translator only sets the language and goes out of scope. The one opened after
            // it must then read that choice back from the file, which the check on Language()
            // confirms.
            TTranslator t(dir.File("Lang.ini"));
            t.SetLanguage(language);
        }
        TTranslator t(dir.File("Lang.ini"));
        ASSERT_EQ(t.Language(), language);
        for (const std::string &text : texts)
            EXPECT_NE(t.Translate(text), english.Translate(text)) << text;
    }
    // The profile file for the pools goes in a temporary folder of its own.
    StorageTempDir other;
    const auto euro = PresetPools("5 of 50 + 2 of 12", other.Path);
    std::filesystem::copy_file(std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini", dir.File("Lang.ini"),
                               std::filesystem::copy_options::overwrite_existing);
    {
        TTranslator t(dir.File("Lang.ini"));
        t.SetLanguage("Deutsch");
    }
    TTranslator t(dir.File("Lang.ini"));
    // Translate takes the message with its #-marked parts and must return the German sentence with
    // 51, 1 and 50 filled in and the marks gone.
    EXPECT_EQ(t.Translate(ReadDrawEntry("3 17 22 38 51 + 4 11", euro, "2026-12-17").Message),
              "51 geh\xc3\xb6rt nicht zu den Hauptzahlen (1 bis 50).");
}

THistoryRow Picked(const std::string &date, const std::string &profile, std::vector<int> numbers,
                   std::vector<int> sizes)
{
    // MakeHistoryRow gives the row a date of its own. That date is overwritten so each case
    // chooses the day its pick counts from.
    THistoryRow row = MakeHistoryRow(profile, numbers, sizes);
    row.Date = date;
    return row;
}

TEST(StorageDraws, HitsComparePicksWithTheFirstDrawOnOrAfterTheirDay)
{
    // The draws are deliberately not in date order. A pick is compared with the earliest draw of
    // its profile dated on or after its day, and among draws of that same day the first in the
    // list wins. So index 0 beats index 3, and a pick of 2026-12-01 gets index 1 (2026-12-05) over
    // index 0.
    const std::deque<TDraw> draws = {
        {"2026-12-12", "euro", {3, 17, 22, 38, 45, 4, 11}, {5, 2}},
        {"2026-12-05", "euro", {1, 2, 3, 4, 5, 6, 7}, {5, 2}},
        {"2026-12-12", "lotto", {1, 2, 3, 4, 5, 6}, {6}},
        {"2026-12-12", "euro", {9, 9, 9, 9, 9, 9, 9}, {5, 2}}, // the same day, entered later: not used
    };
    struct Case {
        const char *what;
        THistoryRow row;
        int draw;
        std::vector<int> perGroup;
        std::vector<bool> hit;
        const char *text;
    } cases[] = {
        {"three and one", Picked("2026-12-10", "euro", {45, 3, 10, 17, 30, 11, 1}, {5, 2}), 0, {3, 1},
         {true, true, false, true, false, true, false}, "3 + 1"},
        {"bonus number hit in the main group does not count", Picked("2026-12-12", "euro", {4, 11, 1, 2, 5, 3, 6}, {5, 2}),
         0, {0, 0}, {false, false, false, false, false, false, false}, "0 + 0"},
        {"picked before the earlier draw", Picked("2026-12-01", "euro", {1, 2, 3, 40, 41, 7, 8}, {5, 2}), 1, {3, 1},
         {true, true, true, false, false, true, false}, "3 + 1"},
        {"picked after every draw", Picked("2026-12-13", "euro", {3, 17, 22, 38, 45, 4, 11}, {5, 2}), -1, {}, {},
         ""},
        {"another profile", Picked("2026-12-10", "lotto", {6, 5, 40, 41, 42, 43}, {6}), 2, {2},
         {true, true, false, false, false, false}, "2"},
        {"no draw of its profile", Picked("2026-12-10", "club", {3, 17}, {2}), -1, {}, {}, ""},
        {"a date that is not one", Picked("10.12.2026", "euro", {3, 17, 22, 38, 45, 4, 11}, {5, 2}), -1, {}, {},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // When no draw qualifies (a later day, another profile, or a date not in year-month-day
        // form), Draw is -1, PerGroup and Hit are empty, and HitsText gives "".
        const THits hits = HitsFor(c.row, draws);
        EXPECT_EQ(hits.Draw, c.draw);
        EXPECT_EQ(hits.PerGroup, c.perGroup);
        EXPECT_EQ(hits.Hit, c.hit);
        EXPECT_EQ(HitsText(hits), c.text);
    }
}

TEST(StorageDraws, DrawsAreKeptRemovedAndDamageSetAside)
{
    StorageTempDir dir;
    const std::string path = dir.File(TDrawHistory::DefaultFileName);
    const TDraw euro = {"2026-12-16", "5 of 50 + 2 of 12", {3, 17, 22, 38, 45, 4, 11}, {5, 2}};
    // A quote and a comma in the profile make the writer quote the field and double its quotes, as
    // the expected file shows.
    const TDraw lotto = {"2026-12-17", "a \"quoted\", name", {1, 2, 3, 4, 5, 49}, {6}};
    {
        TDrawHistory draws(path);
        draws.Load();
        EXPECT_TRUE(draws.Draws().empty());
        ASSERT_TRUE(draws.Add(euro));
        ASSERT_TRUE(draws.Add(lotto));
        // Add refuses an impossible day and group sizes that do not add up to the count of
        // numbers, and writes nothing for either.
        EXPECT_FALSE(draws.Add({"2026-02-30", "x", {1}, {1}})) << "not a day";
        EXPECT_FALSE(draws.Add({"2026-02-03", "x", {1, 2}, {1}})) << "sizes that do not add up";
    }
    // The heading gets one column per number, named by group (n for the first, b for the next),
    // sized for the first row. The Groups column joins the sizes with '+'.
    EXPECT_EQ(ReadFileBytes(path), "Date,Profile,Groups,n1,n2,n3,n4,n5,b1,b2\r\n"
                                   "2026-12-16,5 of 50 + 2 of 12,5+2,3,17,22,38,45,4,11\r\n"
                                   "2026-12-17,\"a \"\"quoted\"\", name\",6,1,2,3,4,5,49\r\n");
    TDrawHistory again(path);
    again.Load();
    EXPECT_TRUE(again.Problem.Empty()) << again.Problem.Detail;
    ASSERT_EQ(again.Draws().size(), 2u);
    EXPECT_EQ(again.Draws()[1].Profile, lotto.Profile);
    EXPECT_EQ(again.Draws()[1].Numbers, lotto.Numbers);
    EXPECT_EQ(again.Draws()[0].GroupSizes, euro.GroupSizes);
    ASSERT_EQ(again.DrawsOf(euro.Profile).size(), 1u);
    EXPECT_EQ(again.DrawsOf(euro.Profile)[0].Date, euro.Date);

    ASSERT_TRUE(again.Remove(0));
    EXPECT_FALSE(again.Remove(5));
    // Removing the first draw rewrites the whole file, so the heading is now sized for the single
    // six-number draw left.
    EXPECT_EQ(ReadFileBytes(path), "Date,Profile,Groups,n1,n2,n3,n4,n5,n6\r\n"
                                   "2026-12-17,\"a \"\"quoted\"\", name\",6,1,2,3,4,5,49\r\n");

    // A damaged row: the file goes aside whole, nothing is kept from it.
    const std::string damaged = ReadFileBytes(path) + "2026-12-18,x,2,1\r\n" + "2026-12-19,x,1,1\r\n";
    WriteFileBytes(path, damaged);
    TDrawHistory broken(path);
    broken.Load();
    EXPECT_EQ(broken.Problem.Detail, "not a row of a draw");
    EXPECT_EQ(broken.Problem.Line, 3);
    EXPECT_TRUE(broken.Draws().empty());
    ASSERT_FALSE(broken.Problem.KeptAs.empty());
    // KeptAs holds the damaged file byte for byte, and nothing from it is loaded.
    EXPECT_EQ(ReadFileBytes(broken.Problem.KeptAs), damaged);
    // A last line cut short: the whole rows stand.
    const std::string cut = CsvLine(TDrawHistory::Heading()) + TDrawHistory::RowLine(euro) + "2026-12-1";
    WriteFileBytes(path, cut);
    TDrawHistory cutShort(path);
    cutShort.Load();
    EXPECT_TRUE(cutShort.Problem.CutLine);
    ASSERT_EQ(cutShort.Draws().size(), 1u);
    // The add after the cut leaves a file that loads cleanly with both draws, so the cut part does
    // not run into the new row.
    ASSERT_TRUE(cutShort.Add(lotto));
    TDrawHistory mended(path);
    mended.Load();
    EXPECT_TRUE(mended.Problem.Empty()) << mended.Problem.Detail;
    EXPECT_EQ(mended.Draws().size(), 2u);
}

// A file longer than what is read: the latest draws are kept, and removing
// one first moves the whole file aside (the lines not read stay there).
TEST(StorageDraws, LongDrawsFileKeepsItsEarlyLinesWhenOneIsRemoved)
{
    StorageTempDir dir;
    const std::string path = dir.File(TDrawHistory::DefaultFileName);
    std::string text = CsvLine(TDrawHistory::Heading({1}));
    // Ten rows more than are kept. Each row's single number is i % 200, so row i holds i for every
    // i here.
    const std::size_t lines = TDrawHistory::MaxKeptDraws + 10;
    for (std::size_t i = 0; i < lines; ++i)
        text += TDrawHistory::RowLine({"2026-01-01", "p", {int(i % 200)}, {1}}, {1});
    WriteFileBytes(path, text);
    TDrawHistory draws(path);
    draws.Load();
    EXPECT_TRUE(draws.Problem.Empty()) << draws.Problem.Detail;
    ASSERT_EQ(draws.Draws().size(), TDrawHistory::MaxKeptDraws);
    // Loading keeps only the latest MaxKeptDraws rows, so the first ten are never read and the
    // front holds 10.
    EXPECT_EQ(draws.Draws().front().Numbers, std::vector<int>{10});
    // Because the file holds rows that were not read, this removal first moves the whole file
    // aside under a name starting "lotoradraws-".
    ASSERT_TRUE(draws.Remove(0));
    std::vector<std::string> archives;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path))
        if (e.path().filename().string().rfind("lotoradraws-", 0) == 0)
            archives.push_back(e.path().string());
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(ReadFileBytes(archives[0]), text) << "moved aside whole";
    TDrawHistory again(path);
    again.Load();
    // The rewritten file holds the read rows minus the removed one, so its first draw is now row
    // 11.
    ASSERT_EQ(again.Draws().size(), TDrawHistory::MaxKeptDraws - 1);
    EXPECT_EQ(again.Draws().front().Numbers, std::vector<int>{11});
    // The file now holds only what was read: a second removal rewrites it.
    ASSERT_TRUE(again.Remove(0));
    std::size_t count = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path))
        count += e.path().filename().string().rfind("lotoradraws-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(count, 1u);
}

} // namespace
