/*
 * Turns selection rules into text and back, copies them, and keeps a list of them in one section
 * of the settings file. SaveToIni walks the list in index order and numbers the rules from 1, so
 * gaps in the list never reach the file. LoadFromIni reads the rules back into 1..count. The
 * "type" key holds the number, not the words the two converter functions handle.
 */
#include "core/storage/LotterySequence.h"

#include "core/storage/Inifile.h"

// The switch is on the number; a value outside the three types falls to default, so text keeps
// whatever the caller put in it.
void SequenceTypeToText(int sequenceType, std::string &text)
{
    switch (sequenceType) {
    case lstRandom:
        text = "random";
        break;
    case lstRange:
        text = "range";
        break;
    case lstNumbers:
        text = "numbers";
        break;
    default:
        break;
    }
}

// Only the exact lower-case words match, so "Random" or " range" come back as lstNumbers.
std::uint8_t TextToSequenceType(const std::string &text)
{
    if (text == "random")
        return lstRandom;
    if (text == "range")
        return lstRange;
    return lstNumbers;
}

// Fields are copied one by one, so a field added to TLotterySequence must be added here too, or
// the copy keeps that field's default.
std::unique_ptr<TLotterySequence> TLotterySequence::Clone() const
{
    auto copy = std::make_unique<TLotterySequence>();
    copy->SequenceType = SequenceType;
    if (Numbers)
        copy->Numbers = Numbers->Clone();
    copy->HowMany = HowMany;
    copy->Name = Name;
    copy->Reuse = Reuse;
    copy->Sort = Sort;
    copy->Apart = Apart;
    copy->OwnBalls = OwnBalls;
    return copy;
}

std::unique_ptr<TLotterySequenceList> TLotterySequenceList::Clone() const
{
    auto copy = std::make_unique<TLotterySequenceList>();
    ForEachItem([&](int index, TObject *item) {
        // Put at the source's own index keeps its gaps. release hands the new rule to the list,
        // which owns its items.
        copy->Put(index, static_cast<TLotterySequence *>(item)->Clone().release());
    });
    return copy;
}

void TLotterySequenceList::SaveToIni(Tinifile &ini, const std::string &section, const std::string &bigName) const
{
    // position counts the rules as they are met, not by their index: rules at 2 and 5 are saved as
    // 1 and 2.
    int position = 0;
    ForEachItem([&](int, TObject *item) {
        const auto *rule = static_cast<TLotterySequence *>(item);
        std::string data;
        // A rule with no list, or an empty one, saves an empty "data", which LoadFromIni reads
        // back as a null Numbers. Numbers 5 and 20 become "5|20".
        if (rule->Numbers && rule->Numbers->HasItems()) {
            for (int i = rule->Numbers->FirstIndex(); i <= rule->Numbers->LastIndex(); ++i) {
                auto *cell = static_cast<TVariant *>(rule->Numbers->Get(i));
                if (i != rule->Numbers->FirstIndex())
                    data += "|";
                // A gap inside the list (never made by the editor) is written
                // as 0 so every position keeps its place.
                data += std::to_string(cell != nullptr ? cell->Value[0] : 0);
            }
        }
        ++position;
        const std::string prefix = std::to_string(position) + ".";
        ini.WriteInteger(section, prefix + "type", rule->SequenceType);
        ini.WriteInteger(section, prefix + "howmany", rule->HowMany);
        ini.WriteString(section, prefix + "data", data);
        ini.WriteString(section, prefix + "name", rule->Name);
        ini.WriteBool(section, prefix + "reuse", rule->Reuse);
        ini.WriteBool(section, prefix + "sort", rule->Sort);
        // Written only where it says something (or where an earlier save
        // left it), so files of rules without it stay as they were.
        if (rule->Apart || !ini.ReadString(section, prefix + "apart", "").empty())
            ini.WriteBool(section, prefix + "apart", rule->Apart);
        // OwnBalls defaults to on, so this test is the reverse of the one above: the key is
        // written when the rule turns it off, or to overwrite an earlier value, so an old "off"
        // cannot survive a change back to on.
        if (!rule->OwnBalls || !ini.ReadString(section, prefix + "ownballs", "").empty())
            ini.WriteBool(section, prefix + "ownballs", rule->OwnBalls);
    });
    // count is the number of rules written; loading stops there, so keys numbered above it are
    // never read.
    ini.WriteInteger(section, "count", position);
    ini.WriteString(section, "bigname", bigName);
}

void TLotterySequenceList::LoadFromIni(Tinifile &ini, const std::string &section)
{
    // Clear comes first, so if reading throws, the list holds only the rules read before that
    // point.
    Clear();
    int count = ini.ReadInteger(section, "count", 0);
    if (count < 0)
        count = 0;
    if (count > MaxLoadedRules)
        count = MaxLoadedRules;
    for (int n = 1; n <= count; ++n) {
        auto rule = std::make_unique<TLotterySequence>();
        const std::string prefix = std::to_string(n) + ".";
        // A missing key gives a random rule that picks one ball, with Reuse, Sort and Apart off
        // and OwnBalls on. The casts keep only the low bits: a stored type of 258 becomes 2.
        rule->SequenceType = std::uint8_t(ini.ReadInteger(section, prefix + "type", 0));
        rule->HowMany = std::uint16_t(ini.ReadInteger(section, prefix + "howmany", 1));
        rule->Reuse = ini.ReadBool(section, prefix + "reuse", false);
        rule->Sort = ini.ReadBool(section, prefix + "sort", false);
        rule->Apart = ini.ReadBool(section, prefix + "apart", false);
        rule->OwnBalls = ini.ReadBool(section, prefix + "ownballs", true);
        rule->Name = ini.ReadString(section, prefix + "name", "");
        const std::string data = ini.ReadString(section, prefix + "data", "");
        if (!data.empty()) {
            auto numbers = std::make_unique<TIntList>();
            size_t start = 0;
            int k = 0;
            // Pieces between the bars go to 0, 1, 2, ...: "5|20" gives Numbers[0] = 5 and
            // Numbers[1] = 20. A trailing bar adds nothing, because start then equals the size and
            // the loop ends.
            while (start < data.size()) {
                size_t bar = data.find('|', start);
                if (bar == std::string::npos)
                    bar = data.size();
                numbers->SetValue(k++, StrToInt(std::string_view(data).substr(start, bar - start)));
                start = bar + 1;
            }
            rule->Numbers = std::move(numbers);
        }
        // Add places each rule at the next index, so loaded rules sit at 1..count with no gaps.
        Add(rule.release());
    }
}
