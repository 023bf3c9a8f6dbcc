/*
 * Maps a help section, context number and optional language to the help page to open, reading the
 * ini-style index through Tinifile. Target opens the index on its first call and keeps it for
 * later calls, switching to the index in the named location when there is one. It then tries the
 * language and general entries in turn through LocalPage and Read.
 */
#include "core/text/helpindex.h"

#include "core/text/miscio.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

THelpIndex::THelpIndex(std::string fileName)
    : fileName_(fileName.find('/') == std::string::npos ? DataFilePath(fileName) : std::move(fileName))
{
}

THelpIndex::~THelpIndex() = default;

std::string THelpIndex::Read(const std::string &section, const std::string &key, const std::string &def)
{
    try {
        return index_->ReadString(section, key, def);
    } catch (const EBadIniData &) {
        // A damaged index: it answers from what was read before the bad line.
        return index_->ReadString(section, key, def);
    }
}

std::string THelpIndex::LocalPage(const std::string &section, const std::string &key)
{
    const std::string page = Read(section, key, "");
    if (page.empty())
        return {};
    const std::string target = location_ + page;
    // A relative target not found from the current folder is tried again under the data folder;
    // target is never empty here because page is not.
    const bool found = TMiscIO::FileExists(target) ||
                       (target.front() != '/' && TMiscIO::FileExists(DataFolder() + target));
    return found ? page : std::string();
}

std::string THelpIndex::Target(const std::string &section, bool context, int data,
                               const std::string &language)
{
    if (!index_) {
        index_ = std::make_unique<Tinifile>(fileName_);
        location_ = Read("info", "location", "");
        if (!location_.empty()) {
            index_.reset();
            index_ = std::make_unique<Tinifile>(location_ + "help.ini");
        }
    }
    // Example: section "main", data 12, language "de" tries [main de] 12, then [main] 12, then
    // [info de] contents, then [info] contents, else "index.htm".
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
    return location_ + page;
}
