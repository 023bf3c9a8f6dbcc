#pragma once
// The translator: every text the program shows goes through Translate, which
// looks it up in the language file "Lang.ini" and returns it in the user's
// language.
//
// Variable parts of a text (numbers, names) are enclosed in "#" marks by the
// caller: "Picked ball number #5#". The marked parts are replaced by numbered
// placeholders ("Picked ball number #0#") for the lookup, so one catalogue
// entry serves every ball number, and are put back into the translation in
// the order of the translation's own marks. The marks never reach the screen.
//
// Texts are plain byte strings (UTF-8 on this platform); the language file
// stores them in the escaped one-line form of TTextEscape.
//
// Two files. An installed program reads the language file that came with it
// (the shipped file, never written) and the user's own file, which holds
// only what the user changed or collected: the language chosen, the
// collecting mode, texts collected and translations made by hand. A value
// of the user's file comes first; everything else is read from the shipped
// file, so the translations of a newer version show after an upgrade. Each
// file's text numbers are its own: a text is looked up by its words in each
// file, so the two files never need the same numbering. When the translator
// starts, the user's file loses every entry that says no more than the
// shipped file (a whole copy of the shipped file that an earlier version
// made shrinks to what differs); a user's file that is left empty goes.
#include "core/storage/sparselist.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class Tinifile;

// Raised when a text holds more variable parts than a placeholder number can
// count (255).
class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow() : std::overflow_error("Integer overflow") {}
};

// One piece of a tokenised text.
class TTranslatorToken : public TObject {
public:
    enum : unsigned char { Placeholder = 0, Literal = 1 };
    unsigned char Kind = Literal;
    std::string Text;   // the literal text, or the text between the marks
    int Id = 0;         // for a placeholder: its number within the text, from 0
};

// The tokens of one text in order (an owning list, from index 1), with the
// text's key form and its placeholder texts.
class TTranslatorTokeniseResults : public TSparseList {
public:
    TTranslatorTokeniseResults() : TSparseList(true) {}

    // The text rebuilt with each placeholder written as "#" number "#".
    std::string KeyText;
    // The number the next placeholder receives (0..255; a text holds at most
    // 255 placeholders).
    unsigned char NextId = 0;
    // Entry n is the text of placeholder n.
    std::vector<std::string> Placeholders;

    // Appends a piece: a placeholder when isPlaceholder, else literal text.
    // Raises EIntOverflow for a 256th placeholder.
    void AddToken(bool isPlaceholder, const std::string &text);
    // This object's tokens with each placeholder n replaced by source's
    // placeholder n. A placeholder numbered beyond the source's variable parts
    // contributes nothing.
    std::string Assemble(const TTranslatorTokeniseResults &source) const;

    // Token i of the text, from 0.
    const TTranslatorToken &Token(int i) const;
};

class TTranslator {
public:
    // Opens the language file; a bare name is looked for in the program's
    // folder. Reads the current language and the collecting mode.
    explicit TTranslator(const std::string &fileName = "Lang.ini");
    // The user's file and the shipped one (see above); an empty shipped
    // name is the one-file translator.
    TTranslator(const std::string &userFile, const std::string &shippedFile);
    // Writes the language file back if anything changed.
    ~TTranslator();
    TTranslator(const TTranslator &) = delete;
    TTranslator &operator=(const TTranslator &) = delete;

    // The text in the current language, without its "#" marks and without
    // leading and trailing blanks; blank or empty texts come back unchanged.
    // A text (or its translation) with more than 255 marked parts comes back
    // untranslated, and nothing is collected for it.
    std::string Translate(const std::string &text);
    // Splits a text at its "#" marks. The caller owns the result.
    static std::unique_ptr<TTranslatorTokeniseResults> Tokenise(const std::string &text);
    // The text number of an escaped key text in the file written, or ""
    // when it has none. In collecting mode a text that neither file knows
    // is added to the catalogue of the file written.
    std::string FindTextId(const std::string &keyText);
    // The highest text number handed out so far in the file written.
    int GetTextCount();
    // The languages to offer: those of section "LANGUAGES" with a non-zero
    // value, in sorted order, then "DEFAULT" if it was not among them.
    std::vector<std::string> GetLanguages();
    // Chooses a language for the next start and stores it.
    void SetLanguage(const std::string &name);

    // The language chosen (for the next start, once SetLanguage was called).
    const std::string &Language() const { return language_; }
    // The language of this run's texts: fixed when the translator is made.
    const std::string &RunLanguage() const { return runLanguage_; }
    bool Collect() const { return collect_; }
    // The message of a malformed line met when the file was read ("" when
    // none). The translator then works with the lines before it and never
    // writes the file back; the windows' side reports the message once.
    // A message that quotes a long line is cut to about 200 characters.
    const std::string &LoadError() const { return loadError_; }
    // The line of that malformed line (0 when not known) and the file it
    // is in.
    int LoadErrorLine() const { return loadErrorLine_; }
    const std::string &LoadErrorFile() const { return loadErrorFile_; }
    // The file written (the user's file).
    const std::string &FileName() const;

private:
    std::string TranslateMarked(const std::string &text);
    // Reads the first value of a file; a malformed line is noted once.
    void FirstRead(Tinifile &ini);
    // A value of the user's file, else of the shipped one.
    std::string ReadValue(const char *section, const std::string &key);
    // Adds a text to the catalogue of the file written; "" when no number
    // is left.
    std::string AddText(const std::string &keyText);

    std::unique_ptr<Tinifile> ini_;
    // The shipped file; null for the one-file translator.
    std::unique_ptr<Tinifile> shipped_;
    std::string loadErrorFile_;
    std::string language_;
    std::string runLanguage_;
    bool collect_ = false;
    std::string loadError_;
    int loadErrorLine_ = 0;
};
