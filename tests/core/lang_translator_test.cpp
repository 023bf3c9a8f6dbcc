// The translator over real language files in a private temporary folder.
#include "lang/language.h"
#include "lang/translator.h"
#include "platform/core/ProgramFolder.h"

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

class TranslatorFile : public ::testing::Test {
protected:
    fs::path dir;
    std::string path;

    void SetUp() override
    {
        char tmpl[] = "/tmp/lang_translator_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = (dir / "Lang.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string &text)
    {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    std::string Read() const
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

// Lines joined with the file's CR LF ends.
[[maybe_unused]] std::string Lines(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

} // namespace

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
    auto r = TTranslator::Tokenise("#x#y");
    ASSERT_EQ(r->Count(), 3);
    EXPECT_EQ(r->Token(0).Kind, TTranslatorToken::Literal);
    EXPECT_EQ(r->Token(0).Text, "");
    EXPECT_EQ(r->Token(1).Kind, TTranslatorToken::Placeholder);
    EXPECT_EQ(r->Token(1).Id, 0);
    EXPECT_EQ(r->Token(1).Text, "x");
    EXPECT_EQ(r->Token(2).Text, "y");
}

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

TEST_F(TranslatorFile, NoFileGivesTextsBackWithoutMarksAndWritesNothing)
{
    {
        TTranslator t(path);
        EXPECT_EQ(t.Language(), "DEFAULT");
        EXPECT_FALSE(t.Collect());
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
    EXPECT_FALSE(fs::exists(path));
}

