// Settings storage: INI load and save, sparse list access, preferences.
#include "core/storage/Inifile.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

} // namespace
