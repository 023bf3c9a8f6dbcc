#pragma once
// The simulator's pieces, kept in a header so that the tests can check them
// too: the statistics of the counts and the machine's set-up. Window-free:
// the simulator runs the machine's model and links only the core.
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"
#include "core/pick/PickRecord.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickStatistics.h"

#include "core/geometry/Sine.h"
#include "core/platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// Statistics

// The probability that a chi-square variable with df degrees of freedom is
// at least x (the statistics of picks' test, from the core).
inline double ChiSquarePValue(double x, int df) { return ChiSquareP(x, df); }

struct TChiSquare {
    double Statistic = 0;   // scaled for picks without repetition (see below)
    double Pearson = 0;     // the plain Pearson statistic
    int DegreesOfFreedom = 0;
    double PValue = 1;
};

// Tests the counts of the numbers in play against a uniform pick. picks is
// the number of whole picks the counts come from.
//
// Each pick draws m different numbers out of k, so one number's count varies
// less than it would under k-sided dice throws: the plain Pearson statistic
// of a fair machine averages k - m instead of k - 1. Scaled by
// (k - 1) / (k - m) it follows the chi-square distribution with k - 1
// degrees of freedom, which is what the p-value is taken from.
inline TChiSquare ChiSquareUniform(const std::vector<long long> &counts, const std::vector<int> &inPlay,
                                   double picks)
{
    TChiSquare r;
    const int k = int(inPlay.size());
    if (k < 2)
        return r;
    r.DegreesOfFreedom = k - 1;
    double total = 0;
    for (int n : inPlay)
        total += double(counts.at(std::size_t(n)));
    if (total <= 0 || picks <= 0)
        return r;
    const double expected = total / k;
    double sum = 0;
    for (int n : inPlay) {
        const double d = double(counts[std::size_t(n)]) - expected;
        sum += d * d / expected;
    }
    r.Pearson = sum;
    const double perPick = total / picks;
    if (perPick >= k) {
        // Every pick takes every number: the counts cannot differ at all.
        r.Statistic = 0;
        r.PValue = 1;
        return r;
    }
    r.Statistic = perPick > 1 ? sum * (k - 1) / (k - perPick) : sum;
    r.PValue = ChiSquarePValue(r.Statistic, r.DegreesOfFreedom);
    return r;
}

// A trend of count against number: the least-squares slope of the counts
// over the numbers in play, and its z score against a uniform pick.
struct TTrend {
    // The fitted count at the highest number against the one at the lowest,
    // as a fraction of the mean count (+0.01: the highest comes out 1 % more).
    double RelativeChange = 0;
    double Z = 0;
};

// With x = n - mean(n) over the k numbers in play, T = sum of x * count(n).
// One pick of m different numbers adds the sum of m of the x drawn without
// replacement: mean 0, variance m * s2 * (k - m) / (k - 1) with s2 = sum of
// x^2 / k. Picks are independent, so over the run T has variance
// total * s2 * (k - m) / (k - 1), total being all counts added; z = T / sd.
// A smooth lean toward high or low numbers too small for the chi-square to
// see (it spreads over k - 1 degrees of freedom) shows up here.
inline TTrend CountTrend(const std::vector<long long> &counts, const std::vector<int> &inPlay, double picks)
{
    TTrend r;
    const int k = int(inPlay.size());
    if (k < 2 || picks <= 0)
        return r;
    double meanN = 0, total = 0;
    for (int n : inPlay) {
        meanN += n;
        total += double(counts.at(std::size_t(n)));
    }
    meanN /= k;
    if (total <= 0)
        return r;
    double sxx = 0, sxc = 0;
    for (int n : inPlay) {
        const double x = n - meanN;
        sxx += x * x;
        sxc += x * double(counts[std::size_t(n)]);
    }
    const double perPick = total / picks;
    const double slope = sxc / sxx;
    r.RelativeChange = slope * (inPlay.back() - inPlay.front()) / (total / k);
    const double variance = total * (sxx / k) * std::max(0.0, k - std::max(perPick, 1.0)) / (k - 1);
    r.Z = variance > 0 ? sxc / std::sqrt(variance) : 0;
    return r;
}

// ---------------------------------------------------------------------------
// The machine as the main window holds it

// A pick that has not finished after this many frames (about two and a half
// hours of animation) is taken as stuck and stopped.
constexpr long MaxFramesPerPick = 100000;

// Sets the machine up as the main window does: its drum with the profile's
// settings. Nothing is drawn: the simulator has no screen, and the physics
// does not depend on the drawing.
inline void SetUpLikeMainWindow(TMachineModel &m, TLotteryPrefs &prefs)
{
    m.Apply(MainWindowMachine.WithPrefs(prefs));
}

// The numbers a uniform pick would draw from: first to MaxNumbers, those
// available in the profile.
inline std::vector<int> NumbersInPlay(TLotteryPrefs &prefs)
{
    std::vector<int> out;
    const int first = prefs.StartAtZero ? 0 : 1;
    const int last = std::min(prefs.MaxNumbers, TMachineModel::MaxBall);
    for (int n = first; n <= last; ++n)
        if (prefs.Available->Get(n) && prefs.Available->GetValue(n) != 0)
            out.push_back(n);
    return out;
}

// ---------------------------------------------------------------------------
// The profile

struct TSimProfile {
    std::unique_ptr<TLotteryPrefs> Prefs;
    std::string ProfileName;
};

// Loads a profile: from a copy of the settings file when one is named (so the
// user's file is never touched), otherwise the built-in defaults. An empty
// profile name takes the file's current profile. Returns false with a
// message when the file cannot be read.
inline bool LoadSimProfile(const std::string &settings, const std::string &profile, TSimProfile &out,
                           std::string &error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "lotora-sim-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    const fs::path dir(pattern);
    // The folder goes with everything in it whichever way this returns.
    struct TRemove {
        fs::path Dir;
        ~TRemove()
        {
            std::error_code ignored;
            fs::remove_all(Dir, ignored);
        }
    } remove{dir};
    const fs::path file = dir / "lotoraprefs.ini";
    if (!settings.empty()) {
        if (!fs::is_regular_file(settings, ec)) {
            error = "settings file " + settings + " does not exist";
            return false;
        }
        if (!fs::copy_file(settings, file, ec) || ec) {
            error = "cannot read settings file " + settings;
            return false;
        }
    }
    // A file that does not exist gives the defaults.
    try {
        out.Prefs = std::make_unique<TLotteryPrefs>(file.string());
        out.ProfileName = profile.empty() ? out.Prefs->ProfileName : profile;
        out.Prefs->Load(out.ProfileName);
    } catch (const std::exception &e) {
        error = std::string("settings file ") + settings + ": " + e.what();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Runs

// A well-mixed seed for pick i of a run seeded with s.
inline std::uint64_t PickSeed(std::uint64_t s, std::uint64_t i)
{
    std::uint64_t z = s + 0x9E3779B97F4A7C15ull * (i + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct TSimRun {
    std::vector<long long> Counts = std::vector<long long>(TMachineModel::MaxBall + 1, 0); // by number
    // The counts of each stage of a pick that runs a selection sequence, by
    // the rule's index in the sequence list (index 0: the balls picked after
    // the rules ran out), then by number. Empty without a sequence.
    std::vector<std::vector<long long>> StageCounts;
    long long Picks = 0;
    long long Unfinished = 0; // stopped after MaxFramesPerPick frames
    long long ShortPicks = 0; // finished with fewer balls than wanted
    long long Frames = 0;
    double Seconds = 0;
    // The verify line of every pick, in pick order (when asked for).
    std::vector<std::string> Lines;

    // Adds another run's counts and picks (not its time).
    void Add(const TSimRun &other)
    {
        for (std::size_t n = 0; n < Counts.size(); ++n)
            Counts[n] += other.Counts[n];
        if (StageCounts.size() < other.StageCounts.size())
            StageCounts.resize(other.StageCounts.size());
        for (std::size_t s = 0; s < other.StageCounts.size(); ++s) {
            std::vector<long long> &mine = StageCounts[s];
            const std::vector<long long> &theirs = other.StageCounts[s];
            if (mine.size() < theirs.size())
                mine.resize(theirs.size(), 0);
            for (std::size_t n = 0; n < theirs.size(); ++n)
                mine[n] += theirs[n];
        }
        Lines.insert(Lines.end(), other.Lines.begin(), other.Lines.end());
        Picks += other.Picks;
        Unfinished += other.Unfinished;
        ShortPicks += other.ShortPicks;
        Frames += other.Frames;
    }
};

// Runs picks first to first + count - 1 of a run on the given machine, set
// up like the main window's, taking the preferences before every pick as
// pressing Go does. When seeded, pick i starts from PickSeed(seed, i): the
// machine takes every value it uses from the preferences and draws all of a
// pick's randomness from the pick's seed, so pick i comes out the same
// whichever machine or thread runs it.
inline TSimRun RunSimBlock(TMachineModel &machine, TLotteryPrefs &prefs, long long first, long long count,
                           bool seeded, std::uint64_t seed, bool lines = false)
{
    TSimRun run;
    int pickedThisPick = 0;
    bool finished = false;
    std::size_t stage = 0;
    const bool staged = prefs.UseSequences;
    // A ball belongs to the stage it was taken in: the next stage may begin
    // while it is still rolling out. One ball rolls out at a time, and it is
    // reported picked before the next one is taken.
    std::size_t takenIn = 0;
    std::vector<int> numbers;
    const auto onEvent = [&](const TMachineEvent &e) {
        if (e.Kind == TMachineEvent::SelectBall && lines)
            numbers.push_back(e.Ball);
        if (e.Kind == TMachineEvent::BallEjected) {
            takenIn = stage;
        } else if (e.Kind == TMachineEvent::SelectBall) {
            if (e.Ball >= 0 && e.Ball <= TMachineModel::MaxBall) {
                ++run.Counts[std::size_t(e.Ball)];
                if (staged) {
                    const std::size_t stage = takenIn;
                    if (run.StageCounts.size() <= stage)
                        run.StageCounts.resize(stage + 1);
                    std::vector<long long> &c = run.StageCounts[stage];
                    if (c.empty())
                        c.assign(TMachineModel::MaxBall + 1, 0);
                    ++c[std::size_t(e.Ball)];
                }
            }
            ++pickedThisPick;
        } else if (e.Kind == TMachineEvent::SelectSequence) {
            stage = e.SequenceNumber;
        } else if (e.Kind == TMachineEvent::SequenceIncomplete) {
            stage = 0;
        } else if (e.Kind == TMachineEvent::SelectFinish) {
            finished = true;
        }
    };
    for (long long p = first; p < first + count; ++p) {
        pickedThisPick = 0;
        finished = false;
        stage = takenIn = 0;
        SetUpLikeMainWindow(machine, prefs);
        // Unseeded, every pick takes a new seed of its own, as in the window.
        if (seeded)
            machine.SeedNextPick(PickSeed(seed, std::uint64_t(p)));
        numbers.clear();
        run.Frames += machine.RunPick(MaxFramesPerPick, onEvent);
        if (!finished) {
            ++run.Unfinished;
            machine.Stop();
        } else if (pickedThisPick < machine.GetToSelectTotal()) {
            ++run.ShortPicks;
        }
        if (lines)
            run.Lines.push_back(VerifyLine(TPickRecord::FromModel(machine), numbers));
    }
    run.Picks = count;
    return run;
}

// Most threads a run uses.
constexpr int MaxSimJobs = 64;

// Runs whole picks (see RunSimBlock). With jobs above 1 the picks are cut
// into that many blocks of consecutive picks, each run on a thread of its
// own with its own machine, copy of the preferences and random generator;
// the blocks' counts are added in block order. Seeded, the result is the
// same for any number of jobs, the counts of one job included.
inline TSimRun RunSimPicks(TLotteryPrefs &prefs, long long picks, bool seeded, std::uint64_t seed, int jobs = 1,
                           bool lines = false)
{
    jobs = int(std::clamp<long long>(std::min<long long>(jobs, picks), 1, MaxSimJobs));
    const auto t0 = std::chrono::steady_clock::now();
    TSimRun run;
    if (jobs == 1) {
        TMachineModel machine;
        SetUpLikeMainWindow(machine, prefs);
        run = RunSimBlock(machine, prefs, 0, picks, seeded, seed, lines);
    } else {
        // The sine table fills itself on first use; filled here, before the
        // threads start, they only read it (the values are the same either
        // way).
        for (int a = 0; a <= 360; ++a) {
            Sine(a);
            Cosine(a);
        }
        struct TBlock {
            std::unique_ptr<TLotteryPrefs> Prefs;
            long long First = 0, Count = 0;
            TSimRun Run;
            std::exception_ptr Error;
        };
        std::vector<TBlock> blocks(static_cast<std::size_t>(jobs));
        for (int j = 0; j < jobs; ++j) {
            TBlock &b = blocks[std::size_t(j)];
            b.First = picks * j / jobs;
            b.Count = picks * (j + 1) / jobs - b.First;
            // Reading the lists' cells updates their look-up caches: each
            // thread reads its own copy.
            b.Prefs = std::make_unique<TLotteryPrefs>(prefs.FileName());
            b.Prefs->Assign(prefs);
        }
        std::vector<std::thread> threads;
        for (TBlock &b : blocks)
            threads.emplace_back([&b, seeded, seed, lines] {
                try {
                    TThreadRandom ownGenerator;
                    TMachineModel machine;
                    SetUpLikeMainWindow(machine, *b.Prefs);
                    b.Run = RunSimBlock(machine, *b.Prefs, b.First, b.Count, seeded, seed, lines);
                } catch (...) {
                    b.Error = std::current_exception();
                }
            });
        for (std::thread &t : threads)
            t.join();
        for (TBlock &b : blocks) {
            if (b.Error)
                std::rethrow_exception(b.Error);
            run.Add(b.Run);
        }
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return run;
}

// One stage of a pick that runs a selection sequence: the numbers its rule
// picks from (those of them in play) and how many it picks.
struct TSimStage {
    int Index = 0;       // the rule's index in the list; 0: the picks after the rules ran out
    std::string Name;    // the rule's name
    std::vector<int> Numbers;
    int HowMany = 0;
};

// The stages of the profile's selection sequence, in list order, when it has
// one and the profile uses it; empty otherwise.
inline std::vector<TSimStage> SimStages(TLotteryPrefs &prefs)
{
    std::vector<TSimStage> out;
    if (!prefs.UseSequences || !prefs.Sequences)
        return out;
    const std::vector<int> inPlay = NumbersInPlay(prefs);
    const TLotterySequenceList &list = *prefs.Sequences;
    int ruled = 0;
    for (int i = list.FirstIndex(); list.HasItems() && i <= list.LastIndex(); ++i) {
        const TLotterySequence *rule = list.Sequence(i);
        if (!rule)
            continue;
        TSimStage st;
        st.Index = i;
        st.Name = rule->Name;
        st.HowMany = rule->HowMany;
        TIntList *numbers = rule->Numbers.get();
        const bool listed = numbers && numbers->Count() > 0;
        for (int n : inPlay) {
            bool in = true;
            if (rule->SequenceType == 1) {
                in = listed && n >= numbers->GetValue(numbers->FirstIndex()) &&
                     n <= numbers->GetValue(numbers->LastIndex());
            } else if (rule->SequenceType == 2) {
                in = false;
                for (int k = listed ? numbers->FirstIndex() : 1; listed && k <= numbers->LastIndex(); ++k)
                    if (numbers->Get(k) && numbers->GetValue(k) == n)
                        in = true;
            }
            if (in)
                st.Numbers.push_back(n);
        }
        ruled += st.HowMany;
        out.push_back(std::move(st));
    }
    // The picks go on from all numbers in play when the rules pick fewer
    // balls than the profile wants.
    if (!out.empty() && ruled < prefs.PickCount) {
        TSimStage rest;
        rest.Name = "rest";
        rest.Numbers = inPlay;
        rest.HowMany = prefs.PickCount - ruled;
        out.push_back(std::move(rest));
    }
    return out;
}
