// A pick's seed and record: the same numbers from a replay at any pace and
// as a quick pick, recorded clicks and Stop replayed at their frames, the
// record's text read back and never trusted when damaged, verify lines.
#include "core/pick/PickRecord.h"

#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TLotterySequence> Rule(int type, int howMany, std::vector<int> numbers, bool reuse = false,
                                       bool apart = false)
{
    auto r = std::make_unique<TLotterySequence>();
    r->SequenceType = static_cast<std::uint8_t>(type);
    r->HowMany = static_cast<std::uint16_t>(howMany);
    r->Reuse = reuse;
    r->Apart = apart;
    if (!numbers.empty()) {
        r->Numbers = std::make_unique<TIntList>();
        for (std::size_t i = 0; i < numbers.size(); ++i)
            r->Numbers->SetValue(int(i), numbers[i]);
    }
    return r;
}

// The machines the tests pick with: the main window's 6 of 49, a game of 5
// of 50 and a bonus 2 of 12 from a pool of their own, a machine without
// randomness in the random drop order, and a light, slow one.
struct TMachineCase {
    const char *Name;
    std::function<TMachineSettings()> Make;
};

TMachineSettings Plain()
{
    TMachineSettings s = MainWindowMachine;
    auto available = std::make_shared<TIntList>();
    available->Quiet = true;
    for (int n = 0; n <= TMachineSettings::MaxBall; ++n)
        available->SetValue(n, n >= 1 && n <= 49 ? 1 : 0);
    s.Available = available;
    return s;
}

const TMachineCase Machines[] = {
    {"six of 49", Plain},
    {"five of 50 and two of 12",
     [] {
         TMachineSettings s = Plain();
         s.MaxNumbers = 50;
         auto available = std::make_shared<TIntList>();
         available->Quiet = true;
         for (int n = 0; n <= TMachineSettings::MaxBall; ++n)
             available->SetValue(n, n >= 1 && n <= 50 && n != 13 ? 1 : 0);
         s.Available = available;
         s.SelectCount = 7;
         s.SequencesOn = true;
         auto rules = std::make_shared<TLotterySequenceList>();
         rules->Put(1, Rule(1, 5, {1, 50}).release());
         // A gap at 2, as the options dialog leaves after deleting a rule.
         rules->Put(3, Rule(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, true).release());
         s.Sequences = rules;
         return s;
     }},
    {"no randomness, random order",
     [] {
         TMachineSettings s = Plain();
         s.Randomness = false;
         s.DropStyle = ldsRandom;
         return s;
     }},
    {"a second rule that may take a ball of the first",
     [] {
         TMachineSettings s = Plain();
         s.SelectCount = 4;
         s.SequencesOn = true;
         auto rules = std::make_shared<TLotterySequenceList>();
         rules->Put(1, Rule(1, 3, {1, 30}).release());
         auto any = Rule(1, 1, {31, 49});
         any->OwnBalls = false;
         rules->Put(2, any.release());
         s.Sequences = rules;
         return s;
     }},
    {"light and slow",
     [] {
         TMachineSettings s = Plain();
         s.Gravity = 0.35;
         s.RandomKick = true;
         s.FrameMs = 40;
         s.ReleaseAngle = 60;
         s.InputTubes = 3;
         s.SelectWhenDropped = true;
         return s;
     }},
};

std::vector<int> SelectedBalls(const std::vector<TMachineEvent> &events)
{
    std::vector<int> out;
    for (const TMachineEvent &e : events)
        if (e.Kind == TMachineEvent::SelectBall)
            out.push_back(e.Ball);
    return out;
}

// A pick run as the animation clock runs it: pace frames a tick, the events
// taken after every frame. action runs before each tick with the frames run
// so far (a click, Stop). Returns the numbers picked.
std::vector<int> Animate(TMachineModel &m, int pace, const std::function<void(TMachineModel &)> &action = {})
{
    std::vector<int> numbers;
    const auto take = [&] {
        for (int n : SelectedBalls(m.TakeEvents()))
            numbers.push_back(n);
    };
    m.Start();
    take();
    for (long ticks = 0; m.Running() && ticks < MaxReplayFrames; ++ticks) {
        if (action) {
            action(m);
            take();
        }
        for (int i = 0; i < pace && m.Running(); ++i) {
            const bool stepped = m.Frame();
            take();
            if (!stepped)
                break;
        }
    }
    return numbers;
}

// The record's pick run again as a quick pick and animated at paces 1 and
// 8 gives these numbers in the same number of frames, and records itself
// again (interventions included).
void ExpectReplaysGive(const TPickRecord &record, const std::vector<int> &numbers, long frames)
{
    const TReplayResult quick = ReplayPick(record);
    ASSERT_TRUE(quick.Ok) << quick.Error;
    EXPECT_EQ(quick.Numbers, numbers);
    EXPECT_EQ(quick.Frames, frames);
    for (const int pace : {1, 8}) {
        TMachineModel shown;
        std::string error;
        TMachineSettings look = MainWindowMachine;
        look.Pace = pace;
        ASSERT_TRUE(PrepareReplay(shown, record, error, look)) << error;
        EXPECT_EQ(Animate(shown, pace), numbers) << "pace " << pace;
        EXPECT_TRUE(shown.Replaying());
        EXPECT_EQ(shown.GetFrames(), frames);
        EXPECT_EQ(TPickRecord::FromModel(shown), record);
    }
}

class PickRecordTest : public ::testing::TestWithParam<TMachineCase> {};

TEST_P(PickRecordTest, ReplaysGiveTheSameNumbersAtAnyPaceAndAsAQuickPick)
{
    // One machine for all three picks, set up once: a pick that follows
    // another without new settings is recorded as fully as the first.
    TMachineModel live;
    live.Apply(GetParam().Make());
    for (const std::uint64_t seed : {1ull, 0x5eed5eed5eed5eedull, ~0ull}) {
        SCOPED_TRACE(seed);
        live.SeedNextPick(seed);
        std::vector<int> numbers;
        live.RunPick(MaxReplayFrames, [&](const TMachineEvent &e) {
            if (e.Kind == TMachineEvent::SelectBall)
                numbers.push_back(e.Ball);
        });
        ASSERT_FALSE(live.Running());
        ASSERT_EQ(int(numbers.size()), live.GetPickCount());
        const TPickRecord record = TPickRecord::FromModel(live);
        EXPECT_EQ(record.Seed, seed);
        EXPECT_TRUE(record.Replayable) << record.Reason;

        ExpectReplaysGive(record, numbers, live.GetFrames());
        // Read back from its text, the record replays the same.
        TPickRecord read;
        std::string error;
        ASSERT_TRUE(TPickRecord::FromText(record.ToText(), read, error)) << error << "\n" << record.ToText();
        EXPECT_EQ(read, record);
        EXPECT_EQ(ReplayPick(read).Numbers, numbers);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, PickRecordTest, ::testing::ValuesIn(Machines),
                         [](const ::testing::TestParamInfo<TMachineCase> &info) {
                             std::string name;
                             for (const char *c = info.param.Name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Every draw of a pick comes from its seed: picks started without one get
// seeds of their own, and a given seed gives the same pick whatever the
// process-wide generator did before.
TEST(PickSeed, EachPickHasItsOwnSeedAndTheSeedDecidesThePick)
{
    TMachineModel m;
    m.Apply(Plain());
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 20; ++i) {
        m.Start();
        seeds.insert(m.GetPickSeed());
        m.Stop();
    }
    EXPECT_EQ(seeds.size(), 20u);

    const auto pick = [&](std::uint64_t seed) {
        m.Apply(Plain());
        m.SeedNextPick(seed);
        std::vector<int> numbers;
        m.RunPick(MaxReplayFrames, [&](const TMachineEvent &e) {
            if (e.Kind == TMachineEvent::SelectBall)
                numbers.push_back(e.Ball);
        });
        return numbers;
    };
    const std::vector<int> first = pick(99);
    SetRandomSeed(12345);
    for (int i = 0; i < 1000; ++i)
        RandomInt(49);
    EXPECT_EQ(pick(99), first);
    EXPECT_NE(pick(100), first);
}

// A click on the rack and Stop, done at frames of a live pick, are done again
// at the same frames by a replay, however the frames are batched.
TEST(PickInterventions, RackClicksAndStopReplayAtTheirFrames)
{
    TMachineModel live;
    live.Apply(Plain());
    live.SeedNextPick(2024);
    long selectingSince = -1;
    int clicks = 0;
    const std::vector<int> numbers = Animate(live, 3, [&](TMachineModel &m) {
        if (m.GetSelecting() && selectingSince < 0)
            selectingSince = m.GetFrames();
        // Two clicks: one soon after the selection starts, one later.
        if (selectingSince >= 0 && clicks < 2 && m.GetFrames() >= selectingSince + 4 + 13 * clicks) {
            m.SelectNow();
            ++clicks;
        }
    });
    const TPickRecord record = TPickRecord::FromModel(live);
    ASSERT_EQ(record.Interventions.size(), 2u);
    EXPECT_EQ(record.Interventions[0].Kind, TPickIntervention::SelectNow);
    EXPECT_LT(record.Interventions[0].Frame, record.Interventions[1].Frame);
    EXPECT_NE(record.ToText().find(" do=n"), std::string::npos);

    ExpectReplaysGive(record, numbers, live.GetFrames());
    // The clicks changed the pick: without them it runs otherwise.
    TPickRecord unclicked = record;
    unclicked.Interventions.clear();
    EXPECT_NE(ReplayPick(unclicked).Frames, live.GetFrames());

    // Stop after the first ball: the replay stops there too, with the
    // Stopped event, and picks no more.
    TMachineModel stopped;
    stopped.Apply(Plain());
    stopped.SeedNextPick(2024);
    const std::vector<int> part = Animate(stopped, 8, [](TMachineModel &m) {
        if (m.GetPickedTotal() >= 1)
            m.Stop();
    });
    ASSERT_EQ(part.size(), 1u);
    const TPickRecord halted = TPickRecord::FromModel(stopped);
    ASSERT_EQ(halted.Interventions.size(), 1u);
    EXPECT_EQ(halted.Interventions[0].Kind, TPickIntervention::Stop);
    EXPECT_EQ(halted.Interventions[0].Frame, stopped.GetFrames());
    const TReplayResult again = ReplayPick(halted);
    EXPECT_EQ(again.Numbers, part);
    EXPECT_EQ(again.Frames, stopped.GetFrames());
}

TPickRecord RecordOf(const TMachineSettings &settings, std::uint64_t seed, std::vector<int> *numbers = nullptr)
{
    TMachineModel m;
    m.Apply(settings);
    m.SeedNextPick(seed);
    m.RunPick(MaxReplayFrames, [&](const TMachineEvent &e) {
        if (numbers && e.Kind == TMachineEvent::SelectBall)
            numbers->push_back(e.Ball);
    });
    return TPickRecord::FromModel(m);
}

TEST(PickRecordText, IsOneShortLineThatACsvColumnHoldsVerbatim)
{
    for (const TMachineCase &c : Machines) {
        SCOPED_TRACE(c.Name);
        const std::string text = RecordOf(c.Make(), 77).ToText();
        EXPECT_LE(text.size(), 300u) << text;
        EXPECT_EQ(text.rfind("lotora-pick/1 ver=", 0), 0u) << text;
        EXPECT_EQ(text.find_first_of(",\"\r\n;"), std::string::npos) << text;
    }
    const std::string sequences = RecordOf(Machines[1].Make(), 5).ToText();
    EXPECT_NE(sequences.find(" play=1-12.14-50 "), std::string::npos) << sequences;
    EXPECT_NE(sequences.find(" seq=1:1:5:1-50:-/3:2:2:1-12:ra"), std::string::npos) << sequences;
}

TEST(PickRecordText, ARecordTooLongToKeepSaysItCannotBeReplayed)
{
    TMachineSettings s = Plain();
    s.SequencesOn = true;
    auto rules = std::make_shared<TLotterySequenceList>();
    // A hundred rules of every second number (no ranges to shorten them):
    // some 5,500 bytes.
    for (int i = 1; i <= 100; ++i)
        rules->Put(i, Rule(2, 1, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33}).release());
    s.Sequences = rules;
    const TPickRecord record = RecordOf(s, 3);
    const std::string text = record.ToText();
    EXPECT_LE(text.size(), MaxRecordText);
    TPickRecord read;
    std::string error;
    ASSERT_TRUE(TPickRecord::FromText(text, read, error)) << error;
    EXPECT_FALSE(read.Replayable);
    EXPECT_EQ(read.Seed, 3u);
    EXPECT_NE(read.Reason.find("too long"), std::string::npos);
    EXPECT_FALSE(ReplayPick(read).Ok);
}

// Damaged and hand-edited texts are refused with a reason; none crashes or
// reads as a different valid record.
TEST(PickRecordText, DamagedTextIsRefused)
{
    const std::string good = RecordOf(Machines[1].Make(), 11).ToText();
    const auto edit = [&](const std::string &from, const std::string &to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const std::string bad[] = {
        "",
        " ",
        "lotora-pick/2" + good.substr(13),
        edit("seed=", "seed=g"),
        edit("seed=", "seed=1"),
        edit(" side=281", ""),
        edit(" side=281", " side=281 side=281"),
        edit(" side=281", " side=99999999999999999999999"),
        edit(" side=281", " side=-281"),
        edit(" side=281", " side=+281"),
        edit(" side=281", " side=281x"),
        edit(" side=281", " colour=red"),
        edit(" side=281", " side"),
        edit(" side=281", " =281"),
        edit(" side=281", "  side=281"),
        edit("gravity=5", "gravity=nan"),
        edit("gravity=5", "gravity=inf"),
        edit("gravity=5", "gravity=1e400"),
        edit("gravity=5", "gravity=9"),
        edit("kick=0", "kick=2"),
        edit("wait=1000-5000", "wait=1000"),
        edit("wait=1000-5000", "wait=-5000"),
        edit("play=1-12.14-50", "play=14-50.1-12"),
        edit("play=1-12.14-50", "play=1-300"),
        edit("play=1-12.14-50", "play=12-1"),
        edit("play=1-12.14-50", "play=1..3"),
        edit("play=1-12.14-50", "play="),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50:x"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50:ar"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50:mm"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50:rm-"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50-7:-"),
        edit("seq=1:1:5:1-50:-", "seq=1:0:5:1-50:-"),
        edit("seq=1:1:5:1-50:-", "seq=9:1:5:1-50:-"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:5:1-50:-//"),
        edit("seq=1:1:5:1-50:-", "seq=1:1:70000:1-50:-"),
        good + " do=",
        good + " do=n5.n4",
        good + " do=x5",
        good + " do=n",
        good + " why=",
        good + " " + std::string(MaxRecordText, 'x'),
    };
    for (const std::string &text : bad) {
        TPickRecord r;
        std::string error;
        EXPECT_FALSE(TPickRecord::FromText(text, r, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Every cut and every changed byte: refused, or read as a record that
    // writes itself back the same.
    std::vector<std::string> damaged;
    for (std::size_t n = 0; n < good.size(); ++n)
        damaged.push_back(good.substr(0, n));
    const char replacements[] = {'\0', ' ', '=', '-', '.', '/', ':', '9', 'a', '\xff'};
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char c : replacements) {
            std::string t = good;
            t[i] = c;
            damaged.push_back(t);
        }
    int refused = 0;
    for (const std::string &text : damaged) {
        TPickRecord r;
        std::string error;
        if (!TPickRecord::FromText(text, r, error)) {
            ++refused;
            continue;
        }
        TPickRecord again;
        ASSERT_TRUE(TPickRecord::FromText(r.ToText(), again, error)) << text;
        EXPECT_EQ(again, r) << text;
    }
    EXPECT_GT(refused, int(damaged.size()) / 2);
}

TEST(VerifyLines, MatchTamperedAndOtherVersion)
{
    std::vector<int> numbers;
    const TPickRecord record = RecordOf(Machines[1].Make(), 4242, &numbers);
    ASSERT_EQ(numbers.size(), 7u);
    const std::string line = VerifyLine(record, numbers);
    EXPECT_EQ(line.find('\n'), std::string::npos);

    TPickRecord read;
    std::vector<int> got;
    std::string error;
    ASSERT_TRUE(ParseVerifyLine("  " + line + "\r\n", read, got, error)) << error;
    EXPECT_EQ(read, record);
    EXPECT_EQ(got, numbers);

    const TVerifyResult ok = Verify(line);
    EXPECT_EQ(ok.Status, TVerifyResult::Matches) << ok.Message();
    EXPECT_EQ(ok.Message(), "matches");

    // One number changed: the message names the ball that differs.
    std::vector<int> claimed = numbers;
    claimed[2] = claimed[2] == 1 ? 2 : 1;
    const TVerifyResult changed = Verify(VerifyLine(record, claimed));
    EXPECT_EQ(changed.Status, TVerifyResult::Differs);
    EXPECT_EQ(changed.Replayed, numbers);
    EXPECT_NE(changed.Message().find("ball 3 is " + std::to_string(numbers[2]) + ", not " +
                                     std::to_string(claimed[2])),
              std::string::npos)
        << changed.Message();
    EXPECT_EQ(changed.Message().find("ball 1 "), std::string::npos) << changed.Message();

    // Another seed gives another pick.
    TPickRecord reseeded = record;
    reseeded.Seed ^= 1;
    EXPECT_EQ(Verify(VerifyLine(reseeded, numbers)).Status, TVerifyResult::Differs);

    // Another version's line is not checked against this version's machine.
    TPickRecord older = record;
    older.Version = "1.9.0";
    const TVerifyResult other = Verify(VerifyLine(older, numbers));
    EXPECT_EQ(other.Status, TVerifyResult::OtherVersion);
    EXPECT_EQ(other.Message().rfind("made by version 1.9.0; this is version " + std::string(RecordVersion()), 0),
              0u)
        << other.Message();

    // Settings the machine would mend (a ball too large for the drum) are
    // not the settings the pick ran with.
    TPickRecord mended = record;
    mended.BallRadius = 200;
    const TVerifyResult refused = Verify(VerifyLine(mended, numbers));
    EXPECT_EQ(refused.Status, TVerifyResult::BadLine) << refused.Message();

    TPickRecord unreplayable = record;
    unreplayable.Replayable = false;
    unreplayable.Reason = "the numbers in play have a gap";
    const TVerifyResult cannot = Verify(VerifyLine(unreplayable, numbers));
    EXPECT_EQ(cannot.Status, TVerifyResult::NotReplayable);
    EXPECT_EQ(cannot.Message(), "the pick cannot be replayed: the numbers in play have a gap");

    for (const std::string &notALine : {std::string(), std::string("matches"), line.substr(0, line.find(" got=")),
                                        line + ".", line + "x", line.substr(0, 40) + " got=1.2.3"}) {
        const TVerifyResult r = Verify(notALine);
        EXPECT_EQ(r.Status, TVerifyResult::BadLine) << notALine;
        EXPECT_EQ(r.Message().rfind("not a verify line: ", 0), 0u) << r.Message();
    }
}

} // namespace
