/*
 * Answers help page names from an INI index opened on first use. When that index's info section
 * names a location, the index at that location replaces it, and the location is put before every
 * page name.
 */
#include "help/helpindex.h"

#include "storage/Inifile.h"

THelpIndex::THelpIndex(std::string fileName) : FFileName(std::move(fileName)) {}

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

std::string THelpIndex::Target(const std::string &section, bool context, int data)
{
    if (!FIndex) {
        FIndex = std::make_unique<Tinifile>(FFileName);
        FLocation = Read("info", "location", "");
        if (!FLocation.empty()) {
            FIndex.reset();
            FIndex = std::make_unique<Tinifile>(FLocation + "help.ini");
        }
    }
    std::string page;
    if (context)
        page = Read(section, std::to_string(data), "");
    // An unknown context, or a contents request, falls back to the info contents entry and then to
    // index.htm: with location "docs/" and no entry for 7, context 7 gives "docs/index.htm".
    if (page.empty())
        page = Read("info", "contents", "index.htm");
    return FLocation + page;
}
