// The translator over real language files in a private temporary folder.
#include "core/text/TextEscape.h"
#include "core/lang/language.h"
#include "core/lang/translator.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder from mkdtemp and a Lang.ini path inside it. The file exists only
// once Write or a translator creates it, and TearDown removes the folder with whatever was
// written.
class TranslatorFile : public ::testing::Test {
protected:
    fs::path dir_;
    std::string path_;

    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable
        // array rather than a string literal.
        char tmpl[] = "/tmp/lang_translator_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "Lang.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string &text)
    {
        // Binary mode keeps the CR LF ends exactly as given, so Read returns the same bytes and
        // whole files can be compared.
        std::ofstream f(path_, std::ios::binary);
        f << text;
    }
    std::string Read() const
    {
        std::ifstream f(path_, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

// Lines joined with the file's CR LF ends.
std::string Lines(const std::vector<std::string> &lines)
{
    std::string s;
    // Every line gets its own CR LF, the last one included: Lines({"a", "b"}) is "a\r\nb\r\n".
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

} // namespace

// Tokenise alternates literal and placeholder tokens, so "#a# and #b#" gives "", a, " and ", b,
// "": 5 tokens, with key form "#0# and #1#". An unclosed mark still opens a placeholder running to
// the end, with no literal after it.
TEST(TranslatorTokens, SplitsAtMarksAndBuildsTheKeyForm)
{
    struct Case {
        std::string text;
        std::string key;
        std::vector<std::string> placeholders;
        int tokens;
    } cases[] = {
        {"Picked ball number #5#", "Picked ball number #0#", {"5"}, 3},
        {"#a# and #b#", "#0# and #1#", {"a", "b"}, 5},
        {"50 #percent", "50 #0#", {"percent"}, 2},          // unclosed mark
        {"empty ## here", "empty #0# here", {""}, 3},        // empty placeholder
        {"plain", "plain", {}, 1},
        {"", "", {}, 1},
    };
    for (const auto &c : cases) {
        auto r = TTranslator::Tokenise(c.text);
        EXPECT_EQ(r->KeyText, c.key) << c.text;
        EXPECT_EQ(r->Placeholders, c.placeholders) << c.text;
        EXPECT_EQ(r->Count(), c.tokens) << c.text;
        EXPECT_EQ(r->NextId, c.placeholders.size()) << c.text;
    }
    // A text that begins with a mark still starts with an empty literal, so the placeholder is
    // token 1 with Id 0 and "y" is a literal.
    auto r = TTranslator::Tokenise("#x#y");
    ASSERT_EQ(r->Count(), 3);
    EXPECT_EQ(r->Token(0).Kind, TTranslatorToken::Literal);
    EXPECT_EQ(r->Token(0).Text, "");
    EXPECT_EQ(r->Token(1).Kind, TTranslatorToken::Placeholder);
    EXPECT_EQ(r->Token(1).Id, 0);
    EXPECT_EQ(r->Token(1).Text, "x");
    EXPECT_EQ(r->Token(2).Text, "y");
}

// 255 numbered marks tokenise, and one more mark makes Tokenise throw EIntOverflow.
TEST(TranslatorTokens, AtMost255PlaceholdersPerText)
{
    std::string ok, tooMany;
    for (int i = 0; i < 255; ++i)
        ok += "#" + std::to_string(i) + "#";
    auto r = TTranslator::Tokenise(ok);
    EXPECT_EQ(r->Placeholders.size(), 255u);
    EXPECT_EQ(r->Placeholders[254], "254");
    tooMany = ok + "#last#";
    EXPECT_THROW(TTranslator::Tokenise(tooMany), EIntOverflow);
}

// Assemble fills the translation's marks with the source's values by position alone, so "#1# et
// #0#" shows "a et b". A mark past the source's count shows nothing, which leaves two spaces in "a
// b  fin".
TEST(TranslatorTokens, AssembleFillsPlaceholdersByOrderAndDropsExtras)
{
    auto source = TTranslator::Tokenise("#a# and #b#");
    struct Case {
        std::string translation, result;
    } cases[] = {
        {"#1# et #0#", "a et b"},              // the characters between marks are not read
        {"#x# et #y#", "a et b"},
        {"sans parties", "sans parties"},
        {"#0# #1# #2# fin", "a b  fin"},       // a third placeholder has nothing to show
    };
    for (const auto &c : cases)
        EXPECT_EQ(TTranslator::Tokenise(c.translation)->Assemble(*source), c.result) << c.translation;
}

// With no file the language is DEFAULT and nothing is collected. Each text comes back trimmed of
// outer spaces and with its marks removed, and no entries are counted.
TEST_F(TranslatorFile, NoFileGivesTextsBackWithoutMarksAndWritesNothing)
{
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Language(), "DEFAULT");
        EXPECT_FALSE(t.Collect());
        // A text of only spaces comes back as it is, while " Go " below loses its outer spaces.
        EXPECT_EQ(t.Translate("   "), "   ");
        EXPECT_EQ(t.Translate(""), "");
        EXPECT_EQ(t.Translate(" Go "), "Go");
        EXPECT_EQ(t.Translate("Picked ball number #5#"), "Picked ball number 5");
        EXPECT_EQ(t.Translate("Sequence #3# initiated"), "Sequence 3 initiated");
        EXPECT_EQ(t.Translate("50 #percent"), "50 percent");
        EXPECT_EQ(t.Translate("50% off"), "50% off");
        EXPECT_EQ(t.GetTextCount(), 0);
        EXPECT_EQ(t.GetLanguages(), std::vector<std::string>{"DEFAULT"});
    }
    // The translator lives in the inner block, so anything it would write when destroyed is on
    // disk before this check.
    EXPECT_FALSE(fs::exists(path_));
}

// With collect=1 every key form not yet catalogued takes the next number. "#5#" and "#7#" share
// one key form, and " Quit " trims to "Quit", so four calls leave two entries.
TEST_F(TranslatorFile, CollectingFillsTheCatalogueOnce)
{
    Write(Lines({"[Config]", "collect=1"}));
    {
        TTranslator t(path_);
        EXPECT_TRUE(t.Collect());
        EXPECT_EQ(t.Translate("Quit"), "Quit");
        EXPECT_EQ(t.Translate("Picked ball number #5#"), "Picked ball number 5");
        EXPECT_EQ(t.Translate("Picked ball number #7#"), "Picked ball number 7");
        EXPECT_EQ(t.Translate(" Quit "), "Quit");
        EXPECT_EQ(t.GetTextCount(), 2);
        EXPECT_EQ(t.FindTextId("Quit"), "1");
        // FindTextId takes the stored form, in which each '#' of the key form is written as %23.
        EXPECT_EQ(t.FindTextId("Picked ball number %230%23"), "2");
    }
    // Once the translator is gone, the file holds the existing lines first and a blank line after
    // each section. The DEFAULT entries come in number order, followed by their count.
    EXPECT_EQ(Read(), Lines({"[Config]", "collect=1", "",
                             "[DEFAULT]", "1=Quit", "2=Picked ball number %230%23", "count=2", ""}));
}

// Collecting in a chosen language also adds each new text to that language's section, with the
// source words as its translation. That section gets no count.
TEST_F(TranslatorFile, CollectingInALanguagePreparesItsSection)
{
    Write(Lines({"[Config]", "collect=1", "language=French"}));
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Language(), "French");
        t.Translate("Quit");
        t.Translate("Picked ball number #5#");
    }
    EXPECT_EQ(Read(), Lines({"[Config]", "collect=1", "language=French", "",
                             "[DEFAULT]", "1=Quit", "2=Picked ball number %230%23", "count=2", "",
                             "[French]", "1=Quit", "2=Picked ball number %230%23", ""}));
}

// A lookup goes from the text's key form to its number under DEFAULT, then to the translation
// under the same number in the chosen language. Its marks are filled from the text's own values,
// so "#12#" gives "Boule 12 sortie".
TEST_F(TranslatorFile, TranslationsPutTheVariablePartsBack)
{
    Write(Lines({"[Config]", "language=French",
                 "[DEFAULT]", "count=4", "1=Quit", "2=Picked ball number %230%23",
                 "3=%230%23 and %231%23", "4=Fin",
                 "[French]", "1=Quitter", "2=Boule %230%23 sortie", "3=#1# et #0#", "4=Fin %4"}));
    const std::string before = Read();
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Translate("Quit"), "Quitter");
        EXPECT_EQ(t.Translate("Picked ball number #12#"), "Boule 12 sortie");
        EXPECT_EQ(t.Translate("#a# and #b#"), "a et b");
        // A "%" without two characters after it is copied as it is.
        EXPECT_EQ(t.Translate("Fin"), "Fin %4");
        // Unknown texts without collecting: no entry, text less its marks.
        EXPECT_EQ(t.Translate("Sequence #3# initiated"), "Sequence 3 initiated");
        // Without collecting, an unknown text gets no number, so its key form is not found.
        EXPECT_EQ(t.FindTextId("Sequence %230%23 initiated"), "");
    }
    EXPECT_EQ(Read(), before); // nothing written without collecting
}

// A stored translation may write its marks as %23 or as a plain '#', with any characters between
// them. Outer spaces are trimmed, and marks beyond the source's one value show nothing.
TEST_F(TranslatorFile, TranslationFormsOfOnePlaceholder)
{
    struct Case {
        std::string stored, result;
    } cases[] = {
        {"Boule %230%23 sortie", "Boule 12 sortie"},
        {"Boule #x# sortie", "Boule 12 sortie"},
        {"Boule sortie", "Boule sortie"},
        {"  Boule #0# sortie  ", "Boule 12 sortie"},
        {"#0# #1# #2#", "12  "},  // more marks than the source has parts
    };
    for (const auto &c : cases) {
        Write(Lines({"[Config]", "language=French", "[DEFAULT]", "count=1",
                     "1=Picked ball number %230%23", "[French]", "1=" + c.stored}));
        // Declared inside the loop body, each translator is destroyed before the next case's Write
        // replaces the file it read.
        TTranslator t(path_);
        EXPECT_EQ(t.Translate("Picked ball number #12#"), c.result) << c.stored;
    }
}

// A text over 255 characters is stored as one entry. Translating it turns "#9#" into "9", giving
// all but its last three characters plus "9".
TEST_F(TranslatorFile, LongTextsAreCataloguedWhole)
{
    Write(Lines({"[Config]", "collect=1"}));
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "; ";
    text += "end=#9#";
    ASSERT_GT(text.size(), 255u);
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Translate(text), text.substr(0, text.size() - 3) + "9");
    }
    std::string file = Read();
    // Besides '#', the stored form writes ';' as %3B and '=' as %3D.
    EXPECT_NE(file.find("line 29%3B end%3D%230%23\r\n"), std::string::npos);
    EXPECT_NE(file.find("1=line 0%3B line 1%3B"), std::string::npos);
    // A new translator reading the file finds one text, so the long line was neither split nor
    // lost.
    TTranslator again(path_);
    EXPECT_EQ(again.GetTextCount(), 1);
}

// Only languages listed with the value 1 are offered, so Klingon=0 and Elvish=yes are left out.
// DEFAULT is offered as well, though the list does not name it.
TEST_F(TranslatorFile, LanguageListAndChoice)
{
    Write(Lines({"[LANGUAGES]", "German=1", "French=1", "Klingon=0", "Elvish=yes"}));
    {
        TTranslator t(path_);
        EXPECT_EQ(t.GetLanguages(), (std::vector<std::string>{"French", "German", "DEFAULT"}));
        // Outer spaces and the '&' are dropped from the name, so " &French " selects French.
        t.SetLanguage(" &French ");
        EXPECT_EQ(t.Language(), "French");
        // Still this run's texts; the new language is for the next start.
        t.SetLanguage("French");
    }
    // The choice is written under [Config], which goes before the other sections when the file had
    // none. The [LANGUAGES] entries are written back sorted by name, with their values unchanged.
    EXPECT_EQ(Read(), Lines({"[Config]", "language=French", "",
                             "[LANGUAGES]", "Elvish=yes", "French=1", "German=1", "Klingon=0", ""}));
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Language(), "French");
        t.SetLanguage("&DEFAULT");
        EXPECT_EQ(t.GetLanguages(), (std::vector<std::string>{"DEFAULT", "French", "German"}));
    }
}

// Names that are blank once spaces and '&' are removed, or that hold '=' or a line break, or begin
// with '[' or ';', are refused. The language stays DEFAULT and the file keeps its bytes.
TEST_F(TranslatorFile, UnwritableLanguageNamesAreRefused)
{
    Write(Lines({"[LANGUAGES]", "French=1"}));
    {
        TTranslator t(path_);
        for (const char *bad : {"  ", "&", "a=b", "[x", ";x", "two\nlines"}) {
            t.SetLanguage(bad);
            EXPECT_EQ(t.Language(), "DEFAULT") << bad;
        }
    }
    EXPECT_EQ(Read(), Lines({"[LANGUAGES]", "French=1"}));
}

// A missing, non-numeric, negative or too low counter gives way to the highest number used, here
// 7. The new text then takes 8 and never overwrites "Seven"; a count of 20 is kept instead, giving
// 21.
TEST_F(TranslatorFile, DamagedCountersNeverOverwriteTexts)
{
    struct Case {
        std::string count;  // "" leaves the key out
        std::string expectedId;
    } cases[] = {
        {"", "8"}, {"abc", "8"}, {"-4", "8"}, {"3", "8"}, {"20", "21"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines{"[Config]", "collect=1", "[DEFAULT]", "1=One", "7=Seven"};
        if (!c.count.empty())
            lines.push_back("count=" + c.count);
        Write(Lines(lines));
        {
            TTranslator t(path_);
            EXPECT_EQ(t.Translate("One"), "One");
            EXPECT_EQ(t.Translate("Seven"), "Seven");
            EXPECT_EQ(t.Translate("New"), "New");
            EXPECT_EQ(t.FindTextId("New"), c.expectedId) << c.count;
        }
        TTranslator t(path_);
        EXPECT_EQ(t.FindTextId("One"), "1");
        EXPECT_EQ(t.FindTextId("Seven"), "7");
        EXPECT_EQ(t.GetTextCount(), std::stoi(c.expectedId)) << c.count;
    }
}

// Texts are matched by their stored words, not by key. The text "2" therefore matches neither
// entry 2 ("Two") nor the count, and is catalogued as 3.
TEST_F(TranslatorFile, ADigitTextIsNotMistakenForTheCounter)
{
    Write(Lines({"[Config]", "collect=1", "[DEFAULT]", "count=2", "1=One", "2=Two"}));
    {
        TTranslator t(path_);
        EXPECT_EQ(t.Translate("2"), "2");
        EXPECT_EQ(t.FindTextId("2"), "3");
    }
    TTranslator t(path_);
    EXPECT_EQ(t.FindTextId("2"), "3");
    EXPECT_EQ(t.GetTextCount(), 3);
}

// ReleaseTranslator drops the process-wide translator, so the next Translate builds one from
// Lang.ini in the folder given to SetProgramFolderOverride. Both are undone at the end, so later
// tests start without this folder.
TEST_F(TranslatorFile, ProcessWideTranslatorReadsTheProgramFolder)
{
    Write(Lines({"[Config]", "language=German", "[DEFAULT]", "count=1", "1=Quit",
                 "[German]", "1=Beenden"}));
    ReleaseTranslator();
    SetProgramFolderOverride(dir_.string());
    EXPECT_EQ(Translate("Quit"), "Beenden");
    EXPECT_EQ(GetTranslator().Language(), "German");
    ReleaseTranslator();
    SetProgramFolderOverride("");
}

TEST_F(TranslatorFile, AMalformedLineKeepsTheLinesBeforeIt)
{
    Write(Lines({"[Config]", "language=French", "[DEFAULT]", "count=2", "1=Quit", "[French]", "1=Quitter",
                 "this line has no equals sign", "2=Annuler"}));
    const std::string before = Read();
    {
        TTranslator t(path_);
        EXPECT_EQ(t.LoadError(), "bad key value: this line has no equals sign");
        EXPECT_EQ(t.LoadErrorLine(), 8);
        EXPECT_EQ(t.FileName(), path_);
        EXPECT_EQ(t.Language(), "French");
        EXPECT_EQ(t.Translate("Quit"), "Quitter");
        EXPECT_EQ(t.Translate("Cancel"), "Cancel");
        t.SetLanguage("German");
    }
    EXPECT_EQ(Read(), before); // never written back over the damaged file
}

// The shipped data/Lang.ini must load without error, with DEFAULT in force and collecting off. The
// sample texts are in stored form, where %23, %26 and %22 stand for '#', '&' and the double quote.
TEST(ShippedLanguageFile, EveryTextHasItsTranslations)
{
    const std::string path = std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini";
    TTranslator t(path);
    EXPECT_EQ(t.LoadError(), "");
    EXPECT_EQ(t.Language(), "DEFAULT");
    EXPECT_FALSE(t.Collect());
    // The literal is split after the hex escapes because a following 'a' would otherwise be read
    // as one more hex digit.
    EXPECT_EQ(t.GetLanguages(), (std::vector<std::string>{"DEFAULT", "Deutsch", "Fran\xc3\xa7" "ais"}));
    const int count = t.GetTextCount();
    EXPECT_GT(count, 100);
    // Every text is catalogued once, under its own number.
    for (const char *text : {"Quit", "Picked ball number %230%23", "%26Options", "Press %22Go%22 to start the machine"})
        EXPECT_NE(t.FindTextId(text), "") << text;
    EXPECT_EQ(t.Translate("Picked ball number #7#"), "Picked ball number 7");
}

// Each language is tried on a fresh copy of the shipped file in a temporary folder. One translator
// only chooses the language and is destroyed, then a second reads that choice back before
// translating.
TEST(ShippedLanguageFile, TranslationsInGermanAndFrench)
{
    char tmpl[] = "/tmp/lang_shipped_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    struct Case {
        const char *language;
        std::vector<std::pair<std::string, std::string>> texts;
    } cases[] = {
        {"Deutsch", {{"Picked ball number #7#", "Gezogene Kugel: 7"}, {"&Go", "&Los"}, {"Quit", "Beenden"},
                     {"numbers (#3, 11, 19#) copied to paste buffer", "Zahlen (3, 11, 19) in die Zwischenablage kopiert"},
                     {"Version #2.3.2#", "Version 2.3.2"}}},
        // French sets a no-break space before the colon.
        {"Fran\xc3\xa7" "ais", {{"Picked ball number #7#", "Boule tir\xc3\xa9" "e\xc2\xa0: 7"}, {"&Go", "&Lancer"},
                                {"#6# Balls will be selected shortly", "6 boules vont bient\xc3\xb4t \xc3\xaatre tir\xc3\xa9" "es"}}},
    };
    for (const auto &c : cases) {
        fs::copy_file(std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini", dir / "Lang.ini",
                      fs::copy_options::overwrite_existing);
        {
            TTranslator t((dir / "Lang.ini").string());
            t.SetLanguage(c.language);
        }
        TTranslator t((dir / "Lang.ini").string());
        EXPECT_EQ(t.Language(), c.language);
        for (const auto &[from, to] : c.texts)
            EXPECT_EQ(t.Translate(from), to) << c.language << ": " << from;
    }
    // Every catalogued text has a translation in both languages, with the
    // same number of variable parts.
    Tinifile ini(std::string(LOTORA_SOURCE_DIR) + "/data/Lang.ini");
    // Read with Tinifile directly: every number up to count needs source words under DEFAULT and a
    // translation in both languages with as many placeholders. The placeholders are counted after
    // TextEscape.Unescape turns the stored escapes back into marks.
    const int count = ini.ReadInteger("DEFAULT", "count", 0);
    for (int n = 1; n <= count; ++n) {
        const std::string key = std::to_string(n);
        const std::string source = ini.ReadString("DEFAULT", key, "");
        ASSERT_NE(source, "") << key;
        const auto marks = TTranslator::Tokenise(TextEscape.Unescape(source))->Placeholders.size();
        for (const char *language : {"Deutsch", "Fran\xc3\xa7" "ais"}) {
            const std::string text = ini.ReadString(language, key, "");
            EXPECT_NE(text, "") << language << " " << key;
            EXPECT_EQ(TTranslator::Tokenise(TextEscape.Unescape(text))->Placeholders.size(), marks) << language << " " << key;
        }
    }
    fs::remove_all(dir);
}

// Damaged and unusual language files: the translator is made, every text is
// answered, nothing raises, and a message that quotes the file stays short.
TEST_F(TranslatorFile, DamagedFilesNeverStopTheTranslator)
{
    // 600 marks pair up into 300 empty placeholders, past the 255 that Tokenise accepts, and the
    // source text below holds 300 marked parts. The translator must still answer without throwing.
    const std::string manyMarks(600, '#');
    std::string markedSource;
    for (int i = 0; i < 300; ++i)
        markedSource += "#" + std::to_string(i) + "#";
    // A line of 100000 characters with no '=' is a load error. The message quoting it must stay
    // within 250 characters and contain "...".
    const std::string longLine(100000, 'x'); // a line without "="
    struct Case {
        const char *name;
        std::string file;
        bool collect;
        std::string text, expected;
        bool loadError;
    } cases[] = {
        {"600 marks in a translation", Lines({"[Config]", "language=X", "[DEFAULT]", "count=1", "1=Quit", "[X]",
                                              "1=" + manyMarks}),
         false, "Quit", "Quit", false},
        {"600 marks collecting", Lines({"[Config]", "language=X", "collect=1", "[DEFAULT]", "count=1", "1=Quit",
                                        "[X]", "1=" + manyMarks}),
         true, "Quit", "Quit", false},
        {"300 marked parts in the text", Lines({"[Config]", "collect=1"}), true, "a" + markedSource + "b",
         "a" + [] {
             std::string plain;
             for (int i = 0; i < 300; ++i)
                 plain += std::to_string(i);
             return plain;
         }() + "b",
         false},
        {"long line without equals", Lines({"[Config]", "language=X", "[DEFAULT]", "count=1", "1=Quit", "[X]",
                                            "1=Ende", longLine}),
         false, "Quit", "Ende", true},
        {"long header without bracket", Lines({"[DEFAULT]", "1=Quit", "[" + longLine}), false, "Quit", "Quit", true},
        {"text number that is no number", Lines({"[DEFAULT]", "count=-5", "zz=Quit", "[X]"}), false, "Quit", "Quit",
         false},
        {"binary bytes", std::string("\x01[\xff]\n=\n\xfe=\xfd\n"), false, "Go #1#", "Go 1", false},
    };
    // Construction, Collect, Translate and LoadError all run inside ASSERT_NO_THROW, so an
    // exception from any of them fails the case by name.
    for (const Case &c : cases) {
        Write(c.file);
        std::string result;
        std::string error;
        ASSERT_NO_THROW({
            TTranslator t(path_);
            EXPECT_EQ(t.Collect(), c.collect) << c.name;
            result = t.Translate(c.text);
            error = t.LoadError();
        }) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(!error.empty(), c.loadError) << c.name;
        EXPECT_LE(error.size(), 250u) << c.name;
        if (c.loadError) {
            EXPECT_NE(error.find("..."), std::string::npos) << c.name;
        }
        // Whatever the translator wrote back reads again.
        TTranslator again(path_);
        if (!c.loadError) {
            EXPECT_EQ(again.LoadError(), "") << c.name;
        }
    }
}

// ---------------------------------------------------------------------------
// An installed program: the user's Lang.ini over the shipped one.

namespace {

// Two files per test: user.ini, absent unless a case writes it, and shipped.ini, written in SetUp
// with four texts, their Français translations and a language list.
class TranslatorTwoFiles : public ::testing::Test {
protected:
    fs::path dir_;
    std::string user_, shipped_;

    void SetUp() override
    {
        char tmpl[] = "/tmp/lang_two_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        user_ = (dir_ / "user.ini").string();
        shipped_ = (dir_ / "shipped.ini").string();
        // A newer version's file: "Go" (text 3 now) and "Stop" are new.
        WriteText(shipped_, Lines({"[Config]", "language=DEFAULT", "[DEFAULT]", "count=4", "1=Quit", "2=Options",
                                   "3=Go", "4=Stop", "[Français]", "1=Quitter", "2=Réglages", "3=Lancer",
                                   "4=Arrêter", "[LANGUAGES]", "DEFAULT=1", "Français=1"}));
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void WriteText(const std::string &path, const std::string &text)
    {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    static std::string ReadText(const std::string &path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

} // namespace

// What the user's file holds decides over the shipped file; everything else
// (the new texts of an upgrade above all) comes from the shipped file, each
// file's texts looked up by their words whatever their numbers.
TEST_F(TranslatorTwoFiles, UsersFileOverTheShippedOne)
{
    // After each case, the user's file keeps only what differs from the shipped file. Entries
    // equal to shipped ones are dropped, along with the count and language list. An untranslated
    // entry gives way to a shipped translation and is removed. A file with nothing to drop stays
    // byte for byte, with its own numbers even where the shipped file uses them for other texts.
    struct Case {
        const char *name;
        std::string userFile; // "" for no file
        std::vector<std::pair<std::string, std::string>> texts;
        std::string userFileAfter; // "" for no file
    } cases[] = {
        {"no user's file: the shipped language",
         "",
         {{"Quit", "Quit"}, {"Go", "Go"}},
         ""},
        {"the language chosen, nothing else",
         Lines({"[Config]", "language=Français"}),
         {{"Quit", "Quitter"}, {"Go", "Lancer"}, {"Stop", "Arrêter"}},
         Lines({"[Config]", "language=Français"})}, // nothing to drop: left as it is
        {"an earlier version's whole copy: numbers differ, texts are new, one translation was changed by hand",
         Lines({"[Config]", "language=Français", "[DEFAULT]", "count=2", "1=Quit", "2=Options", "[Français]",
                "1=Quitter", "2=Mes options", "[LANGUAGES]", "DEFAULT=1", "Français=1"}),
         {{"Quit", "Quitter"}, {"Options", "Mes options"}, {"Go", "Lancer"}, {"Stop", "Arrêter"}},
         Lines({"[Config]", "language=Français", "", "[DEFAULT]", "2=Options", "", "[Français]", "2=Mes options",
                ""})},
        {"collected texts on numbers the shipped file now uses",
         Lines({"[Config]", "language=Français", "[DEFAULT]", "count=3", "3=Mine", "[Français]", "3=À moi"}),
         {{"Mine", "À moi"}, {"Go", "Lancer"}},
         Lines({"[Config]", "language=Français", "[DEFAULT]", "count=3", "3=Mine", "[Français]", "3=À moi"})},
        {"a text collected but not translated yet gives way to a shipped translation",
         Lines({"[Config]", "language=Français", "[DEFAULT]", "count=1", "1=Stop", "[Français]", "1=Stop"}),
         {{"Stop", "Arrêter"}},
         Lines({"[Config]", "language=Français", ""})},
    };
    for (const Case &c : cases) {
        fs::remove(user_);
        if (!c.userFile.empty())
            WriteText(user_, c.userFile);
        {
            TTranslator t(user_, shipped_);
            for (const auto &[text, shown] : c.texts)
                EXPECT_EQ(t.Translate(text), shown) << c.name << ": " << text;
        }
        EXPECT_EQ(fs::exists(user_), !c.userFileAfter.empty()) << c.name;
        if (!c.userFileAfter.empty()) {
            EXPECT_EQ(ReadText(user_), c.userFileAfter) << c.name;
        }
        // "Mine" is only ever in a user's file, so finding it in the shipped file would show that
        // file was written.
        EXPECT_EQ(ReadText(shipped_).find("Mine"), std::string::npos) << c.name << ": the shipped file was written";
    }
}

// A language chosen, collecting, and the language list: all written to the
// user's file only, never to the shipped one.
TEST_F(TranslatorTwoFiles, ChangesGoToTheUsersFileOnly)
{
    const std::string shippedBefore = ReadText(shipped_);
    {
        TTranslator t(user_, shipped_);
        EXPECT_EQ(t.GetLanguages(), (std::vector<std::string>{"DEFAULT", "Français"}));
        // Deutsch is unknown to the shipped file, yet the choice is kept. It is written to the
        // user's file both under [Config] and as Deutsch=1 in the user's language list.
        t.SetLanguage("Deutsch");
    }
    EXPECT_EQ(ReadText(user_), Lines({"[Config]", "language=Deutsch", "", "[LANGUAGES]", "Deutsch=1", ""}));
    // The user hides a shipped language and collects: only what the shipped
    // file does not know, or does not translate, is added.
    WriteText(user_, Lines({"[Config]", "collect=1", "language=Français", "[LANGUAGES]", "Deutsch=1", "Français=0"}));
    {
        TTranslator t(user_, shipped_);
        EXPECT_TRUE(t.Collect());
        // The user's Français=0 hides the shipped language, though shipped.ini lists it with 1,
        // and the user's Deutsch=1 adds one.
        EXPECT_EQ(t.GetLanguages(), (std::vector<std::string>{"DEFAULT", "Deutsch"}));
        EXPECT_EQ(t.Translate("Quit"), "Quitter");
        EXPECT_EQ(t.Translate("New text #7#"), "New text 7");
        // Collected texts are numbered in the user's file from 1 on, apart from the shipped
        // numbers. "Quit", known from the shipped file, gets no entry there.
        EXPECT_EQ(t.FindTextId("New text %230%23"), "1");
        EXPECT_EQ(t.FindTextId("Quit"), "") << "the shipped file's text is not copied";
    }
    // The collected text also goes to the Français section with its source words, though Français
    // is hidden in the list.
    EXPECT_EQ(ReadText(user_), Lines({"[Config]", "collect=1", "language=Français", "", "[DEFAULT]", "1=New text %230%23",
                                      "count=1", "", "[Français]", "1=New text %230%23", "", "[LANGUAGES]",
                                      "Deutsch=1", "Français=0", ""}));
    EXPECT_EQ(ReadText(shipped_), shippedBefore);
}

// A damaged user's file is reported as that file and never cut down; the
// shipped file still gives the texts the damaged file does not.
TEST_F(TranslatorTwoFiles, DamagedUsersFileIsReportedAndLeftAlone)
{
    const std::string damaged = Lines({"[Config]", "language=Français", "[DEFAULT]", "1=Quit", "[Français]",
                                       "1=Quitter", "no equals sign here", "[LANGUAGES]", "Français=1"});
    WriteText(user_, damaged);
    {
        TTranslator t(user_, shipped_);
        EXPECT_EQ(t.LoadError(), "bad key value: no equals sign here");
        EXPECT_EQ(t.LoadErrorFile(), user_);
        EXPECT_EQ(t.LoadErrorLine(), 7);
        // "Go" is not in the damaged file, so its translation comes from the shipped Français
        // section.
        EXPECT_EQ(t.Translate("Go"), "Lancer");
    }
    EXPECT_EQ(ReadText(user_), damaged);
}
