#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "Compute.h"
#include "Error.h"
#include "Regional.h"
#include "Services.h"
#include "Translation.h"

namespace tarvisco {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string QueryData(const std::string& path, const std::string& filter, const std::string& attribute) {
    return DataFeeder ? DataFeeder->QueryValue(path, filter, attribute) : std::string();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Words separated by runs of "-".
std::vector<std::string_view> GaugeWords(std::string_view entry) {
    std::vector<std::string_view> words;
    for (std::string_view part : Split(entry, '-'))
        if (!part.empty()) words.push_back(part);
    return words;
}

} // namespace

std::optional<double> ParseStrictNumber(std::string_view text, char decimalSeparator) {
    text = Trim(text);
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain.push_back(c);
        } else if (c == decimalSeparator && !point) {
            point = true;
            plain.push_back('.');
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            plain.push_back(text[i]);
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Out of range either way (overflow would smuggle infinity in): not a usable number.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> CheckValue(InputSource& source, const std::string& component, double min, double max,
                                 bool mandatory) {
    const std::optional<std::string> text = source.Text(component);
    if (!text) return std::nullopt;
    if (text->empty()) {
        if (mandatory) source.MarkInvalid(component);
        return std::nullopt;
    }
    std::string typed = *text;
    for (char& c : typed)
        if (c == ',') c = '.';
    const std::optional<double> value = ParseStrictNumber(typed);
    if (!value || *value < min || *value > max) {
        source.MarkInvalid(component);
        return std::nullopt;
    }
    return value;
}

RangedValue GetRangedValue(InputSource& source, const std::string& component, bool mandatory) {
    const std::string filter = "field=" + component;
    const std::string minText = QueryData("/ranges/range", filter, "min");
    const std::string maxText = QueryData("/ranges/range", filter, "max");
    double min = -1.7e308, max = 1.7e308;
    if (!minText.empty()) {
        const auto parsed = ParseStrictNumber(minText);
        if (!parsed) return {std::nullopt, true};
        min = *parsed;
    }
    if (!maxText.empty()) {
        const auto parsed = ParseStrictNumber(maxText);
        if (!parsed) return {std::nullopt, true};
        max = *parsed;
    }
    return {CheckValue(source, component, min, max, mandatory), false};
}

std::optional<double> GetRoughness(const std::string& name) {
    const std::string text = QueryData("/roughnesses/roughness", "name=" + name, "value");
    if (text.empty()) return std::nullopt;
    const auto ra = ParseStrictNumber(text);
    if (!ra) return std::nullopt;
    const double rz = 4.5 * std::pow(*ra, 0.97);
    if (!std::isfinite(rz)) return std::nullopt; // a negative R_a has no real power
    return rz;
}

std::optional<ToleranceZone> GetToleranceZone(const std::string& name, double d) {
    const std::string filter = "name=" + name;
    const std::string gauge = QueryData("/tolerances/zone", filter, "gauge");
    const std::string upperList = QueryData("/tolerances/zone", filter, "upper");
    const std::string lowerList = QueryData("/tolerances/zone", filter, "lower");
    if (gauge.empty() || upperList.empty() || lowerList.empty()) return std::nullopt;

    const char separator = Regional().decimalSeparator;
    std::optional<std::size_t> found;
    const std::vector<std::string_view> entries = Split(gauge, ';');
    for (std::size_t i = 0; i < entries.size() && !found; ++i) {
        const std::vector<std::string_view> words = GaugeWords(Trim(entries[i]));
        if (words.size() < 2) return std::nullopt;
        const auto from = ParseStrictNumber(words[0], separator);
        const auto to = ParseStrictNumber(words[1], separator);
        if (!from || !to) return std::nullopt;
        if (*from < d && d <= *to) found = i;
    }
    if (!found) return std::nullopt;

    const std::size_t k = *found;
    const std::vector<std::string_view> lowers = Split(lowerList, ';');
    const std::vector<std::string_view> uppers = Split(upperList, ';');
    // A list shorter than the gauge list is a fault of the data document, not of the user's choice.
    if (lowers.size() <= k || uppers.size() <= k)
        throw Error("Tolerance zone \"" + name + "\": the deviation lists have no entry " + std::to_string(k + 1) +
                    " for the diameter interval " + std::string(Trim(entries[k])));
    const std::string_view lowerText = Trim(lowers[k]);
    const std::string_view upperText = Trim(uppers[k]);
    if (lowerText.empty() || upperText.empty()) return std::nullopt;
    const auto lower = ParseStrictNumber(lowerText, separator);
    const auto upper = ParseStrictNumber(upperText, separator);
    if (!lower || !upper) return std::nullopt;
    return ToleranceZone{*lower, *upper};
}

std::optional<char> GetLubricationMean(const std::string& name) {
    const std::string identifier =
        QueryData("/lubrication-means/lubrication-mean", "name=" + name, "identifier");
    if (identifier.empty()) return std::nullopt;
    const char letter = identifier.front();
    if (letter == 'M' || letter == 'm') return 'M';
    if (letter == 'O' || letter == 'o') return 'O';
    return std::nullopt;
}

std::optional<std::string> SelectGraphComponent(const std::vector<std::optional<std::string>>& names, double x) {
    std::optional<std::string> chosen;
    double best = 1e308;
    for (const auto& name : names) {
        if (!name) continue;
        const auto number = ParseStrictNumber(*name);
        if (!number) continue;
        const double distance = std::abs(*number - x);
        if (distance < best) {
            best = distance;
            chosen = *name;
        }
    }
    return chosen;
}

double RadPerSecToRevPerMin(double omega) { return omega / (2 * std::numbers::pi) * 60; }
double RevPerMinToRadPerSec(double n) { return n / 60 * 2 * std::numbers::pi; }

namespace {

std::string WithSeparator(std::string text) {
    const char separator = Regional().decimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

// "1.2345E-03" as printf writes it, to "1.2345E-3".
std::string ShortExponent(const std::string& printed) {
    const std::size_t e = printed.find('E');
    if (e == std::string::npos) return printed;
    const int exponent = std::atoi(printed.c_str() + e + 1);
    return printed.substr(0, e + 1) + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

} // namespace

std::string FormatExponent(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4E", value);
    return WithSeparator(ShortExponent(buffer));
}

std::string FormatFixed(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A tiny negative value reads as 0.00, not -0.00.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return WithSeparator(text);
}

std::string FormatGeneral(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        const int exponent = std::atoi(text.c_str() + e + 1);
        text = text.substr(0, e) + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
    }
    return WithSeparator(text);
}

std::string InputLabel(const std::string& component) {
    struct Label {
        const char* component;
        const char* key;
        const char* suffix;
    };
    static const Label labels[] = {
        {controls::ExtLoadEdit, "External Load", " Fmax [N]"},
        {controls::RevolutionsEdit, "Revolutions", " n [rad/s]"},
        {controls::RevPerMinEdit, "Revolutions", " n [1/min]"},
        {controls::ShaftDiameterEdit, "Shaft Diameter", " d [mm]"},
        {controls::BearingLengthEdit, "Bearing Length", " l [mm]"},
        {controls::LubricationMeanCombo, "Lubrication Mean", ""},
        {controls::InputPressureEdit, "Input Pressure", " p0 [Pa]"},
        {controls::InputTemperatureEdit, "Input Temp.", " t0 [°C]"},
        {controls::HoleImpositionPrecisionCombo, "Imposition Precision", ""},
        {controls::ShaftImpositionPrecisionCombo, "Imposition Precision", ""},
        {controls::ShaftRoughnessCombo, "Shaft Roughness", " RaH"},
        {controls::BearingRoughnessCombo, "Bearing Roughness", " RaL"},
        {controls::OilTypeCombo, "Oil Type", ""},
        {controls::ViscosityEdit, "Viscosity", " [m²/s]"},
        {controls::DensityEdit, "Density", " [kg/m³]"},
        {controls::OilTempEdit, "at Temp.", " [°C]"},
        {controls::ExpectedOutputTemperatureEdit, "Exp. Output Temp.", " [°C]"},
    };
    for (const Label& label : labels)
        if (component == label.component) return TranslateUI(label.key) + label.suffix;
    return component;
}

} // namespace tarvisco
