#pragma once
// THashtable: the bucket function of the string hashes. A CRC-32 (reflected
// polynomial 0xEDB88320) is run over the bytes of the text starting from
// 0xFFFFFFFF, without the final inversion, and bits 8..15 of the result are
// the bucket: the empty text falls into bucket 255, "abc" into bucket 190.
#include <string_view>

class THashtable {
public:
    static constexpr int BucketCount = 256;
    // The bucket 0..255 of text.
    static int HashOf(std::string_view text);
};
