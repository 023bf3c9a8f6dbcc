// The help index over real files: damaged and unusual indexes still name a
// page for every request, and nothing raises.
#include "core/text/helpindex.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

// Each case writes help.ini afresh, or leaves it absent, then asks for context 1, context 100 and
// the contents page. The expectations show that reading stops at a malformed line and that
// anything unread or empty falls back to index.htm.
TEST(HelpIndex, DamagedIndexesStillNameAPage)
{
    StorageTempDir dir;
    // This folder's own help.ini maps 1 to there.htm, so the "location elsewhere" case shows that
    // pages are looked up in the index of the named folder, not in the index that named it.
    StorageTempDir pages; // a help folder with its own index
    WriteFileBytes(pages.File("help.ini"), "[lotora]\n1=there.htm\n");
    struct Case {
        const char *name;
        std::string file; // "": no index at all
        std::string context1, context100, contents;
    } cases[] = {
        {"no index", "", "index.htm", "index.htm", "index.htm"},
        {"shipped form", "[info]\ncontents=index.htm\nlocation=\n\n[lotora]\n1=main.htm\n100=options.htm\n",
         "main.htm", "options.htm", "index.htm"},
        {"bad line after the first page", "[lotora]\n1=main.htm\nno equals sign\n100=options.htm\n", "main.htm",
         "index.htm", "index.htm"},
        {"header without bracket first", "[lotora\n1=main.htm\n", "index.htm", "index.htm", "index.htm"},
        {"empty page and contents", "[info]\ncontents=\n[lotora]\n1=\n", "index.htm", "index.htm", "index.htm"},
        {"location elsewhere", "[info]\nlocation=" + pages.Path + "\n[lotora]\n1=here.htm\n", pages.Path + "there.htm", pages.Path + "index.htm", pages.Path + "index.htm"},
        {"location that does not exist", "[info]\nlocation=/no/such/folder/\n", "/no/such/folder/index.htm",
         "/no/such/folder/index.htm", "/no/such/folder/index.htm"},
    };
    for (const Case &c : cases) {
        const std::string path = dir.File("help.ini");
        // Removing the previous case's file first keeps the "no index" case from reading its
        // leftovers.
        std::remove(path.c_str());
        if (!c.file.empty())
            WriteFileBytes(path, c.file);
        THelpIndex index(path);
        // All three lookups are wrapped, so a raise from a damaged index fails the case by name
        // instead of ending the whole test.
        EXPECT_NO_THROW({
            EXPECT_EQ(index.Target("lotora", true, 1), c.context1) << c.name;
            EXPECT_EQ(index.Target("lotora", true, 100), c.context100) << c.name;
            EXPECT_EQ(index.Target("lotora", false, 1), c.contents) << c.name;
        }) << c.name;
    }
}
