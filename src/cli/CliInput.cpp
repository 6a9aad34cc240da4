#include "CliInput.h"

#include <algorithm>
#include <fstream>

#include "Error.h"
#include "Text.h"

namespace tarvisco::cli {

namespace {

std::string Trim(std::string_view text) { return tarvisco::Trim(text, LineBlanks); }

bool IsKnownKey(const std::string& key) {
    const auto& keys = InputKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

const std::vector<std::string>& InputKeys() {
    static const std::vector<std::string> keys = {
        controls::ShaftDiameterEdit,
        controls::BearingLengthEdit,
        controls::ShaftRoughnessCombo,
        controls::BearingRoughnessCombo,
        controls::HoleImpositionPrecisionCombo,
        controls::ShaftImpositionPrecisionCombo,
        controls::ExtLoadEdit,
        controls::RevolutionsEdit,
        controls::RevPerMinEdit,
        controls::LubricationMeanCombo,
        controls::OilTypeCombo,
        controls::InputPressureEdit,
        controls::InputTemperatureEdit,
        controls::ExpectedOutputTemperatureEdit,
        controls::ViscosityEdit,
        controls::DensityEdit,
        controls::OilTempEdit,
        controls::SecondViscosityEdit,
        controls::SecondTempEdit,
        controls::BearingMaterialCombo,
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

IniInputSource::IniInputSource(std::map<std::string, std::string> values, const Installation& installation)
    : texts_(std::move(values)), installation_(installation) {
    using namespace controls;
    const auto given = [&](const char* key) { return texts_.count(key) > 0; };
    // Oil data typed without naming an oil mean the user's own oil.
    const bool ownOilData = given(ViscosityEdit) || given(DensityEdit) || given(OilTempEdit);
    const bool ownOil = !given(OilTypeCombo) && ownOilData;
    for (const char* list : {LubricationMeanCombo, HoleImpositionPrecisionCombo, ShaftImpositionPrecisionCombo,
                             ShaftRoughnessCombo, BearingRoughnessCombo, OilTypeCombo}) {
        if (given(list)) continue;
        const auto choices = ListChoices(list, installation);
        if (!choices) continue;
        // The oil list starts with "Other"; so does an oil of the user's own.
        const int selected = list == std::string(OilTypeCombo) && ownOil ? 0 : choices->selected;
        texts_[list] = choices->names.empty() ? std::string() : choices->names[selected];
    }
    for (const std::string& key : InputKeys()) texts_.try_emplace(key);
    givenRevolutions_ = !texts_[RevolutionsEdit].empty();
    if (const auto oil = OilData(texts_[OilTypeCombo], installation))
        for (const auto& [edit, text] : *oil) texts_[edit] = text;
}

RangedValue IniInputSource::ConvertRevPerMin() {
    if (givenRevolutions_ || texts_[controls::RevPerMinEdit].empty()) return {};
    const SpeedConversion conversion = ConvertSpeed(*this, controls::RevPerMinEdit, installation_);
    if (conversion.speed.value) texts_[controls::RevolutionsEdit] = conversion.converted;
    return conversion.speed;
}

std::optional<std::string> IniInputSource::Text(const std::string& component) {
    const auto it = texts_.find(component);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

void IniInputSource::MarkInvalid(const std::string& component) { marked_.push_back(component); }

void IniInputSource::SetText(const std::string& component, const std::string& text) { texts_[component] = text; }

} // namespace tarvisco::cli
