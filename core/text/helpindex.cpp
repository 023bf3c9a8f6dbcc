#include "core/text/helpindex.h"

#include "core/text/miscio.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

THelpIndex::THelpIndex(std::string fileName)
    : FFileName(fileName.find('/') == std::string::npos ? DataFilePath(fileName) : std::move(fileName))
{
}

THelpIndex::~THelpIndex() = default;

std::string THelpIndex::Read(const std::string &section, const std::string &key, const std::string &def)
{
    try {
        return FIndex->ReadString(section, key, def);
    } catch (const EBadIniData &) {
        // A damaged index: it answers from what was read before the bad line.
        return FIndex->ReadString(section, key, def);
    }
}

std::string THelpIndex::LocalPage(const std::string &section, const std::string &key)
{
    const std::string page = Read(section, key, "");
    if (page.empty())
        return {};
    const std::string target = FLocation + page;
    const bool found = TMiscIO::FileExists(target) ||
                       (target.front() != '/' && TMiscIO::FileExists(DataFolder() + target));
    return found ? page : std::string();
}

std::string THelpIndex::Target(const std::string &section, bool context, int data,
                               const std::string &language)
{
    if (!FIndex) {
        FIndex = std::make_unique<Tinifile>(FFileName);
        FLocation = Read("info", "location", "");
        if (!FLocation.empty()) {
            FIndex.reset();
            FIndex = std::make_unique<Tinifile>(FLocation + "help.ini");
        }
    }
    const std::string key = std::to_string(data);
    std::string page;
    if (context && !language.empty())
        page = LocalPage(section + " " + language, key);
    if (page.empty() && context)
        page = Read(section, key, "");
    if (page.empty() && !language.empty())
        page = LocalPage("info " + language, "contents");
    if (page.empty())
        page = Read("info", "contents", "index.htm");
    return FLocation + page;
}
