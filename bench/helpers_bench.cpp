/*
 * Times escaping and unescaping of a sample text and splitting a comma list. The sample holds #
 * marks, a percent sign, quotes, a non-ASCII character and a CR LF ending.
 */
#include "core/text/TextEscape.h"
#include "core/text/miscStrings.h"

#include <benchmark/benchmark.h>

#include <string>

// The language file stores every text escaped; loading it unescapes each one.
static std::string SampleText()
{
    return "Picked ball number #0#, still another #1# to go. 50% done = \"fine\"; caf\xc3\xa9\r\n";
}

static void BM_Escape(benchmark::State &state)
{
    const std::string text = SampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextEscape.Escape(text));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_Escape);

static void BM_Unescape(benchmark::State &state)
{
    // Escaped once outside the loop, so only Unescape is timed; the bytes counted are those of the
    // escaped input.
    const std::string escaped = TextEscape.Escape(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(TextEscape.Unescape(escaped));
    state.SetBytesProcessed(state.iterations() * int64_t(escaped.size()));
}
BENCHMARK(BM_Unescape);

static void BM_Split(benchmark::State &state)
{
    // Includes an empty field between two commas.
    const std::string list = "1,2,3,5,8,13,21,34,45,49,,7";
    for (auto _ : state)
        benchmark::DoNotOptimize(TMiscStrings::Split(list, ','));
}
BENCHMARK(BM_Split);
