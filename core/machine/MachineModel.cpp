// The lottery machine without a window: set-up, physics, release, stages,
// selection and ejection in drum units and model time. See MachineModel.h for
// the coordinate conventions.
#include "core/machine/MachineModel.h"

#include "core/text/miscio.h"
#include "core/machine/BallServer.h"
#include "core/geometry/Sine.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds to the nearest integer, halves to even.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Paddle windows, inclusive.
constexpr int ClockwiseReleaseFrom = 203, ClockwiseReleaseTo = 246;
constexpr int AnticlockwiseReleaseFrom = 316, AnticlockwiseReleaseTo = 336;
constexpr int PickupFrom = 68, PickupTo = 111;
// A ball is ejected only if its centre lies closer than this (squared) to the
// bottom point of the drum.
constexpr double EjectReachSq = 1000;

// When every ball has dropped and none has settled at the bottom this long
// (strong gravity keeps them bouncing), the selection starts anyway. Counted
// in frames and model time (frames times the animation interval), so a pick
// run without timers behaves the same. Balls that can settle do so well
// within this: in seeded runs of the default and other profiles the last
// drop came at most about 320 frames (28 s) before the selection started.
constexpr long SelectionFallbackFrames = 600;
constexpr long SelectionFallbackMs = 30000;

} // namespace

// ---------------------------------------------------------------------------
// Construction

TMachineModel::TMachineModel() : BallServer(std::make_unique<TBallServer>()), random_(NewPickSeed())
{
    BallServer->SetRandomStream(&random_);
    // The model's own defaults on the smallest drum until settings come.
    TMachineSettings s;
    s.Side = MinSide;
    s.BallRadius = 5;
    s.Gravity = 1.0;
    settings_ = s;
    Apply(s);
}

TMachineModel::~TMachineModel() = default;

void TMachineModel::RecomputeRadii()
{
    const int r = BallRadius;
    PickupDistSq = (2 * r) * (2 * r);
    TubeExitSq = (6 * r) * (6 * r);
    WallRadiusSq = (DrumRadius - r) * (DrumRadius - r);
}

void TMachineModel::Raise(TMachineEvent::TKind kind, int ball)
{
    // A picked ball counts as soon as it is reported.
    if (kind == TMachineEvent::SelectBall)
        ++PickedTotal;
    events_.push_back({kind, ball, 0, nullptr});
}

std::vector<TMachineEvent> TMachineModel::TakeEvents()
{
    std::vector<TMachineEvent> out;
    out.swap(events_);
    return out;
}

// ---------------------------------------------------------------------------
// Set-up

void TMachineModel::Apply(const TMachineSettings &settings)
{
    const TMachineSettings s = settings.Clamped(settings_);
    Stop();
    settings_ = s;
    // The drum takes the largest circle that fits the square.
    side_ = s.Side;
    DrumRadius = side_ / 2;
    RestLevel = RoundEven(DrumRadius * 2.0 / 3.0);
    BallRadius = static_cast<std::uint8_t>(s.BallRadius);
    RecomputeRadii();
    MaxNumbers = s.MaxNumbers;
    MachineSpeed = static_cast<std::uint16_t>(s.MachineSpeed);
    TubeExitSpeed = static_cast<std::uint8_t>(s.TubeExitSpeed);
    frameMs_ = s.FrameMs;
    Gravity = s.Gravity;
    RandomKick = s.RandomKick;
    Randomness = s.Randomness;
    StartAtZero = s.StartAtZero;
    SelectWhenDropped = s.SelectWhenDropped;
    MinSelectionTime = static_cast<std::uint16_t>(s.MinSelectionTime);
    MaxSelectionTime = static_cast<std::uint16_t>(s.MaxSelectionTime);
    ToSelectInStage = s.SelectCount;
    InputTubes = s.InputTubes;
    // Refreshed in place: picking again with the same profile allocates
    // nothing here. No list means every number may be drawn.
    if (!Available)
        Available = std::make_unique<TIntList>();
    if (s.Available) {
        Available->Quiet = s.Available->Quiet;
        Available->CopyFrom(*s.Available);
    } else {
        Available->Quiet = true;
        for (int n = 0; n <= MaxBall; ++n)
            Available->SetValue(n, 1);
    }
    BallServer->Configure(MaxNumbers, s.TicketColumns, *Available, StartAtZero,
                          static_cast<TLotteryDropStyle>(s.DropStyle));
    SequencesOn = s.SequencesOn;
    if (SequencesOn)
        Sequences = s.Sequences ? s.Sequences->Clone() : nullptr;
    ReleaseAngle = s.ReleaseAngle;
    ExitFactor = (180 - std::abs(ReleaseAngle - 180)) / 180.0;
    Reset();
}

std::uint8_t TMachineModel::GetDropStyle() const
{
    return static_cast<std::uint8_t>(BallServer->DropStyle());
}

std::uint8_t TMachineModel::GetTicketColumns() const
{
    return BallServer->TicketColumns();
}

void TMachineModel::Reset()
{
    ComputeReleaseGeometry();
    SequenceIndex = 0;
    // With randomness on the balls drop in a new random order every pick,
    // whatever drop order is set: a fixed order would give the same numbers
    // the best places in the drum pick after pick.
    BallServer->SetShuffled(Randomness);
    BallServer->Rebuild();
    PickedTotal = 0;
    for (int i = 0; i <= MaxBall; ++i) {
        TMachineBall &b = Balls[i];
        b.Number = i;
        b.Velocity = TVector{0, 0, 0};
        b.SpeedSquared = 0;
        b.InTube = b.Held = b.Active = b.Picked = false;
    }
    for (int t = 1; t <= InputTubes; ++t)
        Tubes[t].Busy = false;
    tubesEmptied_ = 0;
    for (TPaddleSet *set : {&ClockwisePaddles, &AnticlockwisePaddles}) {
        set->Angle = 30;
        int a = 30;
        for (int k = 1; k <= 3; ++k) {
            set->Held[k] = -1;
            set->Tip[k] = TipAt(a);
            a += 120;
        }
    }
    Ejecting = PaddleAtBottom = Selecting = AllDropped = false;
    SelectedInStage = 0;
    continuationStage_ = false;
    quietFrames_ = 0;
    notOfStage_.fill(false);
}

// ---------------------------------------------------------------------------
// Random draws and physics

int TMachineModel::RandomBelow(int n)
{
    return Randomness ? random_.Int(n) : n / 2;
}

double TMachineModel::RandomFraction()
{
    return Randomness ? random_.Real() : 1.0;
}

// ---------------------------------------------------------------------------
// Physics

TPoint TMachineModel::TipAt(int angle)
{
    const int len = DrumRadius - BallRadius;
    if (angle < 0 || angle > 360)
        return TPoint(RoundEven(Cosine(angle) * len), RoundEven(Sine(angle) * len));
    // The tips of all 361 whole angles, worked out once per drum and ball
    // size: the paddles move every frame.
    if (len != tipTableLength_) {
        for (int a = 0; a <= 360; ++a)
            tipTable_[std::size_t(a)] = TPoint(RoundEven(Cosine(a) * len), RoundEven(Sine(a) * len));
        tipTableLength_ = len;
    }
    return tipTable_[std::size_t(angle)];
}

void TMachineModel::UpdatePaddleTips()
{
    // Runs every frame: the table is checked once, and angles in its range
    // (all of them, unless a set was given an angle above 360) are read
    // from it directly.
    TipAt(0);
    for (TPaddleSet *set : {&AnticlockwisePaddles, &ClockwisePaddles}) {
        int a = set->Angle;
        for (int k = 1; k <= 3; ++k) {
            set->Tip[k] = a <= 360 ? tipTable_[std::size_t(a)] : TipAt(a);
            a = TMiscCore::AddAngle(a, 120);
        }
    }
}

// The lowest-numbered paddle of the set whose angle lies in [from, to], or 0.
int TMachineModel::PaddleInWindow(const TPaddleSet &set, int from, int to)
{
    // Asked four times a frame with angles that change every frame: all
    // three paddles are tested without branches, and the first one in the
    // window wins.
    const int a1 = set.Angle, a2 = TMiscCore::AddAngle(a1, 120), a3 = TMiscCore::AddAngle(a2, 120);
    const int in = ((a1 >= from) & (a1 <= to)) | ((a2 >= from) & (a2 <= to)) << 1 | ((a3 >= from) & (a3 <= to)) << 2;
    static constexpr int first[8] = {0, 1, 2, 1, 3, 1, 2, 1};
    return first[in];
}

void TMachineModel::PhysicsStep()
{
    ClockwisePaddles.Angle = static_cast<std::uint16_t>(TMiscCore::AddAngle(ClockwisePaddles.Angle, MachineSpeed));
    AnticlockwisePaddles.Angle =
        static_cast<std::uint16_t>(TMiscCore::SubAngle(AnticlockwisePaddles.Angle, MachineSpeed));
    MoveBalls();
    ReleaseFromPaddles();
    PickUpWithPaddles();
    const int kicked = KickRestingBalls();
    AdvanceEjection();
    // Every ball is in and none settles (gravity too strong for any to come
    // to rest): after a while the selection starts all the same.
    bool overdue = false;
    if (!Selecting && AllDropped) {
        ++quietFrames_;
        overdue = quietFrames_ >= SelectionFallbackFrames &&
                  quietFrames_ * std::max<int>(1, frameMs_) >= SelectionFallbackMs;
    }
    if (!Selecting && (kicked > 0 || (SelectWhenDropped && AllDropped) || !AnyBallInPlay() || overdue))
        StartSelection();
}

namespace {
// One frame of free flight for a ball whose next position stays inside the
// wall (squared radius wallSq): moves it and lets gravity act, and returns
// true. Leaves the ball alone and returns false when it would reach the wall.
// The machine keeps every z at 0 (balls enter with z 0 and a bounce gives
// z speed 0), so the z terms add exactly nothing and are left out here: the
// sums are those of Add and LengthSquared, term for term, without them.
inline bool FlyInside(TMachineBall &ball, double wallSq, double gravity)
{
    TVector &p = ball.Position, &v = ball.Velocity;
    const double nx = p.x + v.x, ny = p.y + v.y;
    if (!(nx * nx + ny * ny < wallSq))
        return false;
    p.x = nx;
    p.y = ny;
    v.y += gravity;
    return true;
}

inline void StoreSpeed(TMachineBall &ball)
{
    const TVector &v = ball.Velocity;
    ball.SpeedSquared = v.x * v.x + v.y * v.y;
}
} // namespace

void TMachineModel::MoveBalls()
{
    // This runs for every ball in every frame: the free flight is done here
    // in line, and only tubes and bounces leave the loop.
    const double wallSq = WallRadiusSq, gravity = Gravity;
    for (int i = 0; i <= MaxNumbers; ++i) {
        TMachineBall &b = Balls[i];
        if (!b.Active || b.Picked)
            continue;
        if (b.InTube) {
            TubeStep(b);
        } else if (!b.Held) {
            if (!FlyInside(b, wallSq, gravity))
                Bounce(b);
            StoreSpeed(b);
        }
    }
    RefillEmptiedTubes();
}

void TMachineModel::RefillEmptiedTubes()
{
    // After every ball has moved, in tube order: a ball loaded during the
    // loop would move in this frame too only if its number came after the
    // one that left, a small head start for high numbers.
    for (int t = 1; t <= MaxTubes && tubesEmptied_ != 0; ++t) {
        const unsigned bit = 1u << t;
        if (tubesEmptied_ & bit) {
            tubesEmptied_ &= ~bit;
            LoadTube(t);
        }
    }
}

void TMachineModel::FreeStep(TMachineBall &ball)
{
    if (!FlyInside(ball, WallRadiusSq, Gravity))
        Bounce(ball);
    StoreSpeed(ball);
}

void TMachineModel::Bounce(TMachineBall &ball)
{
    TVector n = VectorFunctions.Negate(ball.Position);
    // A ball exactly at the centre has no wall direction; it can only get
    // here in a drum smaller than a ball, and then goes straight up.
    if (VectorFunctions.LengthSquared(n) > 0)
        VectorFunctions.Normalise(n);
    else
        n = VectorFunctions.Make(0, -1, 0);
    TVector d = VectorFunctions.Negate(ball.Velocity);
    if (d.x == 0)
        d.x = RandomBelow(4) - 2.5;
    const double twoDot = 2 * VectorFunctions.Dot(d, n);
    const TVector r = VectorFunctions.Make(twoDot * n.x - d.x, twoDot * n.y - d.y, twoDot * n.z - d.z);
    const double fx = 0.85 - 0.1 * RandomFraction();
    const double fy = 0.75 - 0.1 * RandomFraction();
    ball.Velocity = VectorFunctions.Make(r.x * fx, r.y * fy, 0);
    ball.Position = VectorFunctions.Add(ball.Position, ball.Velocity);
}

void TMachineModel::ReleaseFromPaddles()
{
    struct Window {
        TPaddleSet *set;
        int from, to, dir;
    };
    const Window windows[] = {
        {&ClockwisePaddles, ClockwiseReleaseFrom, ClockwiseReleaseTo, +1},
        {&AnticlockwisePaddles, AnticlockwiseReleaseFrom, AnticlockwiseReleaseTo, -1},
    };
    for (const Window &w : windows) {
        const int k = PaddleInWindow(*w.set, w.from, w.to);
        if (k == 0 || w.set->Held[k] == -1)
            continue;
        const int b = w.set->Held[k];
        w.set->Held[k] = -1;
        TMachineBall &ball = Balls[b];
        ball.Position.x = w.set->Tip[k].X;
        ball.Position.y = w.set->Tip[k].Y;
        ball.Velocity.x = w.dir * (4 + RandomBelow(3));
        ball.Velocity.y = -5;
        ball.Held = false;
    }
}

void TMachineModel::PickUpWithPaddles()
{
    PaddleAtBottom = false;
    for (TPaddleSet *set : {&ClockwisePaddles, &AnticlockwisePaddles}) {
        const int k = PaddleInWindow(*set, PickupFrom, PickupTo);
        if (k == 0)
            continue;
        PaddleAtBottom = true;
        if (set->Held[k] != -1)
            continue;
        // Every ball within reach has the same chance to be caught (without
        // randomness the lowest number is).
        const double tx = set->Tip[k].X, ty = set->Tip[k].Y, reach = PickupDistSq;
        int within[MaxBall + 1];
        int count = 0;
        for (int i = 0; i <= MaxNumbers; ++i) {
            const TMachineBall &b = Balls[i];
            if (!b.Active || b.Held)
                continue;
            const double dx = b.Position.x - tx, dy = b.Position.y - ty;
            if (dx * dx + dy * dy <= reach) {
                within[count++] = i;
                if (!Randomness)
                    break;
            }
        }
        if (count == 0)
            continue;
        const int caught = within[count > 1 ? RandomBelow(count) : 0];
        set->Held[k] = caught;
        Balls[caught].Held = true;
    }
}

int TMachineModel::KickRestingBalls()
{
    const double f = 2 * RandomFraction() + 1;
    if (!PaddleAtBottom)
        return 0;
    // Whether a ball rests is as good as random from frame to frame, so the
    // loop takes no branch on it: a ball that is not kicked is multiplied by
    // 1, which leaves every value exactly as it was.
    const double rest = RestLevel;
    const double factor[2] = {1.0, f};
    int count = 0;
    for (int i = 0; i <= MaxNumbers; ++i) {
        TMachineBall &b = Balls[i];
        if (!b.Active || b.Held || b.InTube)
            continue;
        const bool kick = (b.Position.y > rest) & (b.SpeedSquared < 2);
        const double k = factor[kick];
        b.Velocity.x *= k;
        b.Velocity.y *= k;
        count += kick;
    }
    return count;
}

bool TMachineModel::AnyBallInPlay() const
{
    for (int i = 0; i <= MaxNumbers; ++i)
        if (Balls[i].Active && !notOfStage_[std::size_t(i)])
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Release geometry and tubes

void TMachineModel::ComputeReleaseGeometry()
{
    const double C = Cosine(ReleaseAngle), S = Sine(ReleaseAngle);
    ReleaseCos = C;
    ReleaseSin = S;
    const int r = BallRadius, N = InputTubes, R = DrumRadius;
    ReleasePoint = TPoint(R + RoundEven((R - 2 * r) * S), R - RoundEven((R - r) * C));
    const int g = r * N + 10;
    const int h = RoundEven(g * C), l = RoundEven(g * S);
    TubeBank[1] = TPoint(ReleasePoint.X - h, ReleasePoint.Y - l);
    TubeBank[2] = TPoint(ReleasePoint.X + h, ReleasePoint.Y + l);
    const int v = RoundEven(r * S), w = RoundEven(r * C);
    TubeBank[3] = TPoint(TubeBank[2].X + v, TubeBank[2].Y - w);
    TubeBank[4] = TPoint(TubeBank[1].X + v, TubeBank[1].Y - w);
    const int m = RoundEven(r * C), k = RoundEven(r * S);
    const int mx = (TubeBank[1].X + TubeBank[2].X) / 2, my = (TubeBank[1].Y + TubeBank[2].Y) / 2;
    Tubes[1].X = mx - R - (N - 1) * m;
    Tubes[1].Y = my - R - (N - 1) * k;
    for (int i = 2; i <= N && i <= MaxTubes; ++i) {
        Tubes[i].X = Tubes[i - 1].X + 2 * m;
        Tubes[i].Y = Tubes[i - 1].Y + 2 * k;
    }
    tubeAccelX_ = -0.5 * S;
    tubeAccelY_ = 0.5 * C;
}

bool TMachineModel::SetReleaseAngle(int value)
{
    if (isRunning_ || value == ReleaseAngle)
        return false;
    const int v = TMachineSettings::NormalisedReleaseAngle(value);
    if (v < 0)
        return false;
    ReleaseAngle = v;
    settings_.ReleaseAngle = v;
    ComputeReleaseGeometry();
    ExitFactor = (180 - std::abs(v - 180)) / 180.0;
    return true;
}

void TMachineModel::LoadTube(int t)
{
    if (t < 1 || t > MaxTubes || Tubes[t].Busy)
        return;
    int b;
    // Only balls this machine can show are let in; the server never hands
    // out others unless its limits disagree with the machine's.
    do {
        b = BallServer->NextBall();
    } while (b != -1 && (b < 0 || b > MaxNumbers));
    if (b == -1) {
        Raise(TMachineEvent::AllBallsDropped);
        AllDropped = true;
        TubesVisible = false;
        return;
    }
    Tubes[t].Busy = true;
    Tubes[t].Ball = b;
    TMachineBall &ball = Balls[b];
    ball.Active = true;
    ball.Picked = false;
    ball.InTube = true;
    ball.Tube = static_cast<std::uint8_t>(t);
    ball.Position = TVector{double(Tubes[t].X), double(Tubes[t].Y), 0};
}

void TMachineModel::TubeStep(TMachineBall &ball)
{
    const int t = ball.Tube;
    ball.Velocity.x += tubeAccelX_;
    ball.Velocity.y += tubeAccelY_;
    ball.Position.x += ball.Velocity.x;
    ball.Position.y += ball.Velocity.y;
    const double distSq = ball.Position.x * ball.Position.x + ball.Position.y * ball.Position.y;
    if (WallRadiusSq - TubeExitSq > distSq) {
        double s = RandomKick ? RandomBelow(TubeExitSpeed) : TubeExitSpeed;
        s *= ExitFactor;
        ball.Velocity.x += s * tubeAccelX_;
        ball.Velocity.y += s * tubeAccelY_;
        ball.SpeedSquared = VectorFunctions.LengthSquared(ball.Velocity);
        ball.InTube = false;
        if (t >= 1 && t <= MaxTubes) {
            Tubes[t].Busy = false;
            // Loaded again when every ball has moved (RefillEmptiedTubes).
            tubesEmptied_ |= 1u << t;
        }
        quietFrames_ = 0;
        Raise(TMachineEvent::BallDropped, ball.Number);
    }
}

// ---------------------------------------------------------------------------
// The pick

void TMachineModel::Start()
{
    // The seed first: the drop order is drawn as the queue is built.
    pickSeed_ = seedGiven_ ? nextSeed_ : NewPickSeed();
    seedGiven_ = false;
    random_.Seed(pickSeed_);
    interventions_.clear();
    frames_ = 0;
    replaying_ = replayGiven_;
    replayGiven_ = false;
    replayNext_ = 0;
    if (!replaying_)
        replay_.clear();
    Reset();
    isRunning_ = true;
    now_ = 0;
    selectionArmed_ = false;
    selectionDue_ = -1;
    // The count of the settings: a stage of the last pick left its own in
    // ToSelectInStage, and a pick started again without new settings must
    // not take it for the whole pick's.
    ToSelectInStage = settings_.SelectCount;
    ToSelectTotal = ToSelectInStage;
    PickedTotal = 0;
    if (SequencesOn)
        StartSequence(Sequences ? Sequences->FirstIndex() : 0);
    TubesVisible = true;
    for (int t = 1; t <= InputTubes; ++t)
        LoadTube(t);
    pickSettings_ = settings_;
    pickCount_ = ToSelectTotal;
}

void TMachineModel::Stop()
{
    if (isRunning_)
        interventions_.push_back({TPickIntervention::Stop, frames_});
    Halt();
}

void TMachineModel::SeedNextPick(std::uint64_t seed)
{
    seedGiven_ = true;
    nextSeed_ = seed;
    replayGiven_ = false;
}

void TMachineModel::ReplayNextPick(std::uint64_t seed, std::vector<TPickIntervention> interventions)
{
    SeedNextPick(seed);
    replayGiven_ = true;
    replay_ = std::move(interventions);
}

bool TMachineModel::ReplayDueInterventions()
{
    while (replayNext_ < replay_.size() && replay_[replayNext_].Frame <= frames_) {
        const TPickIntervention &i = replay_[replayNext_++];
        if (i.Kind == TPickIntervention::SelectNow) {
            SelectNow();
        } else if (i.Kind == TPickIntervention::Stop) {
            Stop();
            // Told as the end of the pick: no one pressed Stop this time.
            Raise(TMachineEvent::Stopped);
            return false;
        }
    }
    return true;
}

void TMachineModel::Halt()
{
    isRunning_ = false;
    TubesVisible = true;
    selectionArmed_ = false;
    selectionDue_ = -1;
}

bool TMachineModel::Frame()
{
    // A replay does what was done to the pick between frames before the
    // frame that came next.
    if (replayNext_ < replay_.size() && isRunning_ && !ReplayDueInterventions())
        return false;
    ++frames_;
    // The selection ticks due by the end of this frame come first, each
    // re-armed from the moment it fell due.
    now_ += std::max(1, frameMs_);
    while (isRunning_ && selectionDue_ >= 0 && selectionDue_ <= now_) {
        const double at = selectionDue_;
        selectionDue_ = -1;
        SelectTick();
        if (selectionArmed_)
            selectionDue_ = at + selectionInterval_;
    }
    if (!isRunning_)
        return false;
    Step();
    // A selection that started in this step is due an interval from now.
    if (selectionDue_ < 0 && selectionArmed_)
        selectionDue_ = now_ + selectionInterval_;
    else if (selectionDue_ >= 0 && !selectionArmed_)
        selectionDue_ = -1;
    return true;
}

void TMachineModel::Step()
{
    PhysicsStep();
    // The paddles' tips follow their new angles (drawing refreshes them the
    // same way); the next step throws and catches at these tips.
    UpdatePaddleTips();
}

long TMachineModel::RunPick(long maxFrames, const std::function<void(const TMachineEvent &)> &onEvent)
{
    const auto deliver = [&] {
        if (onEvent)
            for (const TMachineEvent &e : TakeEvents())
                onEvent(e);
        else
            events_.clear();
    };
    if (!isRunning_) {
        Start();
        deliver();
    }
    long frames = 0;
    while (isRunning_ && frames < maxFrames) {
        const bool stepped = Frame();
        deliver();
        if (!stepped)
            break;
        ++frames;
    }
    return frames;
}

void TMachineModel::StartSequence(int index)
{
    TLotterySequence *rule = Sequences ? Sequences->Sequence(index) : nullptr;
    if (rule) {
        continuationStage_ = false;
        StartStage(rule->SequenceType, rule->HowMany, rule->Numbers.get(), rule->Reuse, rule->Apart, rule->OwnBalls);
        SequenceIndex = index;
        events_.push_back({TMachineEvent::SelectSequence, -1, static_cast<std::uint8_t>(index), rule});
    } else {
        Raise(TMachineEvent::SequenceIncomplete);
        continuationStage_ = true;
        const int ejected = PickedTotal + (Ejecting ? 1 : 0);
        StartStage(0, ToSelectTotal - ejected, nullptr, false);
    }
}

void TMachineModel::StartStage(int type, int count, TIntList *list, bool reuse, bool apart, bool ownBalls)
{
    PaddleAtBottom = Selecting = false;
    SelectedInStage = 0;
    quietFrames_ = 0;
    for (TPaddleSet *set : {&ClockwisePaddles, &AnticlockwisePaddles})
        for (int k = 1; k <= 3; ++k) {
            // A carried ball falls free again: left marked as held it would
            // hang unseen in the drum for the rest of the pick.
            const int b = set->Held[k];
            if (b >= 0 && b <= MaxBall)
                Balls[b].Held = false;
            set->Held[k] = -1;
        }
    ToSelectInStage = count;

    bool in[MaxBall + 1] = {};
    auto put = [&in](int n) {
        if (n >= 0 && n <= MaxBall)
            in[n] = true;
    };
    switch (type) {
    case 0:
        for (int n = 0; n <= MaxNumbers; ++n)
            put(n);
        break;
    case 1:
        if (list && list->Count() > 0) {
            const int lo = list->GetValue(list->FirstIndex());
            const int hi = list->GetValue(list->LastIndex());
            for (int n = std::max(lo, 0); n <= std::min(hi, int(MaxBall)); ++n)
                put(n);
        }
        break;
    case 2:
        if (list && list->Count() > 0)
            for (int i = list->FirstIndex(); i <= list->LastIndex(); ++i)
                if (list->Get(i))
                    put(list->GetValue(i));
        break;
    default:
        break;
    }
    if (Available)
        for (int n = 0; n <= MaxNumbers; ++n)
            if (Available->GetValue(n) == 0)
                in[n] = false;
    for (int n = 0; n <= MaxNumbers; ++n) {
        if (!Balls[n].Picked)
            continue;
        if (reuse) {
            // A pool of its own gives back only the picked balls it holds.
            if (!apart || in[n])
                Raise(TMachineEvent::BallReactivated, n);
        } else {
            in[n] = false;
        }
    }
    for (int n = 0; n <= MaxNumbers; ++n)
        if (in[n])
            Raise(TMachineEvent::BallReactivated, n);
    if (apart) {
        // A pool of its own (a game's bonus numbers): the balls of earlier
        // stages leave the drum and the tubes, so only this stage's balls
        // can be picked.
        for (int n = 0; n <= MaxBall; ++n) {
            TMachineBall &b = Balls[n];
            if (!in[n] && !b.Picked)
                b.InTube = b.Held = b.Active = false;
        }
        for (int t = 1; t <= MaxTubes; ++t)
            Tubes[t].Busy = false;
    }
    for (int n = 0; n <= MaxBall; ++n) {
        if (!in[n])
            continue;
        TMachineBall &b = Balls[n];
        b.Velocity = TVector{0, 0, 0};
        b.SpeedSquared = 0;
        b.InTube = b.Held = b.Active = b.Picked = false;
    }
    // The stage's set is kept from stage to stage: its cells are only
    // overwritten, and the server copies it into cells of its own.
    if (!stageAvailable_) {
        stageAvailable_ = std::make_unique<TIntList>();
        stageAvailable_->Quiet = true;
    }
    for (int n = 0; n <= MaxBall; ++n)
        stageAvailable_->SetValue(n, in[n] ? 1 : 0);
    // A stage that draws from its own balls takes only numbers of its set:
    // balls of earlier stages may still roll in the drum, but "1 of 1-26"
    // never gives 47.
    for (int n = 0; n <= MaxBall; ++n)
        notOfStage_[std::size_t(n)] = ownBalls && !in[n];
    BallServer->SetShuffled(Randomness);
    BallServer->SetAvailable(*stageAvailable_);
    for (int t = 1; t <= InputTubes; ++t)
        LoadTube(t);
}

void TMachineModel::StartSelection()
{
    Selecting = true;
    SelectedInStage = 0;
    ArmSelectionTimer();
    Raise(TMachineEvent::SelectStart);
}

void TMachineModel::ArmSelectionTimer()
{
    if (!Selecting)
        return;
    // A window that ends before it starts counts as no window; a tick needs
    // at least a millisecond.
    const int span = std::max(0, int(MaxSelectionTime) - int(MinSelectionTime));
    const int interval = std::max(1, MinSelectionTime + RandomBelow(span));
    selectionInterval_ = interval;
    selectionArmed_ = true;
}

int TMachineModel::FindBallNearBottom() const
{
    int best = -1;
    int tied = 1; // balls found at exactly the best distance so far
    double bestSq = EjectReachSq;
    const double R = DrumRadius;
    for (int i = 0; i <= MaxNumbers; ++i) {
        const TMachineBall &b = Balls[i];
        if (!b.Active || b.Held || notOfStage_[std::size_t(i)])
            continue;
        const double dx = b.Position.x, dy = b.Position.y - R;
        const double d = dx * dx + dy * dy;
        if (d < bestSq) {
            bestSq = d;
            best = i;
            tied = 1;
        } else if (d == bestSq && best >= 0 && Randomness) {
            // An exact tie goes to each of the tied balls with the same
            // chance: the k-th of them replaces the one kept with chance 1/k
            // (without randomness the lowest number keeps it).
            ++tied;
            if (random_.Int(tied) == 0)
                best = i;
        }
    }
    return best;
}

void TMachineModel::SelectNow()
{
    if (!Selecting)
        return;
    if (isRunning_)
        interventions_.push_back({TPickIntervention::SelectNow, frames_});
    SelectTick();
    selectionDue_ = selectionArmed_ ? now_ + selectionInterval_ : -1;
}

void TMachineModel::SelectTick()
{
    if (!Selecting)
        return;
    selectionArmed_ = false;
    const int b = FindBallNearBottom();
    if (b >= 0)
        Eject(b);
    // The stage goes on while it wants balls and has any left to give.
    if (SelectedInStage < ToSelectInStage && SelectedInStage != MaxNumbers && AnyBallInPlay()) {
        ArmSelectionTimer();
        return;
    }
    EndStage();
}

void TMachineModel::EndStage()
{
    const bool ranDry = !AnyBallInPlay();
    const int ejected = PickedTotal + (Ejecting ? 1 : 0);
    if (ejected < ToSelectTotal && SequencesOn) {
        const int last = Sequences ? Sequences->LastIndex() : 0;
        if (SequenceIndex < last) {
            StartSequence(SequenceIndex + 1);
            return;
        }
        // A stage that takes every remaining ball and still ran out of balls
        // cannot be followed by one that finds more: the pick ends short.
        if (!(ranDry && continuationStage_)) {
            Raise(TMachineEvent::SequenceIncomplete);
            continuationStage_ = true;
            StartStage(0, ToSelectTotal - ejected, nullptr, false);
            return;
        }
    }
    if (Ejecting)
        Raise(TMachineEvent::SelectBall, EjectBall);
    Halt();
    Raise(TMachineEvent::Stopped);
    Selecting = false;
    Raise(TMachineEvent::SelectFinish);
}

void TMachineModel::Eject(int b)
{
    ++SelectedInStage;
    Balls[b].Active = false;
    Balls[b].Picked = true;
    if (Ejecting)
        Raise(TMachineEvent::SelectBall, EjectBall);
    Raise(TMachineEvent::BallEjected);
    Ejecting = true;
    EjectBall = b;
    EjectOffset = 1;
    EjectBlink = false;
}

void TMachineModel::AdvanceEjection()
{
    if (!Ejecting)
        return;
    EjectOffset = 2 * EjectOffset + 1;
    EjectBlink = !EjectBlink;
    if (EjectOffset > DrumRadius) {
        Ejecting = false;
        Raise(TMachineEvent::SelectBall, EjectBall);
    }
}

