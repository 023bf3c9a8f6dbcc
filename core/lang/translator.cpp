#include "core/lang/translator.h"

#include "core/text/TextEscape.h"
#include "core/text/miscStrings.h"
#include "core/storage/Inifile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <set>
#include <unistd.h>

namespace {

const char *const ConfigSection = "Config";
const char *const LanguagesSection = "LANGUAGES";
const char *const DefaultSection = "DEFAULT";
const char *const CountKey = "count";

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimBlanks(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// A text number as the catalogue writes it: decimal digits only, from 1 up.
bool ParseTextNumber(const std::string &s, int &n)
{
    if (s.empty() || s.size() > 10)
        return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > INT_MAX)
        return false;
    n = int(v);
    return true;
}

// A language name is written as a key of "LANGUAGES" and as a section name;
// a name that would break the line form of the file is refused.
bool UsableLanguageName(const std::string &name)
{
    if (name.empty())
        return false;
    char first = name.front();
    if (first == ';' || first == '/' || first == '!' || first == '[')
        return false;
    for (char c : name)
        if (c == '=' || c == '\r' || c == '\n')
            return false;
    return true;
}

// A text whose translation cannot be built: as an untranslated text comes
// back, without its marks and its leading and trailing blanks.
std::string Untranslated(const std::string &text)
{
    return TrimBlanks(TMiscStrings::RemoveChar(text, '#'));
}

// A message that quotes the file is shown in a box: a line of megabytes
// would make a box that takes a minute to lay out. Room is left for what the
// reader itself appends after its own cut (the line number).
std::string CutMessage(const std::string &message)
{
    return message.size() <= 240 ? message : TMiscStrings::CutForMessage(message, 200);
}

// The number of a text in a file's catalogue ("" when the file has none):
// only numbered entries are texts; "count" is the catalogue's own counter
// and may happen to hold the same characters as a text of digits.
std::string TextIdIn(Tinifile &ini, const std::string &keyText)
{
    std::string id = ini.FindKeyByValue(DefaultSection, keyText);
    int number = 0;
    if (!id.empty() && !ParseTextNumber(id, number))
        id.clear();
    return id;
}

// Takes out of the user's language file every entry that says no more than
// the shipped file: a value the shipped file has too, a translation the
// shipped file gives the same text, a source text nothing of the user's
// needs. A translation that is only its source text again (the to-do mark
// of collecting) says nothing where the shipped file translates the text.
// The file is rewritten whole through a new file renamed over it, so it is
// never left half written; a damaged file, one that cannot be read whole or
// a folder the program cannot write to is left as it is. A file left
// without entries is removed.
void DropWhatTheShippedFileSays(const std::string &userPath, Tinifile &shipped)
{
    if (::access(userPath.c_str(), F_OK) != 0)
        return;
    const auto slash = userPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : userPath.substr(0, slash + 1);
    if (::access(folder.c_str(), W_OK) != 0)
        return;
    std::vector<std::array<std::string, 3>> kept;
    bool dropped = false;
    {
        Tinifile user(userPath);
        if (!user.LoadError().empty())
            return;
        TIniFileSection *texts = user.GetSection(DefaultSection);
        std::set<std::string> needed; // the user's text numbers a kept translation uses
        for (const std::string &section : user.Keys()) {
            if (section == DefaultSection)
                continue;
            TIniFileSection *s = user.GetSection(section);
            for (const std::string &key : s->Keys()) {
                const std::string value = s->ReadValue(key);
                bool same = value.empty();
                if (!same && (section == ConfigSection || section == LanguagesSection)) {
                    same = shipped.ReadString(section, key, "") == value;
                } else if (!same) {
                    int n = 0;
                    const std::string text = texts && ParseTextNumber(key, n) ? texts->ReadValue(key) : "";
                    const std::string id = text.empty() ? "" : TextIdIn(shipped, text);
                    const std::string theirs = id.empty() ? "" : shipped.ReadString(section, id, "");
                    same = !theirs.empty() && (theirs == value || value == text);
                    if (!same && !text.empty())
                        needed.insert(key);
                }
                if (same)
                    dropped = true;
                else
                    kept.push_back({section, key, value});
            }
        }
        bool keptTexts = false;
        std::string count;
        if (texts) {
            for (const std::string &key : texts->Keys()) {
                const std::string value = texts->ReadValue(key);
                int n = 0;
                if (key == CountKey) {
                    count = value;
                    continue;
                }
                const bool numbered = ParseTextNumber(key, n);
                const bool known = numbered && !TextIdIn(shipped, value).empty();
                if (value.empty() || (known && !needed.count(key))) {
                    dropped = true;
                    continue;
                }
                keptTexts = keptTexts || (numbered && !known);
                kept.push_back({DefaultSection, key, value});
            }
        }
        // The counter stays while the user has texts of their own.
        if (keptTexts && !count.empty())
            kept.push_back({DefaultSection, CountKey, count});
        else if (!count.empty())
            dropped = true;
        user.Discard();
    }
    if (!dropped)
        return;
    if (kept.empty()) {
        std::remove(userPath.c_str());
        return;
    }
    const std::string fresh = userPath + ".new";
    std::remove(fresh.c_str());
    bool written = false;
    try {
        Tinifile out(fresh);
        for (const auto &[section, key, value] : kept)
            out.WriteString(section, key, value);
        written = out.UpdateFile();
    } catch (const std::exception &) {
        written = false;
    }
    if (!written || std::rename(fresh.c_str(), userPath.c_str()) != 0)
        std::remove(fresh.c_str());
}

} // namespace

// ---------------------------------------------------------------------------

void TTranslatorTokeniseResults::AddToken(bool isPlaceholder, const std::string &text)
{
    auto token = std::make_unique<TTranslatorToken>();
    token->Text = text;
    if (isPlaceholder) {
        if (NextId == 255)
            throw EIntOverflow();
        token->Kind = TTranslatorToken::Placeholder;
        token->Id = NextId;
        KeyText += '#';
        KeyText += std::to_string(token->Id);
        KeyText += '#';
        ++NextId;
        Placeholders.push_back(text);
    } else {
        token->Kind = TTranslatorToken::Literal;
        KeyText += text;
    }
    Add(token.release());
}

const TTranslatorToken &TTranslatorTokeniseResults::Token(int i) const
{
    const auto *t = static_cast<const TTranslatorToken *>(Get(FirstIndex() + i));
    if (i < 0 || !t)
        throw ESparseListError("token " + std::to_string(i) + " not found");
    return *t;
}

std::string TTranslatorTokeniseResults::Assemble(const TTranslatorTokeniseResults &source) const
{
    std::string result;
    ForEachItem([&](int, TObject *item) {
        const auto *t = static_cast<const TTranslatorToken *>(item);
        if (t->Kind == TTranslatorToken::Literal)
            result += t->Text;
        else if (size_t(t->Id) < source.Placeholders.size())
            result += source.Placeholders[size_t(t->Id)];
        // A translation with more marked parts than the source text has
        // variable parts: the extra ones have nothing to show.
    });
    return result;
}

// ---------------------------------------------------------------------------

TTranslator::TTranslator(const std::string &fileName) : TTranslator(fileName, std::string()) {}

TTranslator::TTranslator(const std::string &userFile, const std::string &shippedFile)
{
    if (!shippedFile.empty()) {
        shipped_ = std::make_unique<Tinifile>(shippedFile);
        FirstRead(*shipped_);
        DropWhatTheShippedFileSays(userFile, *shipped_);
    }
    ini_ = std::make_unique<Tinifile>(userFile);
    FirstRead(*ini_);
    language_ = ReadValue(ConfigSection, "language");
    if (language_.empty())
        language_ = DefaultSection;
    collect_ = ReadValue(ConfigSection, "collect") == "1";
    runLanguage_ = language_;
}

void TTranslator::FirstRead(Tinifile &ini)
{
    // The first read loads the file. A malformed line must not take every
    // window's texts down with it: the lines before it stay in use and the
    // message is kept for the windows to show (the user's file's first: it
    // is read last and is the one the user can mend).
    try {
        ini.ReadString(ConfigSection, "language", "");
    } catch (const EBadIniData &e) {
        loadError_ = CutMessage(e.what());
        loadErrorLine_ = e.Line;
        loadErrorFile_ = ini.FileName();
    }
}

std::string TTranslator::ReadValue(const char *section, const std::string &key)
{
    std::string value = ini_->ReadString(section, key, "");
    if (value.empty() && shipped_)
        value = shipped_->ReadString(section, key, "");
    return value;
}

TTranslator::~TTranslator() = default;

const std::string &TTranslator::FileName() const { return ini_->FileName(); }

std::unique_ptr<TTranslatorTokeniseResults> TTranslator::Tokenise(const std::string &text)
{
    auto results = std::make_unique<TTranslatorTokeniseResults>();
    bool placeholder = false;
    std::string piece;
    for (char c : text) {
        if (c == '#') {
            results->AddToken(placeholder, piece);
            placeholder = !placeholder;
            piece.clear();
        } else {
            piece += c;
        }
    }
    results->AddToken(placeholder, piece);
    return results;
}

int TTranslator::GetTextCount()
{
    return ini_->ReadInteger(DefaultSection, CountKey, 0);
}

std::string TTranslator::FindTextId(const std::string &keyText)
{
    const std::string id = TextIdIn(*ini_, keyText);
    if (!id.empty() || !collect_ || (shipped_ && !TextIdIn(*shipped_, keyText).empty()))
        return id;
    return AddText(keyText);
}

std::string TTranslator::AddText(const std::string &keyText)
{
    // A new number must not land on an entry that is already there, even
    // when "count" was edited by hand or lost.
    int n = GetTextCount();
    int number = 0;
    if (TIniFileSection *section = ini_->GetSection(DefaultSection)) {
        for (const std::string &key : section->Keys())
            if (ParseTextNumber(key, number) && number > n)
                n = number;
    }
    if (n < 0)
        n = 0;
    if (n == INT_MAX)
        return {};
    ++n;
    const std::string id = std::to_string(n);
    ini_->WriteString(DefaultSection, CountKey, id);
    ini_->WriteString(DefaultSection, id, keyText);
    return id;
}

std::string TTranslator::Translate(const std::string &text)
{
    if (TrimBlanks(text).empty())
        return text;
    // A text or a translation with more marked parts than a placeholder
    // number can count: that one text is shown untranslated.
    try {
        return TranslateMarked(text);
    } catch (const EIntOverflow &) {
        return Untranslated(text);
    }
}

std::string TTranslator::TranslateMarked(const std::string &text)
{
    std::unique_ptr<TTranslatorTokeniseResults> source = Tokenise(text);
    std::string key = TextEscape.Escape(TrimBlanks(source->KeyText));
    // The user's translation first; one that is only the text again (not
    // translated yet) gives way to the shipped file's.
    std::string id = TextIdIn(*ini_, key);
    std::string translation;
    if (!id.empty())
        translation = ini_->ReadString(runLanguage_, id, "");
    if (shipped_ && (translation.empty() || translation == key)) {
        const std::string shippedId = TextIdIn(*shipped_, key);
        const std::string theirs = shippedId.empty() ? "" : shipped_->ReadString(runLanguage_, shippedId, "");
        if (!theirs.empty())
            translation = theirs;
    }
    if (translation.empty()) {
        translation = key;
        if (collect_) {
            if (id.empty())
                id = AddText(key);
            if (!id.empty())
                ini_->WriteString(runLanguage_, id, key);
        }
    }
    translation = TrimBlanks(TextEscape.Unescape(translation));
    std::unique_ptr<TTranslatorTokeniseResults> target = Tokenise(translation);
    return target->Assemble(*source);
}

std::vector<std::string> TTranslator::GetLanguages()
{
    // The languages of both files, in the order the INI class lists keys;
    // the user's value decides for a language both files name.
    std::vector<std::string> names;
    for (Tinifile *ini : {ini_.get(), shipped_.get()})
        if (TIniFileSection *section = ini ? ini->GetSection(LanguagesSection) : nullptr)
            for (const std::string &key : section->Keys())
                names.push_back(key);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) { return TextLess(a, b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> list;
    for (const std::string &name : names)
        if (StrToIntDef(ReadValue(LanguagesSection, name), 0) != 0)
            list.push_back(name);
    bool hasDefault = false;
    for (const std::string &l : list)
        hasDefault = hasDefault || l == DefaultSection;
    if (!hasDefault)
        list.push_back(DefaultSection);
    return list;
}

void TTranslator::SetLanguage(const std::string &name)
{
    if (name == language_)
        return;
    // Trimmed again once the "&" marks are out: "&\x01[x" must not become a
    // name that reads back as a section header.
    const std::string clean = TrimBlanks(TMiscStrings::RemoveChar(TrimBlanks(name), '&'));
    if (!UsableLanguageName(clean))
        return;
    ini_->WriteString(ConfigSection, "language", clean);
    ini_->WriteString(LanguagesSection, clean, "1");
    language_ = clean;
}
