// The machine's settings value: how it mends what a profile or an edited
// settings file gives, and what it takes from a profile.
#include "core/machine/MachineSettings.h"

#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/storage_testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A fallback unlike the defaults, so a field that kept it shows.
TMachineSettings Fallback()
{
    TMachineSettings f;
    f.BallRadius = 6;
    f.MaxNumbers = 40;
    f.MachineSpeed = 12;
    f.Gravity = 2.5;
    f.SelectCount = 7;
    f.ReleaseAngle = 45;
    return f;
}

} // namespace

TEST(MachineSettings, ClampsEachFieldToWhatTheMachineRuns)
{
    struct Case {
        const char *what;
        std::function<void(TMachineSettings &)> set;
        std::function<int(const TMachineSettings &)> get;
        int expect;
    };
    const auto side = [](const TMachineSettings &s) { return s.Side; };
    const auto radius = [](const TMachineSettings &s) { return s.BallRadius; };
    const auto tubes = [](const TMachineSettings &s) { return s.InputTubes; };
    const auto maxNumbers = [](const TMachineSettings &s) { return s.MaxNumbers; };
    const auto count = [](const TMachineSettings &s) { return s.SelectCount; };
    const auto speed = [](const TMachineSettings &s) { return s.MachineSpeed; };
    const auto angle = [](const TMachineSettings &s) { return s.ReleaseAngle; };
    const auto columns = [](const TMachineSettings &s) { return s.TicketColumns; };
    const auto style = [](const TMachineSettings &s) { return s.DropStyle; };
    const auto frame = [](const TMachineSettings &s) { return s.FrameMs; };
    const auto pace = [](const TMachineSettings &s) { return s.Pace; };
    const auto exitSpeed = [](const TMachineSettings &s) { return s.TubeExitSpeed; };
    const auto interval = [](const TMachineSettings &s) { return s.BackgroundInterval; };
    const Case cases[] = {
        // The drum: at least 150 pixels.
        {"side 100", [](auto &s) { s.Side = 100; }, side, 150},
        {"side 281", [](auto &s) { s.Side = 281; }, side, 281},
        {"side huge", [](auto &s) { s.Side = 1 << 30; }, side, TMachineSettings::MaxSide},
        // A ball of no size keeps the fallback's; one too large for the drum
        // is cut to R > 7r, never below the largest the options offer.
        {"radius 0", [](auto &s) { s.BallRadius = 0; }, radius, 6},
        {"radius 15 on 150", [](auto &s) { s.Side = 150; s.BallRadius = 15; }, radius, 15},
        {"radius 40 on 281", [](auto &s) { s.BallRadius = 40; }, radius, 19},
        {"radius 300 on 4096", [](auto &s) { s.Side = 4096; s.BallRadius = 300; }, radius, 255},
        // Tubes: as many as fit across, at most ten, at most the balls, at least one.
        {"20 tubes of radius 8", [](auto &s) { s.InputTubes = 20; }, tubes, 10},
        {"10 tubes of radius 15", [](auto &s) { s.BallRadius = 15; s.InputTubes = 10; }, tubes, 9},
        {"7 tubes, 3 balls", [](auto &s) { s.MaxNumbers = 3; s.SelectCount = 1; s.InputTubes = 7; }, tubes, 3},
        {"0 tubes", [](auto &s) { s.InputTubes = 0; }, tubes, 1},
        {"-5 tubes", [](auto &s) { s.InputTubes = -5; }, tubes, 1},
        // Balls: 1 to 200, else the fallback's.
        {"max 0", [](auto &s) { s.MaxNumbers = 0; }, maxNumbers, 40},
        {"max 201", [](auto &s) { s.MaxNumbers = 201; }, maxNumbers, 40},
        {"max 200", [](auto &s) { s.MaxNumbers = 200; }, maxNumbers, 200},
        // The count: 0 counts as 1; it stays below the balls in play, else
        // the fallback's, cut below the balls in play.
        {"count 0", [](auto &s) { s.SelectCount = 0; }, count, 1},
        {"count 49 of 49", [](auto &s) { s.SelectCount = 49; }, count, 7},
        {"count 49 of 0..49", [](auto &s) { s.StartAtZero = true; s.SelectCount = 49; }, count, 49},
        {"count 55 of 60", [](auto &s) { s.MaxNumbers = 60; s.SelectCount = 55; }, count, 55},
        {"count -1 of 5", [](auto &s) { s.MaxNumbers = 5; s.SelectCount = -1; }, count, 4},
        {"count 250 of 200", [](auto &s) { s.MaxNumbers = 200; s.SelectCount = 250; }, count, 7},
        // Paddles turn at most a full circle a frame.
        {"speed 361", [](auto &s) { s.MachineSpeed = 361; }, speed, 12},
        {"speed 360", [](auto &s) { s.MachineSpeed = 360; }, speed, 360},
        {"speed -1", [](auto &s) { s.MachineSpeed = -1; }, speed, 12},
        // The release angle: whole turns off, never into the bottom.
        {"angle 450", [](auto &s) { s.ReleaseAngle = 450; }, angle, 90},
        {"angle 720", [](auto &s) { s.ReleaseAngle = 720; }, angle, 360},
        {"angle -90", [](auto &s) { s.ReleaseAngle = -90; }, angle, 270},
        {"angle 180", [](auto &s) { s.ReleaseAngle = 180; }, angle, 45},
        {"angle 201", [](auto &s) { s.ReleaseAngle = 201; }, angle, 201},
        // Plain limits.
        {"columns 0", [](auto &s) { s.TicketColumns = 0; }, columns, 1},
        {"columns 999", [](auto &s) { s.TicketColumns = 999; }, columns, 255},
        {"drop style 9", [](auto &s) { s.DropStyle = 9; }, style, ldsNormal},
        {"drop style -1", [](auto &s) { s.DropStyle = -1; }, style, ldsNormal},
        {"drop style snake", [](auto &s) { s.DropStyle = ldsColumnsSnake; }, style, ldsColumnsSnake},
        {"frame 0 ms", [](auto &s) { s.FrameMs = 0; }, frame, 1},
        {"pace 3", [](auto &s) { s.Pace = 3; }, pace, 2},
        {"pace 100", [](auto &s) { s.Pace = 100; }, pace, 8},
        {"exit speed 300", [](auto &s) { s.TubeExitSpeed = 300; }, exitSpeed, 255},
        {"background 0", [](auto &s) { s.BackgroundInterval = 0; }, interval, 1},
    };
    for (const Case &c : cases) {
        TMachineSettings s;
        c.set(s);
        const TMachineSettings mended = s.Clamped(Fallback());
        EXPECT_EQ(c.get(mended), c.expect) << c.what;
        // Mending a mended value changes nothing.
        EXPECT_EQ(c.get(mended.Clamped(Fallback())), c.expect) << c.what << " (twice)";
    }
}

TEST(MachineSettings, GravityOutsideItsRangeKeepsTheFallbacks)
{
    struct Case {
        double value, expect;
    };
    for (const Case &c : {Case{5.5, 2.5}, Case{0.2, 0.2}, Case{5.0, 5.0}, Case{0.1, 2.5}, Case{std::nan(""), 2.5},
                          Case{-INFINITY, 2.5}}) {
        TMachineSettings s;
        s.Gravity = c.value;
        EXPECT_EQ(s.Clamped(Fallback()).Gravity, c.expect) << c.value;
    }
}

TEST(MachineSettings, TakesEveryMachineSettingOfAProfile)
{
    StorageTempDir dir;
    TLotteryPrefs prefs(dir.File("lotoraprefs.ini"));
    prefs.Load("uk");
    prefs.BallRadius = 10;
    prefs.MaxNumbers = 59;
    prefs.PickCount = 7;
    prefs.StartAtZero = true;
    prefs.InputTubes = 4;
    prefs.AnimationInterval = 60;
    prefs.Gravity = 2.0;
    prefs.Randomness = false;
    prefs.RandomKick = true;
    prefs.SelectWhenDropped = true;
    prefs.MinSelectionTime = 300;
    prefs.MaxSelectionTime = 900;
    prefs.TicketColumns = 6;
    prefs.DropStyle = ldsColumns;
    prefs.ReleaseAngle = 30;
    prefs.Pace = 4;
    prefs.DisplayNumbers = true;
    prefs.Rendered = true;
    prefs.BackgroundImage = true;
    prefs.BackgroundFolder = "/pictures";
    prefs.BackgroundSpeed = 3;
    prefs.UseSequences = true;
    prefs.Available->SetValue(12, 0);

    const TMachineSettings s = MainWindowMachine.WithPrefs(prefs);
    // The drum and the paddles stay the main window's.
    EXPECT_EQ(s.Side, 281);
    EXPECT_EQ(s.MachineSpeed, 9);
    EXPECT_EQ(s.TubeExitSpeed, 35);
    EXPECT_EQ(s.BallRadius, 10);
    EXPECT_EQ(s.MaxNumbers, 59);
    EXPECT_EQ(s.SelectCount, 7);
    EXPECT_TRUE(s.StartAtZero);
    EXPECT_EQ(s.InputTubes, 4);
    EXPECT_EQ(s.FrameMs, 60);
    EXPECT_EQ(s.Gravity, 2.0);
    EXPECT_FALSE(s.Randomness);
    EXPECT_TRUE(s.RandomKick);
    EXPECT_TRUE(s.SelectWhenDropped);
    EXPECT_EQ(s.MinSelectionTime, 300);
    EXPECT_EQ(s.MaxSelectionTime, 900);
    EXPECT_EQ(s.TicketColumns, 6);
    EXPECT_EQ(s.DropStyle, ldsColumns);
    EXPECT_EQ(s.ReleaseAngle, 30);
    EXPECT_EQ(s.Pace, 4);
    EXPECT_TRUE(s.DisplayNumbers);
    EXPECT_TRUE(s.Rendered);
    EXPECT_TRUE(s.BackgroundImage);
    EXPECT_EQ(s.BackgroundFolder, "/pictures");
    EXPECT_EQ(s.BackgroundInterval, 300);
    EXPECT_TRUE(s.SequencesOn);
    ASSERT_TRUE(s.Sequences);
    EXPECT_NE(s.Sequences.get(), prefs.Sequences.get());
    // The numbers in play are a copy: a later change of the profile's list
    // does not reach them.
    ASSERT_TRUE(s.Available);
    prefs.Available->SetValue(13, 0);
    auto available = s.Available->Clone();
    EXPECT_EQ(available->GetValue(12), 0);
    EXPECT_EQ(available->GetValue(13), 1);

    // A damaged profile: each value is mended against the main window's.
    prefs.BallRadius = 0;
    prefs.Gravity = 9;
    prefs.InputTubes = 40;
    prefs.BackgroundSpeed = -4;
    const TMachineSettings d = MainWindowMachine.WithPrefs(prefs);
    EXPECT_EQ(d.BallRadius, MainWindowMachine.BallRadius);
    EXPECT_EQ(d.Gravity, MainWindowMachine.Gravity);
    EXPECT_EQ(d.InputTubes, 10);
    EXPECT_EQ(d.BackgroundInterval, 100);
}
