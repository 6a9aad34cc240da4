#pragma once
#include <string>

namespace tarvisco {

// Formula markup: plain text, \glyph and \glyph@Font, ^superscript, _subscript.
void PsShowMarkup(const std::string& text);
void PsTextAt(const std::string& text, double x, double y);

// Numbers in the user's decimal separator (Regional()).
std::string FormatFixed4(double value);
std::string FormatFixed3(double value);
std::string FormatFixed2(double value);
// Five significant digits as markup: "1.2000 \periodcentered  10^-3 ".
std::string FormatPower10(double value);

} // namespace tarvisco
