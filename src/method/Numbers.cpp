#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <algorithm>

#include "Regional.h"
#include "Text.h"

namespace tarvisco {

namespace {

std::string WithSeparator(std::string text, char separator) { return WithDecimalSeparator(std::move(text), separator); }

// "1.2345E-03" as printf writes it, to "1.2345E-3".
std::string ShortExponent(const std::string& printed) {
    const std::size_t e = printed.find('E');
    if (e == std::string::npos) return printed;
    const int exponent = std::atoi(printed.c_str() + e + 1);
    return printed.substr(0, e + 1) + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

} // namespace

std::optional<double> ParseStrictNumber(std::string_view typed, char decimalSeparator) {
    const std::string trimmed = Trim(typed, ControlsAndBlank);
    const std::string_view text = trimmed;
    std::string plain;
    plain.reserve(text.size());
    const auto push = [&](char c) { plain.push_back(c); };
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') push('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            push(c);
        } else if (c == decimalSeparator && !point) {
            point = true;
            push('.');
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        push('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) push(text[i++]);
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            push(text[i]);
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const char* first = plain.data();
    const char* last = first + plain.size();
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Out of range either way (overflow would smuggle infinity in): not a usable number.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatExponent(double value, char separator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4E", value);
    return WithSeparator(ShortExponent(buffer), separator);
}

std::string FormatFixed(double value, int decimals, char separator) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A tiny negative value reads as 0.00, not -0.00.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return WithSeparator(text, separator);
}

std::string FormatGeneral(double value, char separator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        const int exponent = std::atoi(text.c_str() + e + 1);
        text = text.substr(0, e) + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
    }
    return WithSeparator(text, separator);
}

std::string FormatShort(double value, char separator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5G", value);
    return WithSeparator(buffer, separator);
}

std::optional<std::string> ShiftDecimal(std::string_view typed, int power, char separator) {
    const std::string text = Trim(typed, ControlsAndBlank);
    std::string number = text;
    for (char& c : number)
        if (c == ',') c = '.';
    if (!ParseStrictNumber(number)) return std::nullopt;
    const bool exponentForm = number.find_first_of("eE") != std::string::npos;
    if (power == 0 && !exponentForm) return WithSeparator(number, separator);
    // number = sign, digits with a point, exponent: the value is digits × 10^scale.
    std::size_t i = 0;
    const bool negative = number[0] == '-';
    if (number[0] == '-' || number[0] == '+') ++i;
    std::string digits;
    long scale = power;
    bool fraction = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            fraction = true;
        } else {
            digits.push_back(number[i]);
            if (fraction) --scale;
        }
    }
    if (i < number.size()) scale += std::strtol(number.c_str() + i + 1, nullptr, 10);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return std::string("0");
    // Trailing zeros of the digits only move the scale.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    const long count = static_cast<long>(digits.size());
    std::string plain;
    // A magnitude no input has: exponent form rather than a line of zeros.
    if (scale > 15 || count + scale < -15) {
        plain = digits.substr(0, 1);
        if (count > 1) plain += separator + digits.substr(1);
        const long exponent = scale + count - 1;
        plain += (exponent < 0 ? "E-" : "E+") + std::to_string(std::labs(exponent));
    } else if (scale >= 0) {
        plain = digits + std::string(static_cast<std::size_t>(scale), '0');
    } else if (count + scale > 0) {
        plain = digits.substr(0, static_cast<std::size_t>(count + scale)) + separator +
                digits.substr(static_cast<std::size_t>(count + scale));
    } else {
        plain = std::string("0") + separator + std::string(static_cast<std::size_t>(-(count + scale)), '0') + digits;
    }
    return negative ? "-" + plain : plain;
}

std::string FormatSignificant(double value, int digits, char separator) {
    if (!std::isfinite(value) || value == 0) return FormatFixed(value, 0, separator);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
    std::string text = FormatFixed(value, std::max(0, digits - 1 - magnitude), '.');
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return WithSeparator(text, separator);
}

std::string FormatExponent(double value) { return FormatExponent(value, Regional().decimalSeparator); }
std::string FormatFixed(double value, int decimals) {
    return FormatFixed(value, decimals, Regional().decimalSeparator);
}
std::string FormatGeneral(double value) { return FormatGeneral(value, Regional().decimalSeparator); }

double RadPerSecToRevPerMin(double omega) { return omega / (2 * std::numbers::pi) * 60; }
double RevPerMinToRadPerSec(double n) { return n / 60 * 2 * std::numbers::pi; }

} // namespace tarvisco
