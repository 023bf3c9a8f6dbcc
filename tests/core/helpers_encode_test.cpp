#include "core/text/TextEscape.h"

#include <gtest/gtest.h>

TEST(TextEscape, IntToHexAndBase)
{
    EXPECT_EQ(TextEscape.IntToHex(0), "0");
    EXPECT_EQ(TextEscape.IntToHex(255), "FF");
    EXPECT_EQ(TextEscape.IntToHex(13584373), "CF47F5");
    EXPECT_EQ(TextEscape.IntToHex(0x7FFFFFFF), "7FFFFFFF");
    EXPECT_EQ(TextEscape.IntToHex(-1), "");
    EXPECT_EQ(TextEscape.IntToBase(-5, 4, 15), "");
    EXPECT_EQ(TextEscape.IntToBase(5, 1, 1), "101");        // binary
    EXPECT_EQ(TextEscape.IntToBase(64 * 2 + 63, 6, 63), "2]"); // base 64 digits
    EXPECT_EQ(TextEscape.IntToBase(8, 3, 7), "10");
    // Shifts that would never end, or shift everything out at once.
    EXPECT_EQ(TextEscape.IntToBase(5, 0, 15), "");
    EXPECT_EQ(TextEscape.IntToBase(5, -2, 15), "");
    EXPECT_EQ(TextEscape.IntToBase(0x123, 40, 0xFF), "Z"); // 0x23 = 35
    // A mask beyond the alphabet stays inside it.
    EXPECT_EQ(TextEscape.IntToBase(127, 8, 127).size(), 1u);
}

TEST(TextEscape, HexToInt)
{
    EXPECT_EQ(TextEscape.HexToInt("cf47f5"), 13584373);
    EXPECT_EQ(TextEscape.HexToInt("CF47F5"), 13584373);
    EXPECT_EQ(TextEscape.HexToInt(""), 0);
    EXPECT_EQ(TextEscape.HexToInt("0"), 0);
    EXPECT_EQ(TextEscape.HexToInt("7fffffff"), 0x7FFFFFFF);
    EXPECT_EQ(TextEscape.HexToInt("FFFFFFFF"), -1);
    // Longer texts keep the low 32 bits and never overflow.
    EXPECT_EQ(TextEscape.HexToInt("1FFFFFFFF"), -1);
    // Characters outside the alphabet add nothing.
    EXPECT_EQ(TextEscape.HexToInt("-1"), 1);
    for (int v : {0, 1, 15, 16, 255, 4096, 13584373, 0x7FFFFFFF})
        EXPECT_EQ(TextEscape.HexToInt(TextEscape.IntToHex(v)), v) << v;
}

TEST(TextEscape, EscapeExamples)
{
    struct Case {
        std::string plain, escaped;
    };
    const Case cases[] = {
        {"50% off", "50%% off"},
        {"a\r\nb", "a%0D%0Ab"},
        {"#", "%23"},
        {"=", "%3D"},
        {std::string(1, char(233)), "%E9"},
        {"Version #2.3#", "Version %232.3%23"},
        {"a;b[c]", "a%3Bb%5Bc%5D"},
        {"Time: 10.5", "Time: 10.5"},
        {"+", "%2B"},
        {std::string(1, '\0'), "%00"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextEscape.Escape(c.plain), c.escaped);
        EXPECT_EQ(TextEscape.Unescape(c.escaped), c.plain) << c.escaped;
    }
}

TEST(TextEscape, EscapeConvertsEveryCharacterOfLongTexts)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += char(i % 256);
    std::string escaped = TextEscape.Escape(text);
    for (char c : {'\r', '\n', '=', ';', '[', '#'})
        EXPECT_EQ(escaped.find(c), std::string::npos) << int(c);
    EXPECT_EQ(TextEscape.Unescape(escaped), text);
    std::string tail = escaped.substr(escaped.size() - 3);
    EXPECT_EQ(tail, "%2B"); // the 300th character (43, '+') is converted too
}

TEST(TextEscape, UnescapeHandTypedTexts)
{
    struct Case {
        std::string typed, plain;
    };
    const Case cases[] = {
        {"a+b%41", "a bA"},
        {"100%%", "100%"},
        {"%%41", "%41"},
        {"plain text", "plain text"},
        {"%2b", "+"},
        {"x%", "x%"},     // a '%' at the very end is kept
        {"x%4", "x%4"},   // as is one with a single character after it
        {"%", "%"},
        {"%G0", std::string(1, char(0x00))}, // G is alphabet place 16: 0x100 -> low byte
        {"%zz", std::string(1, char((35 << 4 | 35) & 0xFF))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextEscape.Unescape(c.typed), c.plain) << c.typed;
}
