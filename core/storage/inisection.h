#pragma once
// One section of an INI file: its name (exactly as written between the
// brackets) and a hash from each key to its TIniFileSectionHashItem.
#include "core/storage/FileStream.h"
#include "core/storage/stringhash.h"

#include <memory>

class TIniFileSectionHashItem : public TObject {
public:
    TIniFileSectionHashItem(std::string value, std::string key) : Value(std::move(value)), Key(std::move(key)) {}
    std::string Value;
    std::string Key;
};

// The section's items are kept in a pool of its own rather than owned one by
// one by the hash (see TBlockPool): loading and releasing a large section
// costs a few allocations per block instead of one or two per key.
class TIniFileSection : public TStringHash {
public:
    explicit TIniFileSection(std::string name) : TStringHash(false), Name(std::move(name)) {}

    // The value under key, or "".
    std::string ReadValue(std::string_view key) const;
    // Stores value under key. When the value index exists, it also maps the
    // value to this key from now on (an earlier mapping of the key's old
    // value stays).
    void WriteValue(std::string_view key, std::string_view value);
    // The key whose value is exactly value ("" when none). When several keys
    // share a value, the first in sorted key order wins, unless a later write
    // mapped the value to another key.
    std::string FindKeyByValue(std::string_view value);
    // "[" Name "]", one "key=value" line per key in sorted order, an empty
    // line; every line ends in CR LF.
    void SaveToStream(TTextFileWriter &stream) const;

    std::string Name;
    std::unique_ptr<TStringHash> ValueIndex;

private:
    TBlockPool<TIniFileSectionHashItem> items_;
};
