// Settings storage: INI load and save, sparse list access, preferences.
#include "core/storage/Inifile.h"
#include "core/storage/hashtable.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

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

} // namespace
