// Fuzz target: the language file with Translate. Any bytes as "Lang.ini" must
// give a translator that answers every text without raising, whatever the
// placeholders of the texts and translations, with and without collecting
// mode; its marks never reach the result, and a file the translator writes
// back (collecting mode) reads back without a malformed line.
#include "fuzz/fuzz_tempfile.h"
#include "core/text/TextEscape.h"
#include "core/lang/translator.h"
#include "core/storage/Inifile.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(TTranslator &t, const std::string &text)
{
    const std::string out = t.Translate(text);
    bool blank = true;
    for (unsigned char c : text)
        blank = blank && c <= 32;
    if (blank ? out != text : out.find('#') != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // The first byte chooses the mode, the rest is the file.
    const bool collect = size > 0 && (data[0] & 1);
    std::string file(reinterpret_cast<const char *>(data), size);
    if (!file.empty())
        file.erase(0, 1);
    if (collect)
        file = "[Config]\ncollect=1\n" + file;
    const std::string path =
        WriteFuzzFile("Lang.ini", reinterpret_cast<const std::uint8_t *>(file.data()), file.size());

    std::vector<std::string> texts = {"Quit", " Go ", "   ", "", "Picked ball number #5#", "#a# and #b#",
                                      "50 #percent", "##", "#", "Sequence #3# initiated",
                                      std::string(600, '#'), "x" + std::string(300, '#') + "y"};
    bool clean = false;
    {
        TTranslator t(path);
        clean = t.LoadError().empty();
        // Texts the file itself holds, with their placeholders, in every
        // section: translations are looked up in both directions.
        Tinifile ini(path);
        try {
            ini.ReadString("x", "y", "");
        } catch (const EBadIniData &) {
        }
        int taken = 0;
        for (const std::string &name : ini.Keys()) {
            if (TIniFileSection *section = ini.GetSection(name))
                for (const std::string &key : section->Keys()) {
                    if (++taken > 40)
                        break;
                    texts.push_back(TextEscape.Unescape(section->ReadValue(key)));
                    texts.push_back(key);
                }
        }
        for (const std::string &text : texts)
            Check(t, text);
        if (t.GetLanguages().empty())
            std::abort(); // "DEFAULT" at least
        if (!texts.empty())
            t.SetLanguage(texts.back());
        if (t.LoadError().size() > 300)
            std::abort(); // messages quote the file at a readable length
    }
    // Whatever the translator wrote back reads again without a bad line.
    TTranslator again(path);
    if (clean && !again.LoadError().empty())
        std::abort();
    return 0;
}
