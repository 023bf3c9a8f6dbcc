// Preferences, profiles and selection sequences.
#include "core/storage/Inifile.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class StoragePrefs : public ::testing::Test {
protected:
    // gtest makes a new fixture, and so a new dir_, for each test; dir_ is declared before path_,
    // so it exists when path_ is initialised from it.
    StorageTempDir dir_;
    std::string path_ = dir_.File("lotoraprefs.ini");
};

std::unique_ptr<TIntList> Numbers(std::initializer_list<int> values)
{
    auto list = std::make_unique<TIntList>();
    // Count() is 0 on an empty list and grows by one after each write from index 0, so values land
    // at 0, 1, 2 and on in order.
    for (int v : values)
        list->SetValue(list->Count(), v);
    return list;
}

TLotterySequence *Rule(int type, int howMany, const std::string &name, std::unique_ptr<TIntList> numbers = nullptr,
                       bool reuse = false, bool sort = false)
{
    // The rule is returned as a raw pointer; the list it is added to takes ownership, since the
    // tests never delete it.
    auto *r = new TLotterySequence;
    r->SequenceType = std::uint8_t(type);
    r->HowMany = std::uint16_t(howMany);
    r->Name = name;
    r->Numbers = std::move(numbers);
    r->Reuse = reuse;
    r->Sort = sort;
    return r;
}

std::vector<int> ValuesOf(TIntList *list)
{
    std::vector<int> v;
    // A null list, as a rule without numbers has, gives an empty vector.
    if (list)
        list->ForEachItem([&](int, TObject *o) { v.push_back(static_cast<TVariant *>(o)->Value[0]); });
    return v;
}

TEST(StorageSequences, TypeTexts)
{
    struct Case {
        int type;
        const char *text;
    } cases[] = {{0, "random"}, {1, "range"}, {2, "numbers"}, {3, "unchanged"}, {255, "unchanged"}};
    for (const auto &c : cases) {
        std::string text = "unchanged";
        SequenceTypeToText(c.type, text);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(TextToSequenceType("random"), 0);
    EXPECT_EQ(TextToSequenceType("range"), 1);
    EXPECT_EQ(TextToSequenceType("numbers"), 2);
    // Any text other than the exact lower-case names, the empty string and "Random" included,
    // reads as type 2.
    EXPECT_EQ(TextToSequenceType(""), 2);
    EXPECT_EQ(TextToSequenceType("Random"), 2);
}

TEST_F(StoragePrefs, SequencesSaveFormAndRoundTrip)
{
    TLotterySequenceList list;
    list.Add(Rule(0, 3, "first", std::make_unique<TIntList>()));
    list.Add(Rule(1, 2, "a=b range", Numbers({5, 17}), true, false));
    list.Add(Rule(2, 1, "", Numbers({1, 200, 255}), false, true));
    // The next Add goes to LastIndex plus one, 4.
    list.DeleteNonNil(0); // the rules at 2 and 3 remain: a gap at 1
    list.Add(Rule(7, 65535, "odd type"));
    {
        Tinifile ini(path_);
        list.SaveToIni(ini, "seq", "--DEFAULT--");
    }
    // The saved rules are numbered 1 to 3 without the gap, keys come out sorted, each line ends in
    // CR LF, a blank line closes the section, and a rule without numbers writes an empty data
    // value.
    EXPECT_EQ(ReadFileBytes(path_), "[seq]\r\n"
                                   "1.data=5|17\r\n1.howmany=2\r\n1.name=a=b range\r\n1.reuse=1\r\n1.sort=0\r\n1.type=1\r\n"
                                   "2.data=1|200|255\r\n2.howmany=1\r\n2.name=\r\n2.reuse=0\r\n2.sort=1\r\n2.type=2\r\n"
                                   "3.data=\r\n3.howmany=65535\r\n3.name=odd type\r\n3.reuse=0\r\n3.sort=0\r\n3.type=7\r\n"
                                   "bigname=--DEFAULT--\r\ncount=3\r\n\r\n");
    Tinifile ini(path_);
    TLotterySequenceList loaded;
    // LoadFromIni replaces what the list held, so the stale rule is gone and Count is exactly 3.
    loaded.Add(Rule(0, 1, "stale"));
    loaded.LoadFromIni(ini, "seq");
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.FirstIndex(), 1);
    TLotterySequence *r1 = loaded.Sequence(1), *r2 = loaded.Sequence(2), *r3 = loaded.Sequence(3);
    EXPECT_EQ(r1->SequenceType, 1);
    EXPECT_EQ(r1->HowMany, 2);
    // The name keeps its own '=' because only the first '=' of the line splits key from value.
    EXPECT_EQ(r1->Name, "a=b range");
    EXPECT_TRUE(r1->Reuse);
    EXPECT_FALSE(r1->Sort);
    EXPECT_EQ(ValuesOf(r1->Numbers.get()), (std::vector<int>{5, 17}));
    EXPECT_EQ(r1->Numbers->FirstIndex(), 0);
    EXPECT_EQ(r2->Name, "");
    EXPECT_TRUE(r2->Sort);
    EXPECT_EQ(ValuesOf(r2->Numbers.get()), (std::vector<int>{1, 200, 255}));
    EXPECT_EQ(r3->SequenceType, 7);
    EXPECT_EQ(r3->HowMany, 65535);
    // An empty data value loads as no list at all, not as an empty one.
    EXPECT_EQ(r3->Numbers, nullptr);
}

// Drawing from the rule's own balls is the default: a file without the key
// (every file written before it existed) reads it on and is written back
// without it; a rule that lets earlier stages' balls be picked says so.
TEST_F(StoragePrefs, SequencesOwnBallsKeyOnlyWhereOff)
{
    {
        Tinifile ini(path_);
        ini.WriteString("seq", "count", "2");
        ini.WriteString("seq", "1.type", "1");
        ini.WriteString("seq", "1.data", "1|69");
        ini.WriteString("seq", "2.type", "1");
        ini.WriteString("seq", "2.data", "1|26");
        ini.WriteString("seq", "2.ownballs", "0");
    }
    TLotterySequenceList loaded;
    {
        Tinifile ini(path_);
        loaded.LoadFromIni(ini, "seq");
    }
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_TRUE(loaded.Sequence(1)->OwnBalls) << "no key: the rule's own balls";
    EXPECT_FALSE(loaded.Sequence(2)->OwnBalls);
    EXPECT_FALSE(loaded.Sequence(2)->Clone()->OwnBalls);

    // The file is removed so the save below starts from nothing, showing which ownballs keys the
    // save itself writes.
    std::filesystem::remove(path_);
    {
        Tinifile ini(path_);
        loaded.SaveToIni(ini, "seq", "big");
    }
    const std::string file = ReadFileBytes(path_);
    // OwnBalls on is the default and writes no key; only rule 2, which has it off, gets one.
    EXPECT_EQ(file.find("1.ownballs"), std::string::npos) << file;
    EXPECT_NE(file.find("2.ownballs=0\r\n"), std::string::npos) << file;

    // Turned on again, a key already in the file is kept up to date.
    loaded.Sequence(2)->OwnBalls = true;
    {
        Tinifile ini(path_);
        loaded.SaveToIni(ini, "seq", "big");
    }
    EXPECT_NE(ReadFileBytes(path_).find("2.ownballs=1\r\n"), std::string::npos);
    Tinifile ini(path_);
    TLotterySequenceList again;
    again.LoadFromIni(ini, "seq");
    EXPECT_TRUE(again.Sequence(2)->OwnBalls);
}

TEST_F(StoragePrefs, SequencesEmptyAndShrinking)
{
    {
        Tinifile ini(path_);
        TLotterySequenceList empty;
        empty.SaveToIni(ini, "s", "big");
    }
    // Even an empty list writes its bigname and a count of 0.
    EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nbigname=big\r\ncount=0\r\n\r\n");
    {
        Tinifile ini(path_);
        TLotterySequenceList five;
        for (int i = 0; i < 5; ++i)
            five.Add(Rule(0, i + 1, "r" + std::to_string(i)));
        five.SaveToIni(ini, "s", "big");
    }
    {
        Tinifile ini(path_);
        TLotterySequenceList three;
        for (int i = 0; i < 3; ++i)
            three.Add(Rule(0, 9, "t" + std::to_string(i)));
        three.SaveToIni(ini, "s", "big");
    }
    Tinifile ini(path_);
    // Saving three rules over five leaves the keys of rules 4 and 5 in the file; only count stops
    // the loader at 3.
    EXPECT_EQ(ini.ReadString("s", "5.name", ""), "r4");
    EXPECT_EQ(ini.ReadInteger("s", "count", -1), 3);
    TLotterySequenceList loaded;
    loaded.LoadFromIni(ini, "s");
    EXPECT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Sequence(3)->Name, "t2");
    TLotterySequenceList none;
    // A missing section reads as a count of 0, not as an error.
    none.LoadFromIni(ini, "absent");
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(StoragePrefs, SequencesFromHandEditedFiles)
{
    // Per the table: a trailing '|' is ignored; an empty field or non-numeric text raises, quoting
    // the text, and the rule being read is not added while earlier ones stay; numbers keep their
    // low byte (300 gives 44, -1 gives 255); a non-numeric or negative count loads nothing, and
    // one above 255 is cut to 255.
    struct Case {
        const char *section;
        int rules;
        const char *error;
        std::vector<int> lastNumbers;
    } cases[] = {
        {"[s]\ncount=1\n1.data=5|17|\n", 1, "", {5, 17}},
        {"[s]\ncount=2\n1.data=3\n2.data=5||17\n", 1, "'' is not a valid integer value", {3}},
        {"[s]\ncount=1\n1.data=|4\n", 0, "'' is not a valid integer value", {}},
        {"[s]\ncount=1\n1.data=1|x2\n", 0, "'x2' is not a valid integer value", {}},
        {"[s]\ncount=1\n1.data=300|-1\n", 1, "", {44, 255}},
        {"[s]\ncount=abc\n1.data=1\n", 0, "", {}},
        {"[s]\ncount=-4\n", 0, "", {}},
        {"[s]\ncount=2\n", 2, "", {}},
        {"[s]\ncount=100000\n", 255, "", {}},
    };
    for (const auto &c : cases) {
        WriteFileBytes(path_, c.section);
        Tinifile ini(path_);
        TLotterySequenceList list;
        // An empty error in the table stands for the "(nothing raised)" text.
        EXPECT_EQ(ErrorText([&] { list.LoadFromIni(ini, "s"); }), *c.error ? c.error : "(nothing raised)")
            << c.section;
        EXPECT_EQ(list.Count(), c.rules) << c.section;
        if (c.rules > 0) {
            EXPECT_EQ(ValuesOf(list.Sequence(c.rules)->Numbers.get()), c.lastNumbers) << c.section;
        }
    }
    // Defaults of a rule whose keys are missing.
    WriteFileBytes(path_, "[s]\ncount=1\n1.type=258\n");
    Tinifile ini(path_);
    TLotterySequenceList list;
    list.LoadFromIni(ini, "s");
    EXPECT_EQ(list.Sequence(1)->SequenceType, 2);
    EXPECT_EQ(list.Sequence(1)->HowMany, 1);
    EXPECT_FALSE(list.Sequence(1)->Reuse);
}

TEST(StorageSequences, CloneIsDeepAndKeepsIndexes)
{
    TLotterySequenceList list;
    // Put at 4 and 9 leaves gaps; the clone must keep those indexes rather than renumber the
    // rules.
    list.Put(4, Rule(1, 2, "range", Numbers({5, 17}), true, true));
    list.Put(9, Rule(0, 6, "random"));
    auto copy = list.Clone();
    ASSERT_NE(copy->Sequence(4), nullptr);
    ASSERT_NE(copy->Sequence(9), nullptr);
    EXPECT_EQ(copy->Sequence(1), nullptr);
    EXPECT_NE(copy->Sequence(4), list.Sequence(4));
    EXPECT_EQ(copy->Sequence(4)->Name, "range");
    EXPECT_TRUE(copy->Sequence(4)->Reuse && copy->Sequence(4)->Sort);
    EXPECT_EQ(copy->Sequence(9)->Numbers, nullptr);
    // Changing the copy's numbers leaves the original's as they were, so Clone copies each rule's
    // Numbers list too.
    copy->Sequence(4)->Numbers->SetValue(0, 6);
    EXPECT_EQ(list.Sequence(4)->Numbers->GetValue(0), 5);
}

TEST_F(StoragePrefs, DefaultsWithoutFile)
{
    TLotteryPrefs prefs(path_);
    EXPECT_EQ(prefs.ProfileName, "uk");
    EXPECT_EQ(prefs.ListProfiles(), std::vector<std::string>{"uk"});
    prefs.Load("uk");
    EXPECT_EQ(prefs.MaxNumbers, 49);
    EXPECT_EQ(prefs.PickCount, 6);
    EXPECT_EQ(prefs.TicketColumns, 5);
    EXPECT_EQ(prefs.InputTubes, 5);
    EXPECT_FALSE(prefs.PickSorted || prefs.Rendered || prefs.RandomKick || prefs.DisplayNumbers ||
                 prefs.UseSequences || prefs.StartAtZero || prefs.KeepPicking || prefs.RemovePicked ||
                 prefs.SelectWhenDropped || prefs.BackgroundImage);
    // A profile never stored plays sounds (the first start); a stored one
    // without the key stays quiet (see the games tests).
    EXPECT_FALSE(prefs.Mute);
    EXPECT_TRUE(prefs.Randomness);
    EXPECT_EQ(prefs.DropStyle, ldsNormal);
    EXPECT_EQ(prefs.ReleaseAngle, 0);
    EXPECT_EQ(prefs.AnimationInterval, 89);
    EXPECT_EQ(prefs.MinSelectionTime, 1000);
    EXPECT_EQ(prefs.MaxSelectionTime, 5000);
    EXPECT_EQ(prefs.BallRadius, 5);
    EXPECT_EQ(prefs.Gravity, 1.0);
    EXPECT_EQ(prefs.BackgroundFolder, "");
    EXPECT_EQ(prefs.BackgroundSpeed, 6);
    EXPECT_EQ(prefs.Sequences->Count(), 0);
    // Every ball from 0 to 200 starts in play, not just those up to MaxNumbers, giving 201
    // available.
    for (int n = 0; n <= 200; ++n)
        EXPECT_EQ(prefs.InPlay->GetValue(n), 1) << n;
    EXPECT_EQ(prefs.AvailableCount(), 201);
    EXPECT_FALSE(std::filesystem::exists(path_)); // loading writes nothing
}

TEST_F(StoragePrefs, SaveWritesEveryKeyByteExact)
{
    {
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        prefs.Save("uk");
    }
    // One character per ball 0 to 200: 50 ones for balls 0 to 49, within MaxNumbers 49, and 151
    // zeros, though every ball was in play in memory.
    const std::string in49 = std::string(50, '1') + std::string(151, '0');
    // Sections and keys are written in case-insensitive order (By_Jupiter after background_speed,
    // Profiles after config), and profile sections take the profile name as a prefix.
    EXPECT_EQ(ReadFileBytes(path_), "[config]\r\nprofile=uk\r\n\r\n"
                                   "[Profiles]\r\nuk=1\r\n\r\n"
                                   "[ukPreferences]\r\n"
                                   "animation_interval=89\r\nbackground_folder=\r\nbackground_image=0\r\n"
                                   "background_speed=6\r\nBy_Jupiter=1\r\nchaos=1\r\ndisplay_columns=5\r\n"
                                   "drop style=0\r\ndrop_columns=5\r\nfrom=49\r\nhairy_ball_size=5\r\n"
                                   "in_play_v2=" + in49 + "\r\n"
                                   "keep Picking=0\r\nmax_selection_time=5000\r\nmin_selection_time=1000\r\n"
                                   "mute=0\r\npace=1\r\npick sorted=0\r\npick_when_balls_dropped=0\r\nrandom_kick=0\r\n"
                                   "release angle=0\r\nremove picked=0\r\nrendered=0\r\nSelect these many=6\r\n"
                                   "show_numbers=0\r\nstart_at_zero=0\r\ntickets=1\r\nUse Sequences=0\r\n\r\n"
                                   "[ukSequences]\r\nbigname=--DEFAULT--\r\ncount=0\r\n\r\n"
                                   "[Version]\r\nlottpref=2\r\n\r\n");
}

TEST_F(StoragePrefs, RoundTripOfEveryField)
{
    {
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        prefs.MaxNumbers = 59;
        prefs.PickCount = 7;
        prefs.TicketColumns = 8;
        prefs.InputTubes = 3;
        prefs.PickSorted = prefs.Rendered = prefs.RandomKick = prefs.DisplayNumbers = true;
        prefs.UseSequences = prefs.StartAtZero = prefs.KeepPicking = prefs.RemovePicked = true;
        prefs.SelectWhenDropped = prefs.BackgroundImage = true;
        prefs.Mute = prefs.Randomness = false;
        prefs.DropStyle = ldsColumnsSnake;
        prefs.ReleaseAngle = 275;
        prefs.AnimationInterval = 40;
        prefs.MinSelectionTime = 200;
        prefs.MaxSelectionTime = 65000;
        prefs.BallRadius = 9;
        prefs.Gravity = 2.5;
        prefs.BackgroundFolder = "/home/u/Pictures/a=b";
        prefs.BackgroundSpeed = -2;
        TIntList inPlay;
        for (int n = 0; n <= 200; ++n)
            inPlay.SetValue(n, n % 3 == 0 ? 1 : 0);
        // SetInPlay copies the list, so the change on the next line must not reach prefs.InPlay.
        prefs.SetInPlay(inPlay);
        inPlay.SetValue(1, 1); // the caller keeps its own list
        EXPECT_EQ(prefs.InPlay->GetValue(1), 0);
        prefs.Sequences->Add(Rule(0, 2, "two"));
        prefs.Sequences->Add(Rule(2, 1, "one", Numbers({3, 6, 9})));
        prefs.Sequences->Add(Rule(1, 1, "range", Numbers({10, 20}), true));
        prefs.Sequences->DeleteNonNil(1);
        // Saving under a new name also makes it the object's profile name.
        prefs.Save("Euro");
        EXPECT_EQ(prefs.ProfileName, "Euro");
    }
    Tinifile raw(path_);
    // Gravity is stored under By_Jupiter as decimal text.
    EXPECT_EQ(raw.ReadString("EuroPreferences", "By_Jupiter", ""), "2.5");
    TLotteryPrefs prefs(path_);
    EXPECT_EQ(prefs.ProfileName, "Euro");
    prefs.Load(prefs.ProfileName);
    EXPECT_EQ(prefs.MaxNumbers, 59);
    EXPECT_EQ(prefs.PickCount, 7);
    EXPECT_EQ(prefs.TicketColumns, 8);
    EXPECT_EQ(prefs.InputTubes, 3);
    EXPECT_TRUE(prefs.PickSorted && prefs.Rendered && prefs.RandomKick && prefs.DisplayNumbers &&
                prefs.UseSequences && prefs.StartAtZero && prefs.KeepPicking && prefs.RemovePicked &&
                prefs.SelectWhenDropped && prefs.BackgroundImage);
    EXPECT_FALSE(prefs.Mute || prefs.Randomness);
    EXPECT_EQ(prefs.DropStyle, ldsColumnsSnake);
    EXPECT_EQ(prefs.ReleaseAngle, 275);
    EXPECT_EQ(prefs.AnimationInterval, 40);
    EXPECT_EQ(prefs.MinSelectionTime, 200);
    EXPECT_EQ(prefs.MaxSelectionTime, 65000);
    EXPECT_EQ(prefs.BallRadius, 9);
    EXPECT_EQ(prefs.Gravity, 2.5);
    EXPECT_EQ(prefs.BackgroundFolder, "/home/u/Pictures/a=b");
    EXPECT_EQ(prefs.BackgroundSpeed, -2);
    for (int n = 0; n <= 200; ++n)
        EXPECT_EQ(prefs.InPlay->GetValue(n), n % 3 == 0 && n <= 59 ? 1 : 0) << n;
    // The multiples of 3 from 0 to 57 make 20 balls.
    EXPECT_EQ(prefs.AvailableCount(), 20);
    ASSERT_EQ(prefs.Sequences->Count(), 2);
    EXPECT_EQ(prefs.Sequences->Sequence(1)->Name, "two");
    EXPECT_EQ(prefs.Sequences->Sequence(2)->Name, "range");
    // Deleting the second rule left indexes 1 and 3; they load back as 1 and 2.
    EXPECT_TRUE(prefs.Sequences->Sequence(2)->Reuse);
    EXPECT_EQ(ValuesOf(prefs.Sequences->Sequence(2)->Numbers.get()), (std::vector<int>{10, 20}));
}

// The ticket count and the pace: files written before them read as one
// ticket at the plain pace, and a hand-edited value is brought into range.
TEST_F(StoragePrefs, TicketsAndPaceFromOldAndEditedFiles)
{
    struct Case {
        const char *tickets, *pace; // nullptr: the key is missing
        int wantTickets, wantPace;
    };
    // Tickets are held to 1..50 and pace to 1..8: a value below the range, non-numeric text or an
    // overflow gives 1, one above gives the top, and pace 3 reads as 2.
    const Case cases[] = {
        {nullptr, nullptr, 1, 1}, {"3", "4", 3, 4},  {"50", "8", 50, 8}, {"0", "0", 1, 1},
        {"51", "3", 50, 2},       {"-7", "100", 1, 8}, {"many", "x8", 1, 1}, {"99999999999", "-1", 1, 1},
    };
    for (const Case &c : cases) {
        std::string text = "[ukPreferences]\r\nfrom=49\r\n";
        if (c.tickets)
            text += std::string("tickets=") + c.tickets + "\r\n";
        if (c.pace)
            text += std::string("pace=") + c.pace + "\r\n";
        WriteFileBytes(path_, text);
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        EXPECT_EQ(prefs.Tickets, c.wantTickets) << (c.tickets ? c.tickets : "missing");
        EXPECT_EQ(prefs.Pace, c.wantPace) << (c.pace ? c.pace : "missing");
        EXPECT_EQ(prefs.PickCount, 6);
        // Saved and read back as they are now.
        prefs.Tickets = 7;
        prefs.Pace = 4;
        // Save returns true on success; a fresh object must then read the new values, and Assign
        // must copy them.
        ASSERT_TRUE(prefs.Save("uk"));
        TLotteryPrefs again(path_);
        again.Load("uk");
        EXPECT_EQ(again.Tickets, 7);
        EXPECT_EQ(again.Pace, 4);
        TLotteryPrefs copy(path_);
        copy.Assign(again);
        EXPECT_EQ(copy.Tickets, 7);
        EXPECT_EQ(copy.Pace, 4);
    }
}

TEST_F(StoragePrefs, ProfilesAndCurrentProfile)
{
    TLotteryPrefs prefs(path_);
    prefs.Load("uk");
    prefs.Save("uk");
    prefs.Save("zeta");
    prefs.Save("Alpha");
    // Profiles are listed in sorted order, and the last name saved becomes the current profile.
    EXPECT_EQ(prefs.ListProfiles(), (std::vector<std::string>{"Alpha", "uk", "zeta"}));
    EXPECT_EQ(prefs.GetCurrentProfileName(), "Alpha");
    Tinifile ini(path_);
    EXPECT_EQ(ini.ReadString("config", "profile", ""), "Alpha");
    // Each save also writes the file's version, 2.
    EXPECT_EQ(ini.ReadString("Version", "lottpref", ""), "2");
}

TEST_F(StoragePrefs, InPlayTextAgainstMaxNumbers)
{
    {
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        prefs.Save("uk");
    }
    std::string text = ReadFileBytes(path_);
    auto replace = [&](const std::string &from, const std::string &to) {
        // Only the first match is replaced.
        text.replace(text.find(from), from.size(), to);
    };
    replace("from=49", "from=10");
    WriteFileBytes(path_, text);
    {
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        for (int n = 0; n <= 200; ++n)
            EXPECT_EQ(prefs.InPlay->GetValue(n), n <= 10 ? 1 : 0) << n;
    }
    // A shortened, hand-edited text: balls past its end are out of play;
    // any character but "0" means in play.
    replace(std::string(50, '1') + std::string(151, '0'), "0x1");
    replace("from=10", "from=200");
    WriteFileBytes(path_, text);
    TLotteryPrefs prefs(path_);
    prefs.Load("uk");
    EXPECT_EQ(prefs.InPlay->GetValue(0), 0);
    EXPECT_EQ(prefs.InPlay->GetValue(1), 1);
    EXPECT_EQ(prefs.InPlay->GetValue(2), 1);
    for (int n = 3; n <= 200; ++n)
        EXPECT_EQ(prefs.InPlay->GetValue(n), 0) << n;
    // Balls past the three-character text still get cells, holding 0, up to ball 200.
    EXPECT_EQ(prefs.InPlay->LastIndex(), 200);
}

// A "from" the program cannot use (hand-edited: 0, negative, past the
// highest ball, past what a number can hold) is made usable where it is read,
// and never cuts the stored selection down: read, saved back and read again
// with "from" put right, the user's choice of numbers is all there.
TEST_F(StoragePrefs, UnusableFromKeepsTheSelection)
{
    // The selection: the even numbers 2 to 40, and 49.
    const auto chosen = [](int n) { return (n % 2 == 0 && n >= 2 && n <= 40) || n == 49; };
    {
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        TIntList list;
        for (int n = 0; n <= 200; ++n)
            list.SetValue(n, chosen(n) ? 1 : 0);
        prefs.SetInPlay(list);
        ASSERT_TRUE(prefs.Save("uk"));
    }
    const std::string saved = ReadFileBytes(path_);
    // "in_play_v2=" is 11 characters, followed by 201 flags for balls 0 to 200.
    const std::string inPlayLine = saved.substr(saved.find("in_play_v2="), 11 + 201);

    // A from below 1 or too large for an int reads as 49, the highest ball in play here; one above
    // 200 is cut to 200; a usable one is kept.
    struct Case {
        const char *from;
        int want; // MaxNumbers as read
    } cases[] = {
        {"0", 49}, {"-1", 49}, {"-2147483648", 49}, {"201", 200}, {"5000", 200}, {"99999999999", 49},
        {"49", 49}, {"60", 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        std::string text = saved;
        text.replace(text.find("from=49"), 7, std::string("from=") + c.from);
        WriteFileBytes(path_, text);
        {
            TLotteryPrefs prefs(path_);
            prefs.Load("uk");
            EXPECT_EQ(prefs.MaxNumbers, c.want);
            for (int n = 0; n <= 200; ++n)
                ASSERT_EQ(prefs.InPlay->GetValue(n), chosen(n) ? 1 : 0) << n;
            // The save after an unusable from must write the stored selection back unchanged,
            // compared below with the line saved first.
            ASSERT_TRUE(prefs.Save("uk"));
        }
        const std::string after = ReadFileBytes(path_);
        EXPECT_EQ(after.substr(after.find("in_play_v2="), 11 + 201), inPlayLine) << "the stored selection";
        // "from" put right by hand: the selection is as the user left it.
        text = after;
        // Five characters of "from=" plus the digits of the value as read, so the whole value is
        // replaced.
        text.replace(text.find("from="), 5 + std::to_string(c.want).size(), "from=49");
        WriteFileBytes(path_, text);
        TLotteryPrefs prefs(path_);
        prefs.Load("uk");
        for (int n = 0; n <= 200; ++n)
            ASSERT_EQ(prefs.InPlay->GetValue(n), chosen(n) ? 1 : 0) << n;
    }
    // Nothing stored in play: the default top.
    EXPECT_EQ(TLotteryPrefs::UsableMaxNumbers(0, ""), 49);
    EXPECT_EQ(TLotteryPrefs::UsableMaxNumbers(-1, std::string(201, '0')), 49);
    EXPECT_EQ(TLotteryPrefs::UsableMaxNumbers(0, "0001"), 3);
}

TEST_F(StoragePrefs, DamagedFiles)
{
    // A malformed line: Load takes what stands before it and the defaults
    // for the rest, notes the line and keeps a copy of the file; a Save then
    // writes a whole profile in its place.
    const std::string bad = "[ukPreferences]\nfrom=12\nbroken line\nchaos=0\n";
    WriteFileBytes(path_, bad);
    TLotteryPrefs prefs(path_);
    EXPECT_EQ(prefs.ProfileName, "uk"); // creation survives the damage
    // 33 is set first so the result shows Load overwrote it with the 12 read before the bad line.
    prefs.MaxNumbers = 33;
    prefs.Load("uk");
    EXPECT_EQ(prefs.MaxNumbers, 12);
    EXPECT_TRUE(prefs.Randomness); // the default: the line after the bad one is never read
    EXPECT_EQ(prefs.Damage.Detail, "bad key value: broken line");
    EXPECT_EQ(prefs.Damage.Line, 3);
    ASSERT_FALSE(prefs.Damage.KeptAs.empty());
    EXPECT_EQ(ReadFileBytes(prefs.Damage.KeptAs), bad);
    EXPECT_EQ(ReadFileBytes(path_), bad) << "a load writes nothing";
    EXPECT_TRUE(prefs.Save("uk"));
    // The save leaves the kept copy as it was.
    EXPECT_EQ(ReadFileBytes(prefs.Damage.KeptAs), bad);
    prefs.Load("uk");
    EXPECT_TRUE(prefs.Damage.Empty());
    EXPECT_EQ(prefs.MaxNumbers, 12);
    EXPECT_TRUE(prefs.Randomness);

    // Out-of-range numbers are kept as read (16-bit fields take the low bits),
    // but for "from", which is made usable (UnusableFromKeepsTheSelection).
    WriteFileBytes(path_, "[ukPreferences]\nrelease angle=65537\nhairy_ball_size=-1\nfrom=-5\n"
                         "Select these many=99999\nBy_Jupiter=1,5\n");
    prefs.Load("uk");
    // 65537 keeps its low 16 bits, 1; -1 becomes 65535; PickCount keeps 99999 whole; "1,5" reads
    // as 1.5.
    EXPECT_EQ(prefs.ReleaseAngle, 1);
    EXPECT_EQ(prefs.BallRadius, 65535);
    EXPECT_EQ(prefs.MaxNumbers, 49);
    EXPECT_EQ(prefs.PickCount, 99999);
    EXPECT_EQ(prefs.Gravity, 1.5);
    EXPECT_EQ(prefs.AvailableCount(), 201); // no in_play_v2: all in play whatever "from" says
    EXPECT_TRUE(prefs.Damage.Empty());

    // Gravity that is not a number reads as the default; the load goes on,
    // so a save writes no half-loaded profile.
    const std::string heavy = "[ukPreferences]\nfrom=20\nBy_Jupiter=heavy\nchaos=0\n";
    WriteFileBytes(path_, heavy);
    prefs.Randomness = true;
    prefs.Gravity = 3;
    prefs.Load("uk");
    EXPECT_EQ(prefs.MaxNumbers, 20);
    EXPECT_EQ(prefs.Gravity, 1.0);
    // chaos=0 stands after the bad gravity line and is still read.
    EXPECT_FALSE(prefs.Randomness);
    EXPECT_EQ(prefs.Damage.Detail, "By_Jupiter: 'heavy' is not a valid floating point value");
    EXPECT_EQ(prefs.Damage.Line, 3);
    ASSERT_FALSE(prefs.Damage.KeptAs.empty());
    EXPECT_EQ(ReadFileBytes(prefs.Damage.KeptAs), heavy);
    EXPECT_TRUE(prefs.Save("uk"));
    TLotteryPrefs again(path_);
    again.Load("uk");
    EXPECT_FALSE(again.Randomness);
    EXPECT_EQ(again.MaxNumbers, 20);

    // A profile name the file cannot hold: Save raises and writes nothing.
    const std::string before = ReadFileBytes(path_);
    // A name with '=' or starting with ';' cannot be stored as a key, so Save throws EBadIniData.
    for (const char *name : {"a=b", ";x"}) {
        EXPECT_THROW(prefs.Save(name), EBadIniData) << name;
        EXPECT_EQ(ReadFileBytes(path_), before) << name;
    }
}

TEST_F(StoragePrefs, AvailableFollowsInPlay)
{
    TLotteryPrefs prefs(path_);
    prefs.Load("uk");
    // Available starts as a copy of InPlay; clearing balls 7 and 8 there leaves InPlay untouched.
    prefs.Available->SetValue(7, 0);
    prefs.Available->SetValue(8, 0);
    EXPECT_EQ(prefs.AvailableCount(), 199);
    EXPECT_EQ(prefs.InPlay->GetValue(7), 1);
    // ResetAvailable rebuilds Available from InPlay, all 201 balls again.
    prefs.ResetAvailable();
    EXPECT_EQ(prefs.AvailableCount(), 201);
    EXPECT_TRUE(prefs.Available->Quiet);
    TIntList loud; // a caller's list without Quiet
    loud.SetValue(3, 1);
    // SetInPlay copies the caller's list into a quiet InPlay and resets Available to match, so
    // only ball 3 is available.
    prefs.SetInPlay(loud);
    EXPECT_EQ(prefs.AvailableCount(), 1);
    EXPECT_EQ(prefs.InPlay->GetValue(150), 0); // still quiet
}

} // namespace

// The reads of start-up (the current profile's name twice, its load twice,
// the profile list) parse the settings file once; a save in between is seen
// by the next read.
TEST_F(StoragePrefs, StartUpReadsParseTheFileOnce)
{
    {
        // b is saved before a, so a is the current profile when the two objects below are made.
        TLotteryPrefs writer(path_);
        for (const char *name : {"b", "a"}) {
            writer.MaxNumbers = name[0] == 'a' ? 30 : 40;
            writer.Save(name);
        }
    }
    // ParseCount counts whole parses of a settings file by Tinifile; the count below must grow by
    // one.
    const long before = Tinifile::ParseCount();
    TLotteryPrefs window(path_), dialog(path_);
    EXPECT_EQ(window.ProfileName, "a");
    dialog.Load(dialog.ProfileName);
    window.Load(window.ProfileName);
    EXPECT_EQ(window.MaxNumbers, 30);
    EXPECT_EQ(dialog.ListProfiles(), (std::vector<std::string>{"a", "b"}));
    // Two constructions, two loads and a profile list share that one parse.
    EXPECT_EQ(Tinifile::ParseCount(), before + 1);

    dialog.MaxNumbers = 12;
    dialog.Save("c");
    // The save through dialog must be seen by window's next read, so a kept parse cannot outlive a
    // change to the file.
    window.Load(window.GetCurrentProfileName());
    EXPECT_EQ(window.ProfileName, "c");
    EXPECT_EQ(window.MaxNumbers, 12);
    EXPECT_EQ(window.ListProfiles(), (std::vector<std::string>{"a", "b", "c"}));
}
