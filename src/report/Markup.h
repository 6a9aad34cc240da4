#pragma once
#include <string>

namespace tarvisco {

// Formula markup: plain text, \glyph and \glyph@Font, ^superscript, _subscript.
// Any text gives valid PostScript: long runs are split to fit PostScript's strings.
void PsShowMarkup(const std::string& text);
// Markup that shows the text as it is: for texts from outside (the data
// document's names), whose "\", "^" and "_" are characters, not markup.
std::string LiteralText(const std::string& text);
void PsTextAt(const std::string& text, double x, double y);

// Numbers with the given decimal separator.
std::string FormatFixed4(double value, char separator);
std::string FormatFixed3(double value, char separator);
std::string FormatFixed2(double value, char separator);
// Five significant digits as markup: "1.2000 \periodcentered  10^-3 ".
std::string FormatPower10(double value, char separator);

// The same in the process's regional decimal separator (Regional()).
std::string FormatFixed4(double value);
std::string FormatFixed3(double value);
std::string FormatFixed2(double value);
std::string FormatPower10(double value);

} // namespace tarvisco
