// lotora-sim: runs whole picks of the real lottery machine headless and at
// full speed, and reports how often each number came out, the chi-square
// statistic of those counts against a uniform pick, its p-value and the picks
// per second.
//
//   lotora-sim --picks N [--settings FILE] [--profile NAME] [--seed S]...
//              [--seeds A-B] [--jobs N] [--lines]
//   lotora-sim --verify LINE
//
// With more than one seed it runs the picks once per seed, prints each run's
// line, then the counts pooled over all runs with their chi-square and a
// trend test of count against number (a z score), which finds a small
// smooth lean toward high or low numbers that one run cannot show.
//
// A profile that picks through a selection sequence of several stages (say 5
// of 1-50, then 2 of 1-12) also gets a chi-square line for each stage, tested
// against a uniform pick from that stage's own numbers; balls of other
// numbers taken in the stage (an earlier stage's balls still in the drum)
// are counted as "outside".
//
// --jobs N runs the picks on N threads. Every pick of a seeded run starts
// from its own seed, whichever thread runs it, so the output is the same
// for any N but for the speed figure.
//
// The machine is set up as the main window sets it up (281 pixels, paddles
// turning 9 degrees a frame, tube exit speed 35, the profile's release angle)
// and takes the profile's preferences before every pick, as pressing Go does.
// --lines prints the verify line of every pick before the counts.
// --verify runs the pick of a verify line (a pick's record and its numbers,
// as the history hands it on) again and says whether it gives the same
// numbers: exit 0 when it does, 1 when it does not, 2 for a line that is not
// one, one made by another version, or one whose pick cannot be replayed.
//
// It runs the machine's window-free model: no window system, no Qt. The
// selection is timed in model time: a pick that would take a minute on
// screen takes a fraction of a millisecond here.
#include "sim/Simulation.h"

#include "core/pick/PickRecord.h"
#include "core/platform/Memory.h"
#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <algorithm>
#include <cerrno>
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
                 "usage: lotora-sim --picks N [--settings FILE] [--profile NAME] [--seed S]...\n"
                 "                  [--seeds A-B] [--jobs N] [--lines]\n"
                 "       lotora-sim --verify LINE\n"
                 "  --picks N        whole picks to run (1 or more)\n"
                 "  --settings FILE  settings file to read the profile from (default: the\n"
                 "                   built-in defaults)\n"
                 "  --profile NAME   profile to use (default: the file's current profile)\n"
                 "  --seed S         make the run repeatable (pick i uses a seed derived\n"
                 "                   from S and i); may be given more than once\n"
                 "  --seeds A-B      one run for each seed A to B; with more than one\n"
                 "                   seed the counts are also pooled over all runs and\n"
                 "                   tested for a trend against the number\n"
                 "  --jobs N         run the picks on N threads (default 1); the counts are\n"
                 "                   the same for any N\n"
                 "  --lines          print the verify line of every pick (one run only)\n"
                 "  --verify LINE    run the pick of a verify line again (quote the line) and\n"
                 "                   print \"matches\" or what differs; exit 0 when it\n"
                 "                   matches, 1 when it does not, 2 for a bad line, a line\n"
                 "                   of another program version or a pick that cannot be\n"
                 "                   replayed\n");
}

// --help: the usage, then how to start and how to read what comes out.
void Help()
{
    Usage(stdout);
    std::printf(
        "  -h, --help       print this text\n"
        "\n"
        "examples:\n"
        "  lotora-sim --picks 100000 --seed 1\n"
        "      100,000 picks of the built-in profile (6 of 49), repeatable\n"
        "  lotora-sim --picks 20000 --settings ~/.config/lotora/lotoraprefs.ini --profile uk\n"
        "      your own profile \"uk\", from the program's settings file\n"
        "  lotora-sim --picks 20000 --seeds 1-8 --jobs 2\n"
        "      eight repeatable runs on two threads, and their counts pooled\n"
        "\n"
        "reading the output: how often each number came out, then a chi-square\n"
        "test of those counts against a fair machine. p is the chance of counts\n"
        "at least this uneven from a fair machine: a p below 0.01 now and then\n"
        "is luck (one run in a hundred); below 0.01 run after run means the\n"
        "machine favours some numbers. A profile with a bonus pool gets a \"stage\"\n"
        "line for each pool: read those; the table and the last line take all\n"
        "stages together. Exit status: 0 done, 2 a wrong argument, 1 settings\n"
        "that cannot be used. See lotora-sim(1).\n");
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

// "A-B" with A <= B, at most MaxSeeds seeds.
constexpr std::uint64_t MaxSeeds = 10000;
bool ParseSeedRange(const char *text, std::vector<std::uint64_t> &out)
{
    const char *dash = std::strchr(text, '-');
    if (!dash)
        return false;
    const std::string a(text, dash);
    std::uint64_t lo = 0, hi = 0;
    if (!ParseSeed(a.c_str(), lo) || !ParseSeed(dash + 1, hi) || hi < lo || hi - lo >= MaxSeeds)
        return false;
    for (std::uint64_t s = lo;; ++s) {
        out.push_back(s);
        if (s == hi)
            break;
    }
    return true;
}

// The counts, frames and statistics of a run (or of runs pooled), as the
// lines of a single run have always read, without its last line.
void PrintCounts(const TSimRun &run, const std::vector<int> &inPlay, const TChiSquare &cs)
{
    std::printf("number  count\n");
    for (int n : inPlay)
        std::printf("%6d  %lld\n", n, run.Counts[std::size_t(n)]);
    if (run.Unfinished > 0)
        std::printf("unfinished picks (stopped after %ld frames): %lld\n", MaxFramesPerPick, run.Unfinished);
    if (run.ShortPicks > 0)
        std::printf("picks that ran out of balls: %lld\n", run.ShortPicks);
    std::printf("frames per pick: %.1f\n", double(run.Frames) / double(run.Picks));
    std::printf("pearson chi2 (as if the draws were independent): %.3f\n", cs.Pearson);
}

// A chi-square line for each stage of a pick that runs a selection sequence
// of more than one stage, against a uniform pick from the stage's numbers.
void PrintStages(const TSimRun &run, const std::vector<TSimStage> &stages)
{
    if (stages.size() < 2)
        return;
    const double finished = double(run.Picks - run.Unfinished);
    for (const TSimStage &st : stages) {
        const std::size_t index = std::size_t(st.Index);
        const std::vector<long long> none(TMachineModel::MaxBall + 1, 0);
        const std::vector<long long> &counts =
            index < run.StageCounts.size() && !run.StageCounts[index].empty() ? run.StageCounts[index] : none;
        const TChiSquare cs = ChiSquareUniform(counts, st.Numbers, finished);
        // A ball left in the drum by an earlier stage can be taken in a
        // later one: counted apart, outside the test.
        long long outside = 0;
        for (std::size_t n = 0; n < counts.size(); ++n)
            if (!std::binary_search(st.Numbers.begin(), st.Numbers.end(), int(n)))
                outside += counts[n];
        std::printf("stage %d \"%s\": %d of %zu numbers", st.Index, st.Name.c_str(), st.HowMany,
                    st.Numbers.size());
        if (!st.Numbers.empty())
            std::printf(" (%d-%d)", st.Numbers.front(), st.Numbers.back());
        std::printf("  chi2: %.3f  df: %d  p: %.4f  outside: %lld\n", cs.Statistic, cs.DegreesOfFreedom,
                    cs.PValue, outside);
    }
}

void PrintRunLine(const TSimRun &run, const TChiSquare &cs)
{
    const double rate = run.Seconds > 0 ? double(run.Picks) / run.Seconds : 0.0;
    std::printf("picks: %lld  picks/s: %.0f  chi2: %.3f  df: %d  p: %.4f\n", run.Picks, rate, cs.Statistic,
                cs.DegreesOfFreedom, cs.PValue);
}

} // namespace

int main(int argc, char **argv)
{
    KeepFreedMemory();
    long long picks = -1;
    std::string settings, profile;
    std::vector<std::uint64_t> seeds;
    long long jobs = 1;
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Help();
            return 0;
        }
        if (a == "--lines") {
            lines = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lotora-sim: %s needs a value\n", a.c_str());
            Usage(stderr);
            return 2;
        }
        const char *v = argv[++i];
        if (a == "--verify") {
            const TVerifyResult r = Verify(v);
            std::printf("%s\n", r.Message().c_str());
            return r.Status == TVerifyResult::Matches ? 0 : r.Status == TVerifyResult::Differs ? 1 : 2;
        }
        if (a == "--picks") {
            if (!ParseCount(v, picks) || picks < 1) {
                std::fprintf(stderr, "lotora-sim: --picks wants a whole number of at least 1, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "--jobs") {
            if (!ParseCount(v, jobs) || jobs < 1 || jobs > MaxSimJobs) {
                std::fprintf(stderr, "lotora-sim: --jobs wants a whole number from 1 to %d, not \"%s\"\n",
                             MaxSimJobs, v);
                return 2;
            }
        } else if (a == "--settings") {
            settings = v;
        } else if (a == "--profile") {
            profile = v;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseSeed(v, seed)) {
                std::fprintf(stderr, "lotora-sim: --seed wants a whole number of 0 or more, not \"%s\"\n", v);
                return 2;
            }
            seeds.push_back(seed);
        } else if (a == "--seeds") {
            if (!ParseSeedRange(v, seeds)) {
                std::fprintf(stderr,
                             "lotora-sim: --seeds wants a range A-B of whole numbers with A <= B and at most "
                             "%llu seeds, not \"%s\"\n",
                             static_cast<unsigned long long>(MaxSeeds), v);
                return 2;
            }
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
    if (lines && seeds.size() > 1) {
        std::fprintf(stderr, "lotora-sim: --lines wants one run (one seed at most)\n");
        return 2;
    }
    // Pooling a run with itself would only count it twice.
    {
        std::vector<std::uint64_t> sorted = seeds;
        std::sort(sorted.begin(), sorted.end());
        if (const auto dup = std::adjacent_find(sorted.begin(), sorted.end()); dup != sorted.end()) {
            std::fprintf(stderr, "lotora-sim: seed %llu is given more than once\n",
                         static_cast<unsigned long long>(*dup));
            return 2;
        }
    }

    try {
        TSimProfile sp;
        std::string error;
        if (!LoadSimProfile(settings, profile, sp, error)) {
            std::fprintf(stderr, "lotora-sim: %s\n", error.c_str());
            return 1;
        }
        TLotteryPrefs &prefs = *sp.Prefs;
        const std::vector<int> inPlay = NumbersInPlay(prefs);
        const std::vector<TSimStage> stages = SimStages(prefs);

        if (seeds.size() <= 1) {
            const TSimRun run =
                RunSimPicks(prefs, picks, !seeds.empty(), seeds.empty() ? 0 : seeds[0], int(jobs), lines);
            for (const std::string &line : run.Lines)
                std::printf("%s\n", line.c_str());
            const TChiSquare cs = ChiSquareUniform(run.Counts, inPlay, double(run.Picks - run.Unfinished));
            std::printf("profile: %s\n", sp.ProfileName.c_str());
            PrintCounts(run, inPlay, cs);
            PrintStages(run, stages);
            PrintRunLine(run, cs);
            return 0;
        }

        std::printf("profile: %s\n", sp.ProfileName.c_str());
        TSimRun pooled;
        for (std::uint64_t seed : seeds) {
            const TSimRun run = RunSimPicks(prefs, picks, true, seed, int(jobs));
            const TChiSquare cs = ChiSquareUniform(run.Counts, inPlay, double(run.Picks - run.Unfinished));
            std::printf("seed %llu: ", static_cast<unsigned long long>(seed));
            PrintRunLine(run, cs);
            std::fflush(stdout);
            pooled.Add(run);
            pooled.Seconds += run.Seconds;
        }
        const double finished = double(pooled.Picks - pooled.Unfinished);
        const TChiSquare cs = ChiSquareUniform(pooled.Counts, inPlay, finished);
        const TTrend trend = CountTrend(pooled.Counts, inPlay, finished);
        std::printf("pooled over %zu seeds:\n", seeds.size());
        PrintCounts(pooled, inPlay, cs);
        PrintStages(pooled, stages);
        std::printf("trend: z: %.2f  highest number against lowest: %+.2f %%\n", trend.Z,
                    100.0 * trend.RelativeChange);
        PrintRunLine(pooled, cs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lotora-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
