#include "Lookups.h"

#include <cmath>

#include "Error.h"
#include "InputTable.h"
#include "Numbers.h"
#include "Text.h"

namespace tarvisco {

namespace {

std::string TrimBlanks(std::string_view text) { return Trim(text, ControlsAndBlank); }

// Words separated by runs of "-".
std::vector<std::string> GaugeWords(std::string_view entry) {
    std::vector<std::string> words;
    for (std::string& part : Split(entry, '-'))
        if (!part.empty()) words.push_back(std::move(part));
    return words;
}

} // namespace

ValueRange RangeOf(const std::string& component, const Installation& installation) {
    const auto record = [&](const std::string& field, const char* bound) {
        return installation.Record("/ranges/range", "field", field, bound);
    };
    // The speed in 1/min is checked against the range of the speed in rad/s
    // it becomes, so that every n accepted gives an accepted ω; its own record
    // serves only where ω has none.
    std::string field = component;
    bool fromOmega = false;
    if (component == controls::RevPerMinEdit && record(controls::RevolutionsEdit, "min")) {
        field = controls::RevolutionsEdit;
        fromOmega = true;
    }
    ValueRange range;
    const std::string minText = record(field, "min").value_or(std::string());
    const std::string maxText = record(field, "max").value_or(std::string());
    if (!minText.empty()) {
        const auto parsed = ParseStrictNumber(minText);
        if (!parsed) return {range.min, range.max, true};
        range.min = fromOmega ? RadPerSecToRevPerMin(*parsed) : *parsed;
    }
    if (!maxText.empty()) {
        const auto parsed = ParseStrictNumber(maxText);
        if (!parsed) return {range.min, range.max, true};
        range.max = fromOmega ? RadPerSecToRevPerMin(*parsed) : *parsed;
    }
    // A range no value can meet is the data document's fault, not the user's.
    if (range.min > range.max) range.malformed = true;
    return range;
}

std::optional<double> GetRoughness(const std::string& name, const Installation& installation) {
    const std::string text =
        installation.Record("/roughnesses/roughness", "name", name, "value").value_or(std::string());
    if (text.empty()) return std::nullopt;
    const auto ra = ParseStrictNumber(text);
    if (!ra) return std::nullopt;
    const double rz = RoughnessRz(*ra);
    if (!std::isfinite(rz)) return std::nullopt; // a negative R_a has no real power
    return rz;
}

std::optional<ToleranceZone> GetToleranceZone(const std::string& name, double d, const Installation& installation) {
    const auto zone = [&](const char* attribute) {
        return installation.Record("/tolerances/zone", "name", name, attribute).value_or(std::string());
    };
    const std::string gauge = zone("gauge");
    const std::string upperList = zone("upper");
    const std::string lowerList = zone("lower");
    if (gauge.empty() || upperList.empty() || lowerList.empty()) return std::nullopt;

    const char separator = installation.DecimalSeparator();
    std::optional<std::size_t> found;
    const std::vector<std::string> entries = Split(gauge, ';');
    for (std::size_t i = 0; i < entries.size() && !found; ++i) {
        const std::vector<std::string> words = GaugeWords(TrimBlanks(entries[i]));
        if (words.size() < 2) return std::nullopt;
        const auto from = ParseStrictNumber(words[0], separator);
        const auto to = ParseStrictNumber(words[1], separator);
        if (!from || !to) return std::nullopt;
        if (*from < d && d <= *to) found = i;
    }
    if (!found) return std::nullopt;

    const std::size_t k = *found;
    const std::vector<std::string> lowers = Split(lowerList, ';');
    const std::vector<std::string> uppers = Split(upperList, ';');
    // A list shorter than the gauge list is a fault of the data document, not of the user's choice.
    if (lowers.size() <= k || uppers.size() <= k)
        throw Error("Tolerance zone \"" + name + "\": the deviation lists have no entry " + std::to_string(k + 1) +
                    " for the diameter interval " + TrimBlanks(entries[k]));
    const std::string lowerText = TrimBlanks(lowers[k]);
    const std::string upperText = TrimBlanks(uppers[k]);
    if (lowerText.empty() || upperText.empty()) return std::nullopt;
    const auto lower = ParseStrictNumber(lowerText, separator);
    const auto upper = ParseStrictNumber(upperText, separator);
    if (!lower || !upper) return std::nullopt;
    return ToleranceZone{*lower, *upper};
}

std::optional<char> GetLubricationMean(const std::string& name, const Installation& installation) {
    const std::string identifier =
        installation.Record("/lubrication-means/lubrication-mean", "name", name, "identifier").value_or(std::string());
    if (identifier.empty()) return std::nullopt;
    const char letter = identifier.front();
    if (letter == 'M' || letter == 'm') return 'M';
    if (letter == 'O' || letter == 'o') return 'O';
    return std::nullopt;
}

} // namespace tarvisco
