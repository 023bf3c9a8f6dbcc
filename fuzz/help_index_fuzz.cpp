// Fuzz target: the help index "help.ini". Any bytes as the index must give a
// page for every request (the contents page at least) without raising.
#include "fuzz/fuzz_tempfile.h"
#include "core/text/helpindex.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("help.ini", data, size);
    THelpIndex index(path);
    for (int context : {1, 100, 0, -1}) {
        if (index.Target("lotora", true, context).size() < index.Location().size())
            std::abort();
    }
    if (index.Target("lotora", false, 0).empty())
        std::abort(); // the contents page has a default
    return 0;
}
