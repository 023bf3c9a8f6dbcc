#pragma once
// Small text operations shared across the program.
//
// Texts are byte strings (UTF-8 on this platform); positions count from 1 as
// the settings and language code expects. Every operation accepts any
// arguments: positions and counts outside the text are clamped, never read
// out of bounds.
//
// Selecting a combo box item by text needs a window class and lives in
// desktop/Desktop (TMisclib::SelectComboItem).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TMiscStrings {
public:
    TMiscStrings() = delete;

    // The first n characters; the whole text when it is shorter; "" for n <= 0.
    static std::string LeftStr(const std::string &text, int n);
    // The last n characters; the whole text when it is shorter; "" for n <= 0.
    static std::string RightStr(const std::string &text, int n);
    // count characters from position start (1-based), as far as the text
    // goes. A start before 1 counts from 1.
    static std::string MidStr(const std::string &text, int start, int count);
    // The characters from position start (1-based) to the end.
    static std::string FromStr(const std::string &text, int start);
    // text repeated count times.
    static std::string RepeatStr(std::uint16_t count, const std::string &text);
    // pad repeated (width - length of text) times, then text; a text at least
    // width long comes back unchanged.
    static std::string PadLeft(const std::string &text, const std::string &pad, int width);
    // Position (1-based) of the first occurrence of wanted at or after start,
    // case-sensitive; 0 when there is none.
    static int PosFrom(const std::string &wanted, const std::string &text, int start);
    // Splits at the first separator: none -> (text, ""); otherwise the parts
    // before and after it.
    static std::pair<std::string, std::string> SplitAt(const std::string &text, char separator);
    // The pieces between separators, in order. A separator at the very end
    // adds no empty piece; "" gives one empty piece.
    static std::vector<std::string> Split(const std::string &text, char separator);
    // text with every occurrence of c removed.
    static std::string RemoveChar(const std::string &text, char c);
    // text as a message box can quote it: at most maxLength bytes (never
    // cutting a UTF-8 character), followed by "..." when it was longer.
    static std::string CutForMessage(const std::string &text, size_t maxLength = 200);
    // A newly allocated zero-terminated copy (for C interfaces).
    static std::unique_ptr<char[]> NewPChar(const std::string &text);
};
