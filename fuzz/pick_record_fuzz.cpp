// Fuzz target: a pick's record and a verify line as text. Any bytes must be
// refused with a reason or read as a record that writes itself back within
// the length limit and reads back the same.
#include "core/pick/PickRecord.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    TPickRecord record;
    std::string error;
    if (TPickRecord::FromText(text, record, error)) {
        const std::string again = record.ToText();
        TPickRecord read;
        if (again.size() > MaxRecordText || !TPickRecord::FromText(again, read, error))
            std::abort();
        // A record too long to write keeps only its seed: otherwise the
        // same record comes back.
        if (read.Replayable && !(read == record))
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    std::vector<int> numbers;
    error.clear();
    if (!ParseVerifyLine(text, record, numbers, error) && error.empty())
        std::abort();
    return 0;
}
