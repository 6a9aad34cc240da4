#include "CliInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Error.h"
#include "SafeFile.h"
#include "Text.h"

namespace tarvisco::cli {

namespace {

std::string Trim(std::string_view text) { return tarvisco::Trim(text, LineBlanks); }

std::optional<double> Typed(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return ParseStrictNumber(text);
}

bool Blank(const std::string& text) { return tarvisco::Trim(text, ControlsAndBlank).empty(); }

// The two speeds agree when they are the same speed to the 15 digits the window converts with.
bool SameSpeed(const std::string& omegaText, const std::string& nText) {
    const auto omega = Typed(omegaText), n = Typed(nText);
    if (!omega || !n) return false;
    return std::abs(*omega - RevPerMinToRadPerSec(*n)) <= 1e-9 * std::max(std::abs(*omega), 1e-300);
}

bool IsOilDatum(const std::string& component) {
    using namespace controls;
    return component == ViscosityEdit || component == DensityEdit || component == OilTempEdit ||
           component == SecondViscosityEdit || component == SecondTempEdit;
}

} // namespace

const std::vector<std::string>& InputKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const InputKey& key : InputKeyTable()) list.emplace_back(key.component);
        return list;
    }();
    return keys;
}

void GivenInputs::Add(const std::string& name, std::string text, std::string origin, bool swept) {
    const InputKey* key = FindInputKey(name);
    if (!key) throw Error(origin + ": unknown input \"" + Shortened(name) + "\"");
    if (const auto it = values_.find(key->component); it != values_.end())
        throw Error(origin + ": " + DescribeInput(*key) + " is given twice, also at " + it->second.origin);
    const std::string other = key->component == std::string(controls::RevolutionsEdit) ? controls::RevPerMinEdit
                              : key->component == std::string(controls::RevPerMinEdit) ? controls::RevolutionsEdit
                                                                                       : "";
    if (const auto it = values_.find(other); !other.empty() && it != values_.end()) {
        const GivenInput& first = it->second;
        const bool nHere = other == controls::RevolutionsEdit;
        const std::string& omega = nHere ? first.text : text;
        const std::string& n = nHere ? text : first.text;
        if (swept || first.swept || (!Blank(omega) && !Blank(n) && !SameSpeed(omega, n)))
            throw Error(origin + ": the speed is given both as omega and as n, with different values (also at " +
                        first.origin + ")");
    }
    values_[key->component] = GivenInput{std::move(text), std::move(origin), swept};
}

std::map<std::string, std::string> GivenInputs::Texts() const {
    std::map<std::string, std::string> texts;
    for (const auto& [component, given] : values_) texts[component] = given.text;
    return texts;
}

GivenInputs ReadInputFile(const std::filesystem::path& file) {
    // The file the user named may be a pipe (/dev/stdin, <(...)), read within the same bound.
    const FileRead read = ReadRegularFile(file, MaxTextFileBytes, Source::Named);
    if (read.outcome == FileRead::Outcome::Missing) throw Error(file.string() + ": cannot be opened");
    if (!read.ok()) throw Error(file.string() + ": " + read.reason);
    std::istringstream in(read.bytes);
    GivenInputs values;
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
        const std::string where = file.string() + ":" + std::to_string(number);
        if (equals == std::string::npos) throw Error(where + ": unknown input \"" + Shortened(key) + "\"");
        values.Add(key, Trim(text.substr(equals + 1)), where);
    }
    if (in.bad()) throw Error(file.string() + ": cannot be read");
    if (!sawInput) throw Error(file.string() + ": no [input] section");
    return values;
}

void CheckListEntries(const GivenInputs& given, const Installation& installation) {
    using namespace controls;
    const std::pair<const char*, const char*> lists[] = {
        {OilTypeCombo, "oil"},
        {LubricationMeanCombo, "lubrication mean"},
        {HoleImpositionPrecisionCombo, "tolerance zone of the hole"},
        {ShaftImpositionPrecisionCombo, "tolerance zone of the shaft"},
        {ShaftRoughnessCombo, "roughness grade"},
        {BearingRoughnessCombo, "roughness grade"},
    };
    for (const auto& [component, what] : lists) {
        const auto it = given.Values().find(component);
        if (it == given.Values().end() || Blank(it->second.text)) continue;
        const auto choices = ListChoices(component, installation);
        if (!choices) continue;
        const std::vector<std::string>& names = choices->names;
        if (std::find(names.begin(), names.end(), it->second.text) != names.end()) continue;
        std::string known;
        for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
        throw Error(it->second.origin + ": unknown " + what + " \"" + Shortened(it->second.text) + "\"; known: " + known);
    }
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

void IniInputSource::Override(const std::map<std::string, std::string>& values) {
    using namespace controls;
    // The oil first: its data are what the other values change.
    if (const auto oil = values.find(OilTypeCombo); oil != values.end()) {
        texts_[OilTypeCombo] = oil->second;
        if (const auto data = OilData(oil->second, installation_))
            for (const auto& [edit, text] : *data) texts_[edit] = text;
    }
    for (const auto& [component, text] : values) {
        if (component == OilTypeCombo) continue;
        if (IsOilDatum(component) && OilData(texts_[OilTypeCombo], installation_))
            texts_[OilTypeCombo] = installation_.Text("Other");
        if (component == RevolutionsEdit) {
            texts_[RevPerMinEdit].clear();
            givenRevolutions_ = true;
        } else if (component == RevPerMinEdit) {
            texts_[RevolutionsEdit].clear();
            givenRevolutions_ = false;
        }
        texts_[component] = text;
    }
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
