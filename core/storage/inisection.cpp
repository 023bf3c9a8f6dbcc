/*
 * Keeps one INI section's key-value pairs in its string hash, with a reverse index by value built
 * on the first search. SaveToStream writes the pairs in the order Keys() gives.
 */
#include "core/storage/inisection.h"

std::string TIniFileSection::ReadValue(std::string_view key) const
{
    auto *item = static_cast<TIniFileSectionHashItem *>(Get(key));
    return item != nullptr ? item->Value : std::string();
}

void TIniFileSection::WriteValue(std::string_view key, std::string_view value)
{
    bool created = false;
    // Slot returns the key's entry by reference, null for a new key, so a new item is stored
    // without a second lookup.
    TObject *&slot = Slot(key, created);
    auto *item = static_cast<TIniFileSectionHashItem *>(slot);
    if (item == nullptr)
        slot = item = items_.New(std::string(value), std::string(key));
    else
        item->Value.assign(value);
    // Once the index exists, each write also enters the value, so searches after it see the value.
    if (ValueIndex)
        ValueIndex->Put(value, new TIniFileSectionHashItem(std::string(key), std::string(value)));
}

std::string TIniFileSection::FindKeyByValue(std::string_view value)
{
    if (!ValueIndex) {
        ValueIndex = std::make_unique<TStringHash>();
        for (const std::string &key : Keys()) {
            const std::string v = ReadValue(key);
            // Of several keys sharing a value, only the first that Keys() gives is indexed.
            if (ValueIndex->Get(v) == nullptr)
                ValueIndex->Put(v, new TIniFileSectionHashItem(key, v));
        }
    }
    auto *item = static_cast<TIniFileSectionHashItem *>(ValueIndex->Get(value));
    return item != nullptr ? item->Value : std::string();
}

void TIniFileSection::SaveToStream(TTextFileWriter &stream) const
{
    stream.WriteLine("[" + Name + "]");
    for (const std::string &key : Keys()) {
        auto *item = static_cast<TIniFileSectionHashItem *>(Get(key));
        stream.WriteText(key);
        stream.WriteText("=");
        stream.WriteLine(item != nullptr ? item->Value : std::string());
    }
    // An empty line ends each section.
    stream.WriteLine("");
}
