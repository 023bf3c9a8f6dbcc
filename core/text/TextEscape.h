#pragma once
// Digit texts of a power-of-two base, and the one-line escaped form of texts.
//
// The language file stores every text escaped so that it fits on one INI
// line; the ball colour file stores colours as hexadecimal texts.
#include <string>

class TTextEscape {
public:
    // The digit alphabet: digit value n is the character at index n.
    static constexpr const char *Digits =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz[]{}";
    static constexpr int DigitCount = 66;

    // value in digits of (value AND mask), shifting right (unsigned) by shift
    // bits per digit. 0 gives "0", a negative value "". A shift below 1 would
    // never end and gives ""; a digit beyond the alphabet wraps into it.
    void IntToBase(int value, int shift, int mask, std::string &out) const;
    std::string IntToBase(int value, int shift, int mask) const;
    // Upper-case hexadecimal without leading zeros: 255 -> "FF", 0 -> "0".
    std::string IntToHex(int value) const;
    // Reads hexadecimal digits of either case; no sign, no prefix; "" gives 0.
    // Each character adds its place in the digit alphabet (after upper-casing),
    // a character outside the alphabet adds 0.
    int HexToInt(const std::string &text) const;
    // Space, '.', ':', digits and ASCII letters stay; '%' becomes "%%"; every
    // other byte becomes '%' and two upper-case hex digits.
    std::string Escape(const std::string &text) const;
    // "%%" -> '%', "%xy" -> the byte HexToInt("xy") (its low 8 bits),
    // '+' -> space, anything else is copied. A '%' with fewer than two
    // characters after it is copied as it stands.
    std::string Unescape(const std::string &text) const;
};

// The one process-wide encoder.
extern const TTextEscape TextEscape;
