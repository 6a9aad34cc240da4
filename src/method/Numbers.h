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

// The same in the process's regional decimal separator (Regional()).
std::string FormatExponent(double value);
std::string FormatFixed(double value, int decimals);
std::string FormatGeneral(double value);

double RadPerSecToRevPerMin(double omega);
double RevPerMinToRadPerSec(double n);

} // namespace tarvisco
