// The machine's settings as one value, mended to what the machine can run.
#include "core/machine/MachineSettings.h"

#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/LotterySequence.h"

#include <algorithm>
#include <cmath>

int TMachineSettings::TubesThatFit(int side, int ballRadius)
{
    // Each tube is a ball wide; the bank must stay inside the drum's square.
    return std::max(1, (side - 1) / (2 * std::max(ballRadius, 1)));
}

int TMachineSettings::NormalisedReleaseAngle(int angle)
{
    int v = angle % 360; // the same angle as adding or taking whole turns
    if (v < 0)
        v += 360;
    else if (v == 0 && angle > 0)
        v = 360; // a whole number of turns above 0 lands on 360, as the
                 // step-wise reduction does
    return (v >= 160 && v <= 200) ? -1 : v;
}

TMachineSettings TMachineSettings::Clamped(const TMachineSettings &fallback) const
{
    TMachineSettings s = *this;
    s.Side = std::clamp(Side, MinSide, MaxSide);
    // A ball of no size has no picture and no reach: the fallback's stays.
    // One larger than the options offer (an edited settings file) is cut to
    // what the drum holds: balls that still leave their tubes (R > 7r).
    if (BallRadius <= 0)
        s.BallRadius = fallback.BallRadius;
    s.BallRadius = std::min({s.BallRadius, 255, std::max(LargestOfferedBallRadius, (s.Side / 2 - 1) / 7)});
    if (MaxNumbers < 1 || MaxNumbers > MaxBall)
        s.MaxNumbers = fallback.MaxNumbers;
    // Paddle angles stay in 0 to 360 only for turns of at most a full circle.
    if (MachineSpeed < 0 || MachineSpeed > 360)
        s.MachineSpeed = fallback.MachineSpeed;
    s.TubeExitSpeed = std::clamp(TubeExitSpeed, 0, 255);
    // A frame of 0 ms would stop model time.
    s.FrameMs = std::clamp(FrameMs, 1, 65535);
    if (!(Gravity >= 0.2 && Gravity <= 5.0)) // NaN is refused too
        s.Gravity = fallback.Gravity;
    s.MinSelectionTime = std::clamp(MinSelectionTime, 0, 65535);
    s.MaxSelectionTime = std::clamp(MaxSelectionTime, 0, 65535);
    // An order the server does not know counts as the plain one.
    if (DropStyle < ldsNormal || DropStyle > ldsColumnsSnake)
        s.DropStyle = ldsNormal;
    s.TicketColumns = std::clamp(TicketColumns, 1, 255);
    // The count must stay below the balls in play (and the byte counters):
    // one that does not keeps the fallback's, cut below the balls in play.
    const int inPlay = s.MaxNumbers + (s.StartAtZero ? 1 : 0);
    s.SelectCount = SelectCount == 0 ? 1 : SelectCount;
    if (s.SelectCount < 0 || s.SelectCount >= MaxBall || s.SelectCount >= inPlay)
        s.SelectCount = std::clamp(fallback.SelectCount, 1, std::max(1, std::min(MaxBall - 1, inPlay - 1)));
    // Never more tubes than fit across the drum, than the table holds or
    // than there are balls; never fewer than one.
    s.InputTubes = std::clamp(std::min({InputTubes, s.MaxNumbers, TubesThatFit(s.Side, s.BallRadius)}), 1,
                              MaxTubes);
    const int angle = NormalisedReleaseAngle(ReleaseAngle);
    s.ReleaseAngle = angle >= 0 ? angle : fallback.ReleaseAngle;
    s.Pace = TLotteryPrefs::ClampPace(Pace);
    // A new picture every 1 to 100,000,000 frames.
    s.BackgroundInterval = std::clamp(BackgroundInterval, 1, 100000000);
    return s;
}

TMachineSettings TMachineSettings::WithPrefs(const TLotteryPrefs &prefs) const
{
    TMachineSettings s = *this;
    s.BallRadius = prefs.BallRadius;
    s.StartAtZero = prefs.StartAtZero;
    s.MaxNumbers = prefs.MaxNumbers;
    s.SelectCount = prefs.PickCount;
    s.FrameMs = prefs.AnimationInterval;
    s.MinSelectionTime = prefs.MinSelectionTime;
    s.MaxSelectionTime = prefs.MaxSelectionTime;
    s.Gravity = prefs.Gravity;
    s.RandomKick = prefs.RandomKick;
    s.Randomness = prefs.Randomness;
    s.SelectWhenDropped = prefs.SelectWhenDropped;
    s.TicketColumns = prefs.TicketColumns;
    s.DropStyle = prefs.DropStyle;
    s.InputTubes = prefs.InputTubes;
    s.ReleaseAngle = prefs.ReleaseAngle;
    if (prefs.Available) {
        auto available = std::make_shared<TIntList>();
        available->Quiet = prefs.Available->Quiet;
        available->CopyFrom(*prefs.Available);
        s.Available = std::move(available);
    } else {
        s.Available.reset();
    }
    s.SequencesOn = prefs.UseSequences;
    if (s.SequencesOn && prefs.Sequences)
        s.Sequences = prefs.Sequences->Clone();
    else
        s.Sequences.reset();
    s.Pace = prefs.Pace;
    s.DisplayNumbers = prefs.DisplayNumbers;
    s.Rendered = prefs.Rendered;
    s.BackgroundImage = prefs.BackgroundImage;
    s.BackgroundFolder = prefs.BackgroundFolder;
    // A damaged speed of 0 or less would start a picture loader every frame.
    s.BackgroundInterval = std::clamp(prefs.BackgroundSpeed, 1, 1000000) * 100;
    return s.Clamped(*this);
}
