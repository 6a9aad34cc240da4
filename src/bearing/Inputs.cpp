#include "Inputs.h"

#include <algorithm>
#include <cmath>

#include "Analysis.h"
#include "Error.h"
#include "Text.h"
#include "Viscosity.h"

namespace tarvisco {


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

RangedValue GetRangedValue(InputSource& source, const std::string& component, bool mandatory,
                           const Installation& installation) {
    const ValueRange range = RangeOf(component, installation);
    if (range.malformed) return {std::nullopt, true};
    return {CheckValue(source, component, range.min, range.max, mandatory), false};
}

std::optional<ShownUnit> WindowUnit(const std::string& component) {
    // Supply pressure in bar, kinematic viscosity in mm²/s (centistokes, as oils are graded).
    if (component == controls::InputPressureEdit) return ShownUnit{"bar", -5};
    if (component == controls::ViscosityEdit || component == controls::SecondViscosityEdit)
        return ShownUnit{"mm²/s", 6};
    return std::nullopt;
}

std::string InputLabel(const std::string& component, const Installation& installation, bool window) {
    struct Label {
        const char* component;
        const char* key;
        const char* suffix;
    };
    static const Label labels[] = {
        {controls::ExtLoadEdit, "External Load", " Fmax [N]"},
        {controls::RevolutionsEdit, "Angular speed", " ω [rad/s]"},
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
        {controls::SecondViscosityEdit, "Viscosity", " ν₂ [m²/s]"},
        {controls::SecondTempEdit, "at Temp.", " t₂ [°C]"},
    };
    for (const Label& label : labels) {
        if (component != label.component) continue;
        std::string suffix = label.suffix;
        if (const auto unit = WindowUnit(component); window && unit) {
            const auto open = suffix.find('[');
            if (open != std::string::npos) suffix = suffix.substr(0, open + 1) + unit->unit + "]";
        }
        return installation.Text(label.key) + suffix;
    }
    return component;
}

// ---------------------------------------------------------------------------

std::optional<InputChoices> ListChoices(const std::string& component, const Installation& installation) {
    using namespace controls;
    const TDataFeeder* data = installation.data;
    if (!data) return std::nullopt;
    int marked = -1;
    std::optional<std::vector<std::string>> names;
    if (component == OilTypeCombo) {
        names = data->QueryNames("/oils/oil", "default", marked);
        if (!names) return std::nullopt;
        names->insert(names->begin(), installation.Text("Other"));
        return InputChoices{std::move(*names), marked + 1};
    }
    if (component == BearingMaterialCombo) {
        // Shown in the installation's language; either name is read back.
        const OperatingDataOutcome loaded = LoadOperatingData(installation);
        if (!loaded.data) return std::nullopt;
        InputChoices choices;
        for (const BearingMaterial& material : loaded.data->materials) choices.names.push_back(material.shownName);
        choices.selected = loaded.data->defaultMaterial;
        return choices;
    }
    if (component == LubricationMeanCombo)
        names = data->QueryNames("/lubrication-means/lubrication-mean", "default", marked);
    else if (component == HoleImpositionPrecisionCombo)
        names = data->QueryFilteredNames("/tolerances/zone", "type=hole", "default", marked);
    else if (component == ShaftImpositionPrecisionCombo)
        names = data->QueryFilteredNames("/tolerances/zone", "type=shaft", "default", marked);
    else if (component == ShaftRoughnessCombo || component == BearingRoughnessCombo)
        names = data->QueryNames("/roughnesses/roughness", "default", marked);
    if (!names) return std::nullopt;
    const int count = static_cast<int>(names->size());
    return InputChoices{std::move(*names), marked >= 0 && marked < count ? marked : 0};
}

std::optional<std::map<std::string, std::string>> OilData(const std::string& oil, const Installation& installation) {
    if (!installation.data || oil == installation.Text("Other")) return std::nullopt;
    int marked = -1;
    const auto oils = installation.data->QueryNames("/oils/oil", "default", marked);
    if (!oils || std::find(oils->begin(), oils->end(), oil) == oils->end()) return std::nullopt;
    const auto value = [&](const char* attribute) {
        return installation.Record("/oils/oil", "name", oil, attribute).value_or(std::string());
    };
    return std::map<std::string, std::string>{
        {controls::ViscosityEdit, value("viscosity")}, {controls::DensityEdit, value("density")},
        {controls::OilTempEdit, value("temp")},        {controls::SecondViscosityEdit, value("viscosity2")},
        {controls::SecondTempEdit, value("temp2")},
    };
}

SpeedConversion ConvertSpeed(InputSource& source, const std::string& fromComponent, const Installation& installation) {
    SpeedConversion conversion;
    conversion.speed = GetRangedValue(source, fromComponent, false, installation);
    if (conversion.speed.value)
        conversion.converted = ConvertedSpeedText(*conversion.speed.value, fromComponent, installation);
    return conversion;
}

std::string ConvertedSpeedText(double speed, const std::string& fromComponent, const Installation& installation) {
    const double converted =
        fromComponent == controls::RevPerMinEdit ? RevPerMinToRadPerSec(speed) : RadPerSecToRevPerMin(speed);
    // The other edit's text is read back as typed input, which knows "," and "." only.
    const char separator = installation.DecimalSeparator() == ',' ? ',' : '.';
    return FormatGeneral(converted, separator);
}

namespace {

// Ends the reading at a failed input.
struct Failed {
    StopKind stop;
    std::string component;
};

class Reader {
public:
    Reader(InputSource& source, const Installation& installation) : source_(source), installation_(installation) {}

    ReadOutcome Read() {
        ReadOutcome outcome;
        try {
            Inputs(outcome.inputs);
        } catch (const Failed& failed) {
            outcome.stop = failed.stop;
            outcome.component = failed.component;
        }
        return outcome;
    }

private:
    static Failed FailedAt(const RangedValue& ranged, const char* component) {
        return {ranged.rangeMalformed ? StopKind::RangeMalformed : StopKind::InputRejected, component};
    }

    double Ranged(const char* component) {
        const RangedValue ranged = GetRangedValue(source_, component, true, installation_);
        if (!ranged.value) throw FailedAt(ranged, component);
        return *ranged.value;
    }

    // A value that may be left empty; typed, it must pass like any other.
    std::optional<double> Optional(const char* component) {
        const RangedValue ranged = GetRangedValue(source_, component, false, installation_);
        if (!ranged.value && (ranged.rangeMalformed || !Blank(component))) throw FailedAt(ranged, component);
        return ranged.value;
    }

    std::string TextOf(const char* component) { return source_.Text(component).value_or(std::string()); }

    [[noreturn]] void Reject(const char* component) {
        source_.MarkInvalid(component);
        throw Failed{StopKind::InputRejected, component};
    }

    // The window's reading order; each value is kept as soon as it is read.
    void Inputs(BearingInputs& in) {
        using namespace controls;
        in.d_mm = Ranged(ShaftDiameterEdit);
        in.l_mm = Ranged(BearingLengthEdit);
        in.shaftRoughness = TextOf(ShaftRoughnessCombo);
        const auto RzH = GetRoughness(in.shaftRoughness, installation_);
        if (!RzH) Reject(ShaftRoughnessCombo);
        in.bearingRoughness = TextOf(BearingRoughnessCombo);
        in.RzH_um = *RzH;
        const auto RzL = GetRoughness(in.bearingRoughness, installation_);
        if (!RzL) Reject(BearingRoughnessCombo);
        in.RzL_um = *RzL;
        in.holeZone = TextOf(HoleImpositionPrecisionCombo);
        const auto hole = GetToleranceZone(in.holeZone, in.d_mm, installation_);
        if (!hole) Reject(HoleImpositionPrecisionCombo);
        in.EI_um = hole->lower;
        in.ES_um = hole->upper;
        in.material = TextOf(BearingMaterialCombo);
        in.shaftZone = TextOf(ShaftImpositionPrecisionCombo);
        const auto shaft = GetToleranceZone(in.shaftZone, in.d_mm, installation_);
        if (!shaft) Reject(ShaftImpositionPrecisionCombo);
        in.ei_um = shaft->lower;
        in.es_um = shaft->upper;
        in.F_N = Ranged(ExtLoadEdit);
        in.omega_rad_s = Ranged(RevolutionsEdit);
        in.lubricationMean = TextOf(LubricationMeanCombo);
        const auto identifier = GetLubricationMean(in.lubricationMean, installation_);
        if (!identifier) Reject(LubricationMeanCombo);
        in.meanIdentifier = *identifier;
        in.p0_Pa = Ranged(InputPressureEdit);
        in.t0_C = Ranged(InputTemperatureEdit);
        in.t_C = Ranged(ExpectedOutputTemperatureEdit);
        in.nu_m2_s = Ranged(ViscosityEdit);
        in.rhoOil_kg_m3 = Ranged(DensityEdit);
        in.tOil_C = Ranged(OilTempEdit);
        in.oilType = TextOf(OilTypeCombo);
        // An oil is the user's own ("Other") or one of the data document; a name
        // that is neither would be reported as an oil it is not.
        if (!in.oilType.empty() && in.oilType != installation_.Text("Other") &&
            !installation_.Record("/oils/oil", "name", in.oilType, "name"))
            Reject(OilTypeCombo);
        SecondPoint(in);
    }

    // The viscosity at a second temperature is optional: as typed where the
    // source has the edits, else the named oil's from the data document.
    void SecondPoint(BearingInputs& in) {
        using namespace controls;
        std::optional<double> nu2, t2;
        if (source_.Text(SecondViscosityEdit) || source_.Text(SecondTempEdit)) {
            nu2 = Optional(SecondViscosityEdit);
            t2 = Optional(SecondTempEdit);
            // A point that fixes no line is a typing error, not an oil of constant viscosity.
            switch (CheckSecondPoint(in.tOil_C, in.nu_m2_s, t2.value_or(BearingInputs::Unset),
                                     nu2.value_or(BearingInputs::Unset))) {
            case SecondPointFault::None: break;
            case SecondPointFault::ViscosityMissing:
            case SecondPointFault::NoFallingLine: Reject(SecondViscosityEdit);
            case SecondPointFault::TemperatureMissing:
            case SecondPointFault::SameTemperature: Reject(SecondTempEdit);
            }
        } else if (const auto oil = OilData(in.oilType, installation_)) {
            nu2 = ParseStrictNumber(oil->at(SecondViscosityEdit));
            t2 = ParseStrictNumber(oil->at(SecondTempEdit));
        }
        // Both or none: one alone fixes no line.
        if (nu2 && t2) {
            in.nu2_m2_s = *nu2;
            in.t2_C = *t2;
        }
    }

    bool Blank(const char* component) { return Trim(TextOf(component), ControlsAndBlank).empty(); }

    InputSource& source_;
    const Installation& installation_;
};

} // namespace

ReadOutcome ReadInputs(InputSource& source, const Installation& installation) {
    return Reader(source, installation).Read();
}

std::string LengthRatioMessage(double ld, const CurveSpan& span, const Installation& installation) {
    const char separator = installation.DecimalSeparator();
    return installation.Text(errors::LengthRatioOffCharts) + ": l/d = " + FormatShort(ld, separator) + " (" +
           installation.Text("ERR:LD_CHART_SPAN") + " l/d = " + FormatShort(span.low, separator) + " \u2013 " +
           FormatShort(span.high, separator) + ")";
}

std::string RejectedInputMessage(StopKind stop, const std::string& component, const Installation& installation) {
    if (stop == StopKind::RangeMalformed)
        return installation.Text(errors::RangeMalformed) + ": " + InputLabel(component, installation) + " (" +
               component + ")";
    return installation.Text(errors::InputRejected) + ": " + InputLabel(component, installation) + " (" + component +
           ")";
}

} // namespace tarvisco
