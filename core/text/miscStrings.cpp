/*
 * String helpers with 1-based positions that clamp out-of-range positions and counts instead of
 * throwing. MidStr and FromStr share the Offset clamp, PadLeft builds on RepeatStr, and Split and
 * SplitAt cut at a single separator byte.
 */
#include "core/text/miscStrings.h"

#include <cstring>

namespace {
// Clamps a 1-based position to a 0-based offset inside [0, size].
std::size_t Offset(const std::string &text, int start)
{
    // Example: in "abcdef", start 3 gives offset 2 and start 10 gives 6, so the substr calls that
    // use it never throw.
    if (start <= 1)
        return 0;
    std::size_t off = std::size_t(start) - 1;
    return off > text.size() ? text.size() : off;
}
} // namespace

std::string TMiscStrings::LeftStr(const std::string &text, int n)
{
    if (n <= 0)
        return {};
    // substr shortens a count that runs past the end, so an n beyond the length returns the whole
    // text.
    return text.substr(0, std::size_t(n));
}

std::string TMiscStrings::RightStr(const std::string &text, int n)
{
    if (n <= 0)
        return {};
    if (std::size_t(n) >= text.size())
        return text;
    return text.substr(text.size() - std::size_t(n));
}

std::string TMiscStrings::MidStr(const std::string &text, int start, int count)
{
    if (count <= 0)
        return {};
    return text.substr(Offset(text, start), std::size_t(count));
}

std::string TMiscStrings::FromStr(const std::string &text, int start)
{
    return text.substr(Offset(text, start));
}

std::string TMiscStrings::RepeatStr(std::uint16_t count, const std::string &text)
{
    std::string result;
    result.reserve(text.size() * count);
    for (unsigned i = 0; i < count; ++i)
        result += text;
    return result;
}

std::string TMiscStrings::PadLeft(const std::string &text, const std::string &pad, int width)
{
    if (width <= 0 || text.size() >= std::size_t(width))
        return text;
    std::size_t missing = std::size_t(width) - text.size();
    // The cap keeps the count within RepeatStr's uint16_t. Example: "7" padded with "0" to width 3
    // gives missing 2 and "007"; a two-byte pad adds twice the missing length.
    if (missing > 0xFFFF)
        missing = 0xFFFF;
    return RepeatStr(std::uint16_t(missing), pad) + text;
}

int TMiscStrings::PosFrom(const std::string &wanted, const std::string &text, int start)
{
    if (start < 1)
        start = 1;
    // Example: "c" in "abcabc" from start 4 searches from offset 3, finds offset 5 and returns 6.
    if (std::size_t(start) > text.size())
        return 0;
    std::size_t at = text.find(wanted, std::size_t(start) - 1);
    if (at == std::string::npos)
        return 0;
    return int(at) + 1;
}

std::pair<std::string, std::string> TMiscStrings::SplitAt(const std::string &text, char separator)
{
    std::size_t at = text.find(separator);
    if (at == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, at), text.substr(at + 1)};
}

std::vector<std::string> TMiscStrings::Split(const std::string &text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            // No empty piece after a separator at the very end (but an empty
            // text still gives its one empty piece).
            if (from < text.size() || pieces.empty())
                pieces.push_back(text.substr(from));
            return pieces;
        }
        // Example: "a,,b," gives "a", "", "b"; "," gives one empty piece.
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::string TMiscStrings::RemoveChar(const std::string &text, char c)
{
    std::string result;
    result.reserve(text.size());
    for (char ch : text)
        if (ch != c)
            result += ch;
    return result;
}

std::string TMiscStrings::CutForMessage(const std::string &text, size_t maxLength)
{
    if (text.size() <= maxLength)
        return text;
    size_t cut = maxLength;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls on the first byte of a
    // character, which is left out. text[cut] is in range because the text is longer than
    // maxLength. Example: bytes a, C3, A9, x with maxLength 2 land on A9, back up to 1 and give
    // "a...".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

std::unique_ptr<char[]> TMiscStrings::NewPChar(const std::string &text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    // The buffer has one byte past the text for the terminator written next.
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}
