#include "core/lang/translator.h"

#include "core/text/miscEncode.h"
#include "core/text/miscStrings.h"
#include "core/storage/Inifile.h"

#include <climits>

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

TTranslator::TTranslator(const std::string &fileName)
    : ini_(std::make_unique<Tinifile>(fileName))
{
    // The first read loads the file. A malformed line must not take every
    // window's texts down with it: the lines before it stay in use and the
    // message is kept for the windows to show.
    try {
        language_ = ini_->ReadString(ConfigSection, "language", DefaultSection);
    } catch (const EBadIniData &e) {
        loadError_ = CutMessage(e.what());
        loadErrorLine_ = e.Line;
        language_ = ini_->ReadString(ConfigSection, "language", DefaultSection);
    }
    collect_ = ini_->ReadBool(ConfigSection, "collect", false);
    runLanguage_ = language_;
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
    std::string id = ini_->FindKeyByValue(DefaultSection, keyText);
    // Only numbered entries are texts; "count" is the catalogue's own counter
    // and may happen to hold the same characters as a text of digits.
    int number = 0;
    if (!id.empty() && !ParseTextNumber(id, number))
        id.clear();
    if (!id.empty() || !collect_)
        return id;

    // A new number must not land on an entry that is already there, even
    // when "count" was edited by hand or lost.
    int n = GetTextCount();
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
    id = std::to_string(n);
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
    std::string key = MiscEncode.Escape(TrimBlanks(source->KeyText));
    std::string id = FindTextId(key);
    std::string translation;
    if (!id.empty())
        translation = ini_->ReadString(runLanguage_, id, "");
    if (translation.empty()) {
        translation = key;
        if (collect_ && !id.empty())
            ini_->WriteString(runLanguage_, id, key);
    }
    translation = TrimBlanks(MiscEncode.Unescape(translation));
    std::unique_ptr<TTranslatorTokeniseResults> target = Tokenise(translation);
    return target->Assemble(*source);
}

std::vector<std::string> TTranslator::GetLanguages()
{
    std::vector<std::string> list;
    if (TIniFileSection *section = ini_->GetSection(LanguagesSection)) {
        for (const std::string &key : section->Keys())
            if (ini_->ReadInteger(LanguagesSection, key, 0) != 0)
                list.push_back(key);
    }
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
