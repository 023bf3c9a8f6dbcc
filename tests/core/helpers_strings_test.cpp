/*
 * Checks the TMiscStrings text helpers against fixed inputs, one expectation per edge case.
 * Positions count from 1, and PosFrom returns 0 when nothing is found.
 */
#include "core/text/miscStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using S = TMiscStrings;

TEST(MiscStrings, LeftRightMidFrom)
{
    struct Case {
        std::string got, want;
    };
    // Counts past the end are cut to the text's length, and counts of zero or below give empty
    // text. A MidStr or FromStr start below 1 acts as 1, so MidStr("abcdef", -5, 2) gives "ab".
    const Case cases[] = {
        {S::LeftStr("abcdef", 2), "ab"},       {S::LeftStr("ab", 5), "ab"},
        {S::LeftStr("abc", 0), ""},            {S::LeftStr("abc", -3), ""},
        {S::RightStr("abcdef", 2), "ef"},      {S::RightStr("ab", 5), "ab"},
        {S::RightStr("abc", 0), ""},           {S::RightStr("abc", -1), ""},
        {S::MidStr("abcdef", 2, 3), "bcd"},    {S::MidStr("abcdef", 5, 10), "ef"},
        {S::MidStr("abcdef", 7, 1), ""},       {S::MidStr("abcdef", 99, 1), ""},
        {S::MidStr("abcdef", 0, 2), "ab"},     {S::MidStr("abcdef", -5, 2), "ab"},
        {S::MidStr("abcdef", 2, -1), ""},      {S::FromStr("abcdef", 3), "cdef"},
        {S::FromStr("abcdef", 1), "abcdef"},   {S::FromStr("abcdef", 7), ""},
        {S::FromStr("abcdef", 100), ""},       {S::FromStr("abcdef", -2), "abcdef"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(MiscStrings, RepeatAndPad)
{
    EXPECT_EQ(S::RepeatStr(3, "ab"), "ababab");
    EXPECT_EQ(S::RepeatStr(0, "ab"), "");
    EXPECT_EQ(S::RepeatStr(65535, "x").size(), 65535u);
    EXPECT_EQ(S::PadLeft("D", "0", 2), "0D");
    EXPECT_EQ(S::PadLeft("DD", "0", 2), "DD");
    EXPECT_EQ(S::PadLeft("DDD", "0", 2), "DDD");
    // Width 3 less the one character of "7" leaves 2, so the whole pad is repeated twice. The
    // result is 5 characters long, more than the width.
    EXPECT_EQ(S::PadLeft("7", "ab", 3), "abab7"); // the pad text, repeated
    EXPECT_EQ(S::PadLeft("x", "0", -4), "x");
}

TEST(MiscStrings, PosFrom)
{
    // The search includes the start position: from 1 the first "b" is at 2, and from 3 the second
    // is at 5. A start of 0 acts as 1, and a start past the end gives 0.
    EXPECT_EQ(S::PosFrom("b", "abcabc", 1), 2);
    EXPECT_EQ(S::PosFrom("b", "abcabc", 3), 5);
    EXPECT_EQ(S::PosFrom("bc", "abcabc", 5), 5);
    EXPECT_EQ(S::PosFrom("bc", "abcabc", 6), 0);
    EXPECT_EQ(S::PosFrom("B", "abcabc", 1), 0); // case-sensitive
    EXPECT_EQ(S::PosFrom("a", "abc", 0), 1);
    EXPECT_EQ(S::PosFrom("a", "abc", 50), 0);
    EXPECT_EQ(S::PosFrom("x", "", 1), 0);
}

TEST(MiscStrings, SplitAtFirstSeparator)
{
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(S::SplitAt("key=value", '='), P("key", "value"));
    EXPECT_EQ(S::SplitAt("=x", '='), P("", "x"));
    EXPECT_EQ(S::SplitAt("x=", '='), P("x", ""));
    // Only the first separator splits. Without one, the whole text is the first part.
    EXPECT_EQ(S::SplitAt("novalue", '='), P("novalue", ""));
    EXPECT_EQ(S::SplitAt("a=b=c", '='), P("a", "b=c"));
    EXPECT_EQ(S::SplitAt("", '='), P("", ""));
}

TEST(MiscStrings, SplitIntoPieces)
{
    using V = std::vector<std::string>;
    struct Case {
        const char *text;
        V want;
    };
    // One trailing separator adds no empty piece, so "a," gives one piece. An empty text still
    // gives one empty piece, and ",," gives two.
    const Case cases[] = {
        {"a,b", {"a", "b"}},      {",a", {"", "a"}},       {"a,,b", {"a", "", "b"}},
        {"", {""}},               {"a,", {"a"}},           {",", {""}},
        {"abc", {"abc"}},         {",,", {"", ""}},        {"1,2,3,", {"1", "2", "3"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S::Split(c.text, ','), c.want) << "text '" << c.text << "'";
}

TEST(MiscStrings, RemoveCharAndNewPChar)
{
    EXPECT_EQ(S::RemoveChar("a&b&&c", '&'), "abc");
    EXPECT_EQ(S::RemoveChar("&&", '&'), "");
    EXPECT_EQ(S::RemoveChar("abc", '&'), "abc");
    auto p = S::NewPChar("hello");
    EXPECT_STREQ(p.get(), "hello");
    auto e = S::NewPChar("");
    EXPECT_EQ(std::strlen(e.get()), 0u);
}
