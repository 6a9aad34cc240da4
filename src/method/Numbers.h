#pragma once
// Numbers as the user types them and as the window shows them.
#include <optional>
#include <string>
#include <string_view>

namespace tarvisco {

// The strict number grammar of typed input: blanks around it, optional sign,
// digits with at most one decimal separator, optional exponent (e or E, optional
// sign, digits). No "nan", "inf", hexadecimal, thousands separators or trailing
// text; a number too large for a double is rejected.
std::optional<double> ParseStrictNumber(std::string_view text, char decimalSeparator = '.');

// Five significant digits in exponent form: "1.2521E-3".
std::string FormatExponent(double value, char separator);
// Fixed form with the given number of decimals: "180.30".
std::string FormatFixed(double value, int decimals, char separator);
// General form with up to 15 significant digits (speed edits): "954.929658551372".
std::string FormatGeneral(double value, char separator);
// Five significant digits, printf's %G: "0.6775" (chart messages).
std::string FormatShort(double value, char separator);

// A typed number moved by a power of ten through its digits, never through a
// double, so that it reads back as exactly the number it stands for:
// ("4.6e-5", 6) gives "46", ("2,5", 5) gives "250000". Plain decimal form in
// the separator given ("," or "." read); a text without exponent and power 0
// keeps its digits as typed. Nullopt when the text is no number.
std::optional<std::string> ShiftDecimal(std::string_view text, int power, char separator);
// Plain decimal form with the given number of significant digits, trailing
// zeros dropped: (763.943726841098, 5) gives "763.94"; whole digits are never cut.
std::string FormatSignificant(double value, int digits, char separator);

// The same in the process's regional decimal separator (Regional()).
std::string FormatExponent(double value);
std::string FormatFixed(double value, int decimals);
std::string FormatGeneral(double value);

double RadPerSecToRevPerMin(double omega);
double RevPerMinToRadPerSec(double n);

} // namespace tarvisco
