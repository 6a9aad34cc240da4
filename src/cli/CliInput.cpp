#include "CliInput.h"

#include <algorithm>
#include <fstream>

#include "Error.h"
#include "Services.h"
#include "Translation.h"

namespace tarvisco::cli {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsKnownKey(const std::string& key) {
    const auto& keys = InputKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The name a list preselects: the last record marked "default", else the first.
std::string Preselected(const std::optional<std::vector<std::string>>& names, int marked) {
    if (!names || names->empty()) return {};
    const int index = marked >= 0 && marked < static_cast<int>(names->size()) ? marked : 0;
    return (*names)[index];
}

} // namespace

const std::vector<std::string>& InputKeys() {
    static const std::vector<std::string> keys = {
        controls::ShaftDiameterEdit,    controls::BearingLengthEdit,
        controls::ShaftRoughnessCombo,  controls::BearingRoughnessCombo,
        controls::HoleImpositionPrecisionCombo, controls::ShaftImpositionPrecisionCombo,
        controls::ExtLoadEdit,          controls::RevolutionsEdit,
        controls::RevPerMinEdit,        controls::LubricationMeanCombo,
        controls::OilTypeCombo,         controls::InputPressureEdit,
        controls::InputTemperatureEdit, controls::ExpectedOutputTemperatureEdit,
        controls::ViscosityEdit,        controls::DensityEdit,
        controls::OilTempEdit,
    };
    return keys;
}

std::map<std::string, std::string> ReadInputFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be opened");
    std::map<std::string, std::string> values;
    std::string line;
    bool inInput = false, sawInput = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3); // UTF-8 byte order mark
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            inInput = Trim(text.substr(1, text.size() - 2)) == "input";
            sawInput = sawInput || inInput;
            continue;
        }
        if (!inInput) continue;
        const auto equals = text.find('=');
        const std::string key = Trim(text.substr(0, equals));
        if (equals == std::string::npos || !IsKnownKey(key))
            throw Error(file.string() + ":" + std::to_string(number) + ": unknown input \"" + key + "\"");
        values[key] = Trim(text.substr(equals + 1));
    }
    if (in.bad()) throw Error(file.string() + ": cannot be read");
    if (!sawInput) throw Error(file.string() + ": no [input] section");
    return values;
}

IniInputSource::IniInputSource(std::map<std::string, std::string> values) : texts_(std::move(values)) {
    using namespace controls;
    std::vector<std::string> givenKeys;
    for (const auto& entry : texts_) givenKeys.push_back(entry.first);
    const auto given = [&](const char* key) {
        return std::find(givenKeys.begin(), givenKeys.end(), key) != givenKeys.end();
    };
    for (const std::string& key : InputKeys()) texts_.try_emplace(key);
    givenRevolutions_ = !texts_[RevolutionsEdit].empty();

    if (DataFeeder) {
        int marked = -1;
        if (!given(LubricationMeanCombo)) {
            const auto names = DataFeeder->QueryNames("/lubrication-means/lubrication-mean", "default", marked);
            texts_[LubricationMeanCombo] = Preselected(names, marked);
        }
        if (!given(HoleImpositionPrecisionCombo)) {
            const auto names = DataFeeder->QueryFilteredNames("/tolerances/zone", "type=hole", "default", marked);
            texts_[HoleImpositionPrecisionCombo] = Preselected(names, marked);
        }
        if (!given(ShaftImpositionPrecisionCombo)) {
            const auto names = DataFeeder->QueryFilteredNames("/tolerances/zone", "type=shaft", "default", marked);
            texts_[ShaftImpositionPrecisionCombo] = Preselected(names, marked);
        }
        const auto grades = DataFeeder->QueryNames("/roughnesses/roughness", "default", marked);
        if (!given(ShaftRoughnessCombo)) texts_[ShaftRoughnessCombo] = Preselected(grades, marked);
        if (!given(BearingRoughnessCombo)) texts_[BearingRoughnessCombo] = Preselected(grades, marked);
    }

    // The oil list starts with "Other"; its default is the marked oil, else "Other".
    const std::string other = TranslateUI("Other");
    std::vector<std::string> oils;
    if (DataFeeder) {
        int marked = -1;
        if (auto names = DataFeeder->QueryNames("/oils/oil", "default", marked)) oils = std::move(*names);
        if (!given(OilTypeCombo)) {
            // Oil data typed without naming an oil mean the user's own oil.
            const bool ownData = given(ViscosityEdit) || given(DensityEdit) || given(OilTempEdit);
            texts_[OilTypeCombo] = marked >= 0 && !ownData ? oils[marked] : other;
        }
    }
    const std::string& oil = texts_[OilTypeCombo];
    if (oil != other && std::find(oils.begin(), oils.end(), oil) != oils.end()) {
        const std::string filter = "name=" + oil;
        texts_[ViscosityEdit] = DataFeeder->QueryValue("/oils/oil", filter, "viscosity");
        texts_[DensityEdit] = DataFeeder->QueryValue("/oils/oil", filter, "density");
        texts_[OilTempEdit] = DataFeeder->QueryValue("/oils/oil", filter, "temp");
    }
}

RangedValue IniInputSource::ConvertRevPerMin() {
    if (givenRevolutions_ || texts_[controls::RevPerMinEdit].empty()) return {};
    RangedValue n = GetRangedValue(*this, controls::RevPerMinEdit, false);
    if (n.value) texts_[controls::RevolutionsEdit] = FormatGeneral(RevPerMinToRadPerSec(*n.value));
    return n;
}

std::optional<std::string> IniInputSource::Text(const std::string& component) {
    const auto it = texts_.find(component);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

void IniInputSource::MarkInvalid(const std::string& component) { marked_.push_back(component); }

} // namespace tarvisco::cli
