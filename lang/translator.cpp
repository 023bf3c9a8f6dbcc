#include "lang/translator.h"




namespace {

const char *const DefaultSection = "DEFAULT";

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
// Until the language file is wired in, the translator behaves as it does
// without a "Lang.ini": language "DEFAULT", no collecting, every text comes
// back less its marks and its leading and trailing blanks.

TTranslator::TTranslator(const std::string &)
    : FLanguage(DefaultSection)
{
}

TTranslator::~TTranslator() = default;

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

int TTranslator::GetTextCount() { return 0; }

std::string TTranslator::FindTextId(const std::string &) { return {}; }

std::string TTranslator::Translate(const std::string &text)
{
    if (TrimBlanks(text).empty())
        return text;
    std::unique_ptr<TTranslatorTokeniseResults> source = Tokenise(text);
    std::unique_ptr<TTranslatorTokeniseResults> target = Tokenise(TrimBlanks(source->KeyText));
    return target->Assemble(*source);
}

std::vector<std::string> TTranslator::GetLanguages() { return {DefaultSection}; }

void TTranslator::SetLanguage(const std::string &name)
{
    std::string clean;
    for (char c : TrimBlanks(name))
        if (c != '&')
            clean += c;
    if (UsableLanguageName(clean))
        FLanguage = clean;
}
