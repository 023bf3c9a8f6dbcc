// Fuzz target: the kept history of picks ("lotorahistory.csv"). Any bytes
// read without raising, in bounded memory; a file that cannot be read as a
// history is set aside whole, never changed; a file read cleanly, or whose
// last line alone is cut short (then copied whole), is left as it was;
// after a pick is appended the file always reads back cleanly (a file of the
// earlier form having been moved aside whole first).
#include "fuzz/fuzz_tempfile.h"
#include "core/storage/PickHistory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::string Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("lotorahistory.csv", data, size);
    const std::string input(reinterpret_cast<const char *>(data), size);
    TPickHistory history(path);
    history.Load();
    if (history.Rows().size() > TPickHistory::MaxKeptRows)
        std::abort();
    for (const THistoryRow &row : history.Rows()) {
        if (row.Numbers.empty() || row.Numbers.size() > TPickHistory::MaxNumbersInRow)
            std::abort();
        for (const int n : row.Numbers)
            if (n < 0 || n > 200)
                std::abort();
    }
    if (history.Problem.Empty() || history.Problem.CutLine) {
        if (Bytes(path) != input)
            std::abort(); // reading changes nothing
        if (!history.Problem.KeptAs.empty() && Bytes(history.Problem.KeptAs) != input)
            std::abort(); // a cut last line: the file copied whole
    } else if (!history.Problem.KeptAs.empty()) {
        if (Bytes(history.Problem.KeptAs) != input || std::filesystem::exists(path))
            std::abort(); // set aside whole
    }
    if (!history.Append(MakeHistoryRow("fuzz, \"profile\"", {5, 1, 9}, {2, 1})))
        return 0;
    if (!history.RotatedTo.empty()) {
        // A file of the earlier form moves aside whole before the append.
        if (Bytes(history.RotatedTo) != input)
            std::abort();
        std::filesystem::remove(history.RotatedTo);
    }
    TPickHistory again(path);
    again.Load();
    if (!again.Problem.Empty() || again.Rows().empty() || again.Rows().back().Numbers != std::vector<int>{5, 1, 9})
        std::abort();
    return 0;
}
