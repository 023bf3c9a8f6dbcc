// Settings storage: INI load and save, sparse list access, preferences, the
// kept history of picks.
#include "core/storage/Inifile.h"
#include "core/storage/hashtable.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickHistory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

// A private folder for the benchmark files, removed at the end of the run.
struct BenchFolder {
    BenchFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lotora-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        Path = tmpl + "/";
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

const std::string &Folder()
{
    static BenchFolder folder;
    return folder.Path;
}

// 100 sections of 100 keys: 10,000 keys.
const std::string &TenThousandKeyFile()
{
    static const std::string path = [] {
        const std::string p = Folder() + "big.ini";
        Tinifile ini(p);
        for (int s = 0; s < 100; ++s)
            for (int k = 0; k < 100; ++k)
                ini.WriteString("section " + std::to_string(s), "key_" + std::to_string(k),
                                "value number " + std::to_string(s * 100 + k));
        return p;
    }();
    return path;
}

void BM_IniLoad10kKeys(benchmark::State &state)
{
    const std::string path = TenThousandKeyFile();
    for (auto _ : state) {
        Tinifile ini(path);
        benchmark::DoNotOptimize(ini.ReadString("section 50", "key_50", ""));
    }
}
BENCHMARK(BM_IniLoad10kKeys)->Unit(benchmark::kMillisecond);

void BM_IniSave10kKeys(benchmark::State &state)
{
    const std::string path = TenThousandKeyFile();
    const std::string out = Folder() + "saved.ini";
    Tinifile ini(path);
    ini.ReadString("x", "y", "");
    Tinifile copy(out);
    for (const std::string &name : ini.Keys())
        for (const std::string &key : ini.GetSection(name)->Keys())
            copy.WriteString(name, key, ini.ReadString(name, key, ""));
    int round = 0;
    for (auto _ : state) {
        copy.WriteString("section 0", "key_0", std::to_string(round++)); // something to save
        if (!copy.UpdateFile())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_IniSave10kKeys)->Unit(benchmark::kMillisecond);

// One section of n keys "key_" + 8 hex digits, written sorted as the program
// writes its files. Spread: the first n such keys. Colliding: only keys that
// fall into one hash bucket, the worst a hand-made file can do to the hash.
// Both files have the same size line for line.
const std::string &KeyFile(int n, bool colliding)
{
    static std::map<std::pair<int, bool>, std::string> files;
    std::string &path = files[{n, colliding}];
    if (!path.empty())
        return path;
    path = Folder() + (colliding ? "colliding" : "spread") + std::to_string(n) + ".ini";
    std::string text = "[keys]\r\n";
    char key[16];
    int made = 0;
    for (unsigned i = 0; made < n; ++i) {
        std::snprintf(key, sizeof key, "key_%08x", i);
        if (colliding && THashtable::HashOf(key) != 0)
            continue;
        text += key;
        text += "=value number ";
        text += std::to_string(made++);
        text += "\r\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Loads of 10,000 and 100,000 keys, spread over the hash or all in one
// bucket. Read the four figures side by side: a load grows linearly with the
// keys and a colliding file costs a small multiple of a spread one. In the
// whole run these come after the machine benchmarks (files are taken in name
// order), so the figures also show that a load does not depend on what ran
// before it in the process.
void BM_IniLoadKeys(benchmark::State &state)
{
    const std::string &path = KeyFile(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        Tinifile ini(path);
        benchmark::DoNotOptimize(ini.ReadString("keys", "key_00000005", ""));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniLoadKeys)
    ->ArgNames({"keys", "colliding"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Get/Put over ball numbers (page 0) and over indexes spread across pages.
void BM_SparseListGetPut(benchmark::State &state)
{
    const int span = int(state.range(0));
    TIntList list;
    for (int i = 0; i < span; ++i)
        list.SetValue(i, 1);
    unsigned i = 0;
    int sum = 0;
    for (auto _ : state) {
        const int index = int((i * 7919u) % unsigned(span));
        list.SetValue(index, int(i & 1));
        sum += list.GetValue((index * 31 + 17) % span);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SparseListGetPut)->Arg(201)->Arg(65536);

void BM_PrefsLoadSave(benchmark::State &state)
{
    const std::string path = Folder() + "lotoraprefs.ini";
    {
        TLotteryPrefs prefs(path);
        prefs.Load("uk");
        prefs.Save("uk");
    }
    for (auto _ : state) {
        TLotteryPrefs prefs(path);
        prefs.Load(prefs.ProfileName);
        prefs.Save(prefs.ProfileName);
    }
}
BENCHMARK(BM_PrefsLoadSave)->Unit(benchmark::kMicrosecond);

// The settings reads of start-up (the main window's and the options
// dialog's preferences: the current profile's name, its load, the profile
// list) with a settings file of 1 or 1,000 saved profiles. Each iteration
// reads one of two copies of the file in turn, so the file is parsed afresh
// every time, as it is at a start.
void BM_PrefsStartUpReads(benchmark::State &state)
{
    const int profiles = int(state.range(0));
    const std::string paths[2] = {Folder() + "startup-a-" + std::to_string(profiles) + ".ini",
                                  Folder() + "startup-b-" + std::to_string(profiles) + ".ini"};
    {
        TLotteryPrefs prefs(paths[0]);
        prefs.Load("uk");
        for (int i = 1; i < profiles; ++i)
            prefs.Save("profile " + std::to_string(i));
        prefs.Save("uk");
        std::filesystem::copy_file(paths[0], paths[1], std::filesystem::copy_options::overwrite_existing);
    }
    const long parsesBefore = Tinifile::ParseCount();
    int round = 0;
    for (auto _ : state) {
        const std::string &path = paths[round++ % 2];
        TLotteryPrefs window(path), dialog(path);
        dialog.Load(dialog.ProfileName);
        benchmark::DoNotOptimize(dialog.ListProfiles());
        window.Load(window.ProfileName);
    }
    state.counters["parses/start"] = double(Tinifile::ParseCount() - parsesBefore) / double(state.iterations());
}
BENCHMARK(BM_PrefsStartUpReads)->ArgName("profiles")->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);


// The kept history of picks read back at start: an empty file (the floor), a
// small one, one of exactly the rows that are kept, and one of 1,000,000 rows
// (about 70 MB). Only the kept tail is read, so the last two should take
// about the same time: "vs_kept" is each one's time over that of the file of
// kept rows, "vs_empty" over that of the empty file, both in this run.
const std::string &HistoryFile(std::int64_t rows)
{
    static std::map<std::int64_t, std::string> made;
    std::string &path = made[rows];
    if (path.empty()) {
        path = Folder() + "history-" + std::to_string(rows) + ".csv";
        std::ofstream out(path, std::ios::binary);
        if (rows > 0)
            out << CsvLine(TPickHistory::Heading());
        std::vector<int> numbers(6);
        for (std::int64_t i = 0; i < rows; ++i) {
            for (int k = 0; k < 6; ++k)
                numbers[std::size_t(k)] = int((i * 7 + k * 13) % 49) + 1;
            out << TPickHistory::RowLine(
                THistoryRow{"2026-12-16", "22:40:05", "uk", numbers, {6}});
        }
    }
    return path;
}

double g_emptyHistorySeconds = 0;
double g_keptHistorySeconds = 0;

void BM_HistoryLoad(benchmark::State &state)
{
    const std::int64_t rows = state.range(0);
    const std::string &path = HistoryFile(rows);
    std::size_t kept = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TPickHistory history(path);
        history.Load();
        kept = history.Rows().size();
        if (!history.Problem.Empty())
            state.SkipWithError(history.Problem.Detail.c_str());
        benchmark::DoNotOptimize(kept);
    }
    const double each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    if (rows == 0)
        g_emptyHistorySeconds = each;
    if (rows == std::int64_t(TPickHistory::MaxKeptRows))
        g_keptHistorySeconds = each;
    state.counters["kept_rows"] = double(kept);
    if (g_emptyHistorySeconds > 0)
        state.counters["vs_empty"] = each / g_emptyHistorySeconds;
    if (g_keptHistorySeconds > 0)
        state.counters["vs_kept"] = each / g_keptHistorySeconds;
}
// The floors run first: the empty file, then the file of kept rows.
BENCHMARK(BM_HistoryLoad)
    ->ArgName("rows")
    ->Arg(0)
    ->Arg(100)
    ->Arg(TPickHistory::MaxKeptRows)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
