// Fuzz target: the INI reader. Any bytes as a settings file must load (or
// raise EBadIniData) without crashing; whatever loaded must survive a save
// and reload unchanged, section for section and key for key.
#include "fuzz/fuzz_tempfile.h"
#include "core/storage/Inifile.h"

#include <cstdlib>
#include <map>

namespace {

using Content = std::map<std::string, std::map<std::string, std::string>>;

Content Snapshot(Tinifile &ini)
{
    Content c;
    for (const std::string &name : ini.Keys()) {
        TIniFileSection *section = ini.GetSection(name);
        if (section == nullptr)
            std::abort();
        for (const std::string &key : section->Keys())
            c[name][key] = section->ReadValue(key);
    }
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("fuzz.ini", data, size);
    const std::string copy = FuzzFolder() + "copy.ini";
    std::remove(copy.c_str());
    Content before;
    {
        Tinifile ini(path);
        try {
            ini.ReadString("x", "y", "");
        } catch (const EBadIniData &) {
            // Answers from the lines before the bad one, never raises again.
            ini.ReadString("x", "y", "");
            if (ini.Loaded() || !ini.Loading())
                std::abort();
            return 0;
        }
        before = Snapshot(ini);
        for (const auto &[name, keys] : before)
            for (const auto &[key, value] : keys) {
                ini.ReadInteger(name, key, 0);
                ini.ReadBool(name, key, false);
                try {
                    ini.ReadFloat(name, key, 0);
                } catch (const EConvertError &) {
                }
                ini.FindKeyByValue(name, value);
            }
        if (ini.Modified())
            std::abort(); // reading never marks the file changed

        // Everything read is written to a second file ...
        Tinifile out(copy);
        for (const auto &[name, keys] : before)
            for (const auto &[key, value] : keys)
                out.WriteString(name, key, value);
        if (!out.UpdateFile())
            std::abort();
    }
    // ... and reads back the same.
    Tinifile again(copy);
    if (!before.empty() && Snapshot(again) != before)
        std::abort();
    return 0;
}
