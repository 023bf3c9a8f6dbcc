// Fuzz target: the draws the user enters ("lotoradraws.csv") and the text
// typed into the draw entry. Any bytes read without raising, in bounded
// memory; a file that cannot be read as draws is set aside whole; after a
// draw is added the file reads back cleanly. The same bytes as typed text
// give a draw that fits the pools, or a message.
#include "fuzz/fuzz_tempfile.h"
#include "core/storage/DrawHistory.h"

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

namespace {
std::string Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<TPickPool> Pools()
{
    TPickPool main, bonus;
    main.Count = 5;
    for (int n = 1; n <= 50; ++n)
        main.Numbers.push_back(n);
    bonus.Count = 2;
    bonus.Reuse = true;
    for (int n = 1; n <= 12; ++n)
        bonus.Numbers.push_back(n);
    return {main, bonus};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::vector<TPickPool> pools = Pools();
    const TDrawEntry entry = ReadDrawEntry(input, pools, "2026-12-17");
    if (entry.Ok) {
        if (!entry.Message.empty() || entry.Draw.GroupSizes != std::vector<int>{5, 2} ||
            entry.Draw.Numbers.size() != 7 || !IsDrawDate(entry.Draw.Date))
            std::abort();
        for (std::size_t i = 0; i < 7; ++i)
            if (!pools[i < 5 ? 0 : 1].Holds(entry.Draw.Numbers[i]))
                std::abort();
    } else if (entry.Message.empty()) {
        std::abort();
    }

    const std::string path = WriteFuzzFile("lotoradraws.csv", data, size);
    TDrawHistory draws(path);
    draws.Load();
    if (draws.Draws().size() > TDrawHistory::MaxKeptDraws)
        std::abort();
    for (const TDraw &draw : draws.Draws())
        if (!IsDrawDate(draw.Date) || draw.Numbers.empty() ||
            std::accumulate(draw.GroupSizes.begin(), draw.GroupSizes.end(), std::size_t(0)) != draw.Numbers.size())
            std::abort();
    if (!draws.Problem.Empty() && !draws.Problem.CutLine && !draws.Problem.KeptAs.empty() &&
        (Bytes(draws.Problem.KeptAs) != input || std::filesystem::exists(path)))
        std::abort(); // set aside whole
    const TDraw added = {"2026-12-16", "fuzz, \"profile\"", {1, 2, 3, 4, 5, 6, 7}, {5, 2}};
    if (!draws.Add(added))
        return 0;
    TDrawHistory again(path);
    again.Load();
    if (!again.Problem.Empty() || again.Draws().empty() || again.Draws().back().Numbers != added.Numbers)
        std::abort();
    return 0;
}
