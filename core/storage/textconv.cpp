/*
 * Converts between text and numbers: integers are parsed digit by digit, reals are written from
 * snprintf's exponent form and read through a shape check followed by std::from_chars. TextLess
 * gives a total order that folds case on ASCII letters only. The throwing variants raise
 * EConvertError carrying the offending text.
 */
#include "core/storage/textconv.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

bool TryStrToInt(std::string_view text, int &value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v never grows far. 2147483648 is let through only because
        // its negation is INT_MIN; the later check rejects it when positive.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = int(v);
    return true;
}

int StrToInt(std::string_view text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

int StrToIntDef(std::string_view text, int def)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // 15 significant digits, rounded by the C library.
    char buf[40];
    // Example: 1234.5 prints as 1.23450000000000e+03, giving the digits 123450000000000, trimmed
    // to 12345, and exponent 3.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string s(buf);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    // Character 1 is the decimal point in whatever form the locale writes it, so it is skipped
    // rather than parsed.
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    // Exponents from -5 to 14 are written plainly and all others in E form: 0.00001 (exponent -5)
    // gives 0.00001, but 1e-6 gives 1E-6.
    if (exponent < -5 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        // Example: digits 12345 with exponent 3 give 1234.5; digits 12 with exponent 3 are padded
        // to 1200.
        if (digits.size() <= size_t(exponent) + 1) {
            out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    } else {
        // Example: 0.0025 has digits 25 and exponent -3, so two zeros follow the point: 0.0025.
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return sign + out;
}

namespace {
// Not std::tolower: the program's locale must not change the file order.
int AsciiLower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool SameLetters(std::string_view a, const char *b)
{
    size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || AsciiLower((unsigned char)a[n]) != AsciiLower(b[n]))
            return false;
    return n == a.size();
}
} // namespace

double StrToFloat(std::string_view text)
{
    // Declared as returning double so each failure can be written as return fail(); it always
    // throws.
    auto fail = [&]() -> double {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    };
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);

    // Check the shape first: from_chars alone would accept "inf", hex forms
    // and the like.
    std::string norm;
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string_view body = t.substr(i);
    // The infinity and NaN words are matched without case on the text after the sign, so -inf and
    // +Inf are both accepted.
    if (SameLetters(body, "INF"))
        return negative ? -INFINITY : INFINITY;
    if (SameLetters(body, "NAN"))
        return NAN;
    if (negative)
        norm += '-';
    // Digits before and after the separator are counted together, so .5 and 5. pass, but a lone
    // separator or sign fails.
    size_t mantissaDigits = 0;
    for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i, ++mantissaDigits)
        norm += t[i];
    // A comma is turned into a point, since from_chars accepts only the point.
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        norm += '.';
        for (++i; i < t.size() && std::isdigit((unsigned char)t[i]); ++i, ++mantissaDigits)
            norm += t[i];
    }
    if (mantissaDigits == 0)
        return fail();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            norm += t[i++];
        size_t expDigits = 0;
        for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i, ++expDigits)
            norm += t[i];
        if (expDigits == 0)
            return fail();
    }
    // Anything left over, such as inner blanks or the letters in 12abc, fails.
    if (i != t.size())
        return fail();
    double v = 0;
    auto [ptr, ec] = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (ec != std::errc() || ptr != norm.data() + norm.size())
        return fail();
    return v;
}

bool TextLess(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = AsciiLower((unsigned char)a[i]);
        const int cb = AsciiLower((unsigned char)b[i]);
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Only texts that are equal ignoring case get here; the byte comparison then puts Abc before
    // abc.
    return a < b;
}
