/*
 * IntToBase peels digits off the low end with a mask and an unsigned shift, looking each up in the
 * Digits alphabet; IntToHex and HexToInt are the base-16 pair built on it and on DigitValue.
 * Escape turns each byte outside a small kept set into %XY so a text fits on one line, and
 * Unescape reverses that. TextEscape is the single shared const instance.
 */
#include "core/text/TextEscape.h"

#include <algorithm>
#include <cstdint>

const TTextEscape TextEscape;

namespace {
// Place of c in the digit alphabet, -1 when it is not there.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 36;
    switch (c) {
    case '[': return 62;
    case ']': return 63;
    case '{': return 64;
    case '}': return 65;
    default: return -1;
    }
}

bool KeptAsIs(unsigned char c)
{
    return c == '.' || c == ':' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}
} // namespace

void TTextEscape::IntToBase(int value, int shift, int mask, std::string &out) const
{
    out.clear();
    if (value == 0) {
        out = "0";
        return;
    }
    if (value < 0 || shift < 1)
        return;
    // Unsigned, so the right shift brings in zeros.
    std::uint32_t v = std::uint32_t(value);
    std::uint32_t m = std::uint32_t(mask);
    // At most 32 digits (one bit each); collected lowest first.
    char buf[32];
    int n = 0;
    while (v > 0 && n < 32) {
        // Example IntToHex(255): 255 & 15 gives F, then 255 >> 4 = 15 gives F, then 0 ends the
        // loop, giving FF.
        buf[n++] = Digits[(v & m) % DigitCount];
        // Shifting a 32-bit value by 32 or more is undefined in C++, so such a shift ends the loop
        // after one digit.
        v = shift >= 32 ? 0 : v >> shift;
    }
    out.assign(buf, std::size_t(n));
    std::reverse(out.begin(), out.end());
}

std::string TTextEscape::IntToBase(int value, int shift, int mask) const
{
    std::string out;
    IntToBase(value, shift, mask, out);
    return out;
}

std::string TTextEscape::IntToHex(int value) const
{
    return IntToBase(value, 4, 15);
}

int TTextEscape::HexToInt(const std::string &text) const
{
    std::uint32_t result = 0;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        int d = DigitValue(c);
        // Each character takes four bits: 1F gives (1 << 4) | 15 = 31.
        result = (result << 4) | std::uint32_t(d < 0 ? 0 : d);
    }
    return int(result);
}

std::string TTextEscape::Escape(const std::string &text) const
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // '+' is not in the kept set, so it is written as %2B and never meets Unescape's rule that
        // reads '+' as a space.
        if (c == ' ' || KeptAsIs(c)) {
            out += ch;
        } else if (c == '%') {
            out += "%%";
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TTextEscape::Unescape(const std::string &text) const
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 1 < n && text[i + 1] == '%') {
                out += '%';
                ++i;
            } else if (i + 2 < n) {
                // The two characters after '%' are read as hex: %2B gives '+', %0A a line feed.
                out += char(HexToInt(text.substr(i + 1, 2)) & 0xFF);
                i += 2;
            } else {
                // A '%' too near the end to carry two digits: kept as typed.
                out += text.substr(i);
                break;
            }
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}
