/*
 * Buckets strings with a CRC-32 whose table is built at compile time.
 */
#include "core/storage/hashtable.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto CrcTable = MakeCrcTable();

} // namespace

int THashtable::HashOf(std::string_view text)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : text)
        c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    // Keeping only bits 8..15 maps every text into 0..255.
    return int((c >> 8) & 0xFF);
}
