// lotora-sim: runs whole picks of the real lottery machine headless and at
// full speed, and reports how often each number came out, the chi-square
// statistic of those counts against a uniform pick, its p-value and the picks
// per second.
//
//   lotora-sim --picks N [--settings FILE] [--profile NAME] [--seed S]
//
// The machine is set up as the main window sets it up (281 pixels, paddles
// turning 9 degrees a frame, tube exit speed 35, the profile's release angle)
// and takes the profile's preferences before every pick, as pressing Go does.
// The selection timer is fired in frame time: a pick that would take a
// minute on screen takes a fraction of a millisecond here.
#include "sim/Simulation.h"

#include "machine/Machine.h"
#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

void Usage(FILE *to)
{
    std::fprintf(to,
                 "usage: lotora-sim --picks N [--settings FILE] [--profile NAME] [--seed S]\n"
                 "  --picks N        whole picks to run (1 or more)\n"
                 "  --settings FILE  settings file to read the profile from (default: the\n"
                 "                   built-in defaults)\n"
                 "  --profile NAME   profile to use (default: the file's current profile)\n"
                 "  --seed S         make the run repeatable (pick i uses a seed derived\n"
                 "                   from S and i)\n");
}

bool ParseCount(const char *text, long long &out)
{
    char *end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0')
        return false;
    out = v;
    return true;
}

bool ParseSeed(const char *text, std::uint64_t &out)
{
    char *end = nullptr;
    errno = 0;
    if (*text == '-')
        return false;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0')
        return false;
    out = v;
    return true;
}

// A well-mixed seed for pick i of a run seeded with s.
std::uint64_t PickSeed(std::uint64_t s, std::uint64_t i)
{
    std::uint64_t z = s + 0x9E3779B97F4A7C15ull * (i + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

int main(int argc, char **argv)
{
    long long picks = -1;
    std::string settings, profile;
    bool seeded = false;
    std::uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lotora-sim: %s needs a value\n", a.c_str());
            Usage(stderr);
            return 2;
        }
        const char *v = argv[++i];
        if (a == "--picks") {
            if (!ParseCount(v, picks) || picks < 1) {
                std::fprintf(stderr, "lotora-sim: --picks wants a whole number of at least 1, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "--settings") {
            settings = v;
        } else if (a == "--profile") {
            profile = v;
        } else if (a == "--seed") {
            if (!ParseSeed(v, seed)) {
                std::fprintf(stderr, "lotora-sim: --seed wants a whole number of 0 or more, not \"%s\"\n", v);
                return 2;
            }
            seeded = true;
        } else {
            std::fprintf(stderr, "lotora-sim: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (picks < 1) {
        std::fprintf(stderr, "lotora-sim: --picks is required\n");
        Usage(stderr);
        return 2;
    }

    // Headless: no display is needed or used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    try {
        TSimProfile sp;
        std::string error;
        if (!LoadSimProfile(settings, profile, sp, error)) {
            std::fprintf(stderr, "lotora-sim: %s\n", error.c_str());
            return 1;
        }
        TLotteryPrefs &prefs = *sp.Prefs;

        QWidget host;
        TLotteryMachine machine(&host);
        SetUpLikeMainWindow(machine, prefs);

        std::vector<long long> counts(TLotteryMachine::MaxBall + 1, 0);
        long long unfinished = 0, shortPicks = 0, frames = 0;
        int pickedThisPick = 0;
        bool finished = false;
        machine.OnSelectBall = [&](int n) {
            if (n >= 0 && n <= TLotteryMachine::MaxBall)
                ++counts[n];
            ++pickedThisPick;
        };
        machine.OnSelectFinish = [&] { finished = true; };

        const auto t0 = std::chrono::steady_clock::now();
        for (long long p = 0; p < picks; ++p) {
            if (seeded)
                SetFixedRandomSeed(PickSeed(seed, std::uint64_t(p)));
            pickedThisPick = 0;
            finished = false;
            machine.ApplyPrefs(prefs);
            frames += machine.RunPick(MaxFramesPerPick);
            if (!finished) {
                ++unfinished;
                machine.SetRunning(false);
            } else if (pickedThisPick < machine.GetToSelectTotal()) {
                ++shortPicks;
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        const std::vector<int> inPlay = NumbersInPlay(prefs);
        const TChiSquare cs = ChiSquareUniform(counts, inPlay, double(picks - unfinished));

        std::printf("profile: %s\n", sp.ProfileName.c_str());
        std::printf("number  count\n");
        for (int n : inPlay)
            std::printf("%6d  %lld\n", n, counts[n]);
        if (unfinished > 0)
            std::printf("unfinished picks (stopped after %ld frames): %lld\n", MaxFramesPerPick, unfinished);
        if (shortPicks > 0)
            std::printf("picks that ran out of balls: %lld\n", shortPicks);
        std::printf("frames per pick: %.1f\n", double(frames) / double(picks));
        std::printf("pearson chi2 (as if the draws were independent): %.3f\n", cs.Pearson);
        const double rate = seconds > 0 ? double(picks) / seconds : 0.0;
        std::printf("picks: %lld  picks/s: %.0f  chi2: %.3f  df: %d  p: %.4f\n", picks, rate, cs.Statistic,
                    cs.DegreesOfFreedom, cs.PValue);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lotora-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
