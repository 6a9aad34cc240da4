#pragma once
// Small text helpers of the readers and writers: ASCII only and independent of
// the C locale, so that a file reads the same under every user's settings.
#include <string>
#include <string_view>
#include <vector>

namespace tarvisco {

// Blank sets for Trim. Settings lines are trimmed of blanks and tabs only, so
// that a stray carriage return inside a value survives a save.
inline constexpr std::string_view BlanksAndTabs = " \t";
inline constexpr std::string_view LineBlanks = " \t\r\n";
// Every ASCII control character and the blank.
inline constexpr char ControlsAndBlankChars[] = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
                                                "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F ";
inline constexpr std::string_view ControlsAndBlank{ControlsAndBlankChars, sizeof ControlsAndBlankChars - 1};

// The text without the leading and trailing characters of `blanks`.
std::string Trim(std::string_view text, std::string_view blanks);

// Letters A-Z and a-z changed; every other byte (UTF-8 included) kept.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The pieces between the separators, empty ones included: n separators give
// n + 1 pieces, and an empty text one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF); `where` gets the offset of the first bad byte.
bool IsValidUtf8(std::string_view text, std::size_t* where = nullptr);
// The text with every ill-formed byte replaced by U+FFFD, for messages that echo it.
std::string ValidUtf8(std::string_view text);

// A number written with "." shown with the user's decimal separator: every "."
// becomes the separator.
std::string WithDecimalSeparator(std::string text, char separator);

} // namespace tarvisco
