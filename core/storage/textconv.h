#pragma once
// Text <-> number conversions used by the settings files. They never depend
// on the process locale: reals are written with "." and read with "." or ",".
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not a number where one was required.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Optional "-" or "+" followed by decimal digits, within 32-bit range;
// nothing else (no blanks, no hexadecimal). False when the text is not such a
// number.
bool TryStrToInt(std::string_view text, int &value);
// As TryStrToInt; raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);
// As TryStrToInt; gives def when the text is not a number.
int StrToIntDef(std::string_view text, int def);

// The shortest general form with up to 15 significant digits: 2.0 gives "2",
// 2.5 gives "2.5", 1e20 gives "1E20", 1e-6 gives "1E-6". Not-a-number and
// the infinities give "NAN", "INF" and "-INF".
std::string FloatToStr(double value);
// Leading and trailing blanks are ignored; "." or "," as the decimal
// separator, an optional exponent; "NAN", "INF", "-INF" as FloatToStr writes
// them. Raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view text);

// The case-insensitive order of the settings files (ASCII letters compared
// without case, other bytes by value); texts equal in that order are ordered
// by their bytes, so no two different texts compare equal.
bool TextLess(std::string_view a, std::string_view b);
