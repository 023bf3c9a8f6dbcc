// Fuzz target: reading selection sequences from any section, then saving the
// rules read and reading them back.
#include "fuzz/fuzz_tempfile.h"
#include "core/storage/Inifile.h"
#include "core/storage/LotterySequence.h"

#include <cstdlib>

namespace {
std::string Describe(const TLotterySequenceList &list)
{
    std::string d;
    list.ForEachItem([&](int index, TObject *item) {
        auto *r = static_cast<TLotterySequence *>(item);
        d += std::to_string(index) + ":" + std::to_string(r->SequenceType) + "," + std::to_string(r->HowMany) + "," +
             r->Name + "," + (r->Reuse ? "1" : "0") + (r->Sort ? "1" : "0") + "[";
        if (r->Numbers)
            r->Numbers->ForEachItem([&](int i, TObject *v) {
                d += std::to_string(i) + "=" + std::to_string(static_cast<TVariant *>(v)->Value[0]) + ";";
            });
        d += "]";
    });
    return d;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("sequences.ini", data, size);
    TLotterySequenceList list;
    {
        Tinifile ini(path);
        try {
            list.LoadFromIni(ini, "s");
        } catch (const EBadIniData &) {
            return 0;
        } catch (const EConvertError &) {
            // The rules read before the bad one stay.
        }
    }
    if (list.Count() > TLotterySequenceList::MaxLoadedRules)
        std::abort();
    const std::string copy = FuzzFolder() + "sequences-copy.ini";
    std::remove(copy.c_str());
    {
        Tinifile out(copy);
        list.SaveToIni(out, "s", "--DEFAULT--");
    }
    Tinifile again(copy);
    TLotterySequenceList reread;
    reread.LoadFromIni(again, "s");
    // Names with a leading or trailing blank lose it in the file; compare
    // only lists without such names.
    bool plainNames = true;
    list.ForEachItem([&](int, TObject *item) {
        const std::string &n = static_cast<TLotterySequence *>(item)->Name;
        if (!n.empty() && ((unsigned char)n.front() <= ' ' || (unsigned char)n.back() <= ' '))
            plainNames = false;
    });
    if (plainNames && Describe(list) != Describe(reread))
        std::abort();
    return 0;
}
