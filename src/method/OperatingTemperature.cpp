#include "OperatingTemperature.h"

#include <cmath>
#include <limits>
#include <optional>

#include "InputTable.h"
#include "Numbers.h"
#include "RootFinder.h"
#include "Viscosity.h"

namespace tarvisco {

namespace {

std::optional<WaltherLaw> LawOf(const BearingInputs& in) {
    return WaltherLaw::Fit(in.tOil_C, in.nu_m2_s, in.t2_C, in.nu2_m2_s);
}

} // namespace

BearingInputs AtOutletTemperature(const BearingInputs& inputs, double t_C) {
    BearingInputs state = inputs;
    state.t_C = t_C;
    if (const auto law = LawOf(inputs)) {
        const double tEff = EffectiveTemperature(inputs.t0_C, t_C);
        state.nu_m2_s = law->Viscosity(tEff);
        state.rhoOil_kg_m3 = inputs.rhoOil_kg_m3 - method::DensityPerKelvin * (tEff - inputs.tOil_C);
        state.tOil_C = tEff;
        state.viscosityFromLaw = true;
    }
    return state;
}

OperatingTemperature SolveOperatingTemperature(const BearingInputs& inputs, ChartReader& charts) {
    OperatingTemperature found;
    found.walther = LawOf(inputs).has_value();
    constexpr int MaxPasses = 200;

    // g(t) = t_c(t) − t; a stop of the method ends the search where it happened.
    const auto balance = [&](double t) -> std::optional<double> {
        ++found.iterations;
        found.inputs = AtOutletTemperature(inputs, t);
        found.solution = Solve(found.inputs, charts);
        found.t_C = t;
        if (!found.solution.Complete()) {
            found.outcome = OperatingTemperature::Outcome::OffChart;
            found.at_C = t;
            found.stopped = found.solution.stopped;
            return std::nullopt;
        }
        return found.solution.tc_C - t;
    };
    const auto converged = [&] {
        found.outcome = OperatingTemperature::Outcome::Converged;
        found.closure_K = found.solution.tc_C - found.t_C;
        found.tEff_C = EffectiveTemperature(inputs.t0_C, found.t_C);
        found.nuEff_m2_s = found.inputs.nu_m2_s;
        found.rhoEff_kg_m3 = inputs.rhoOil_kg_m3 - method::DensityPerKelvin * (found.tEff_C - inputs.tOil_C);
        return found;
    };
    const double limit = method::OperatingTemperatureLimit;
    // Closed ten times tighter than required, so that the state still closes
    // once the window shows its temperatures to 0.01 K.
    const double tolerance = method::BalanceTolerance / 10;
    if (!(inputs.t0_C < limit)) return found;

    // At the supply temperature the oil only warms: the root lies above it, and
    // no higher than the outlet temperature the method gives there (t_c falls as
    // the oil thins).
    double lo = inputs.t0_C;
    std::optional<double> gLo = balance(lo);
    if (!gLo) return found;
    if (std::abs(*gLo) <= tolerance) return converged();
    if (*gLo < 0) {
        // Heat flows into the oil nowhere: only a supply hotter than its own outlet gets here.
        found.outcome = OperatingTemperature::Outcome::NoEquilibrium;
        return found;
    }
    double hi = std::min(lo + *gLo, limit);
    std::optional<double> gHi = balance(hi);
    if (!gHi) return found;
    if (*gHi > 0 && hi < limit) {
        hi = limit;
        gHi = balance(hi);
        if (!gHi) return found;
    }
    if (*gHi > 0) {
        found.outcome = OperatingTemperature::Outcome::NoEquilibrium;
        return found;
    }
    if (std::abs(*gHi) <= tolerance) return converged();

    // Regula falsi with the Illinois halving; the bracket holds the sign change throughout.
    const RootFound root =
        FindRoot(balance, Bracket{lo, hi, *gLo, *gHi}, RootSearch{1e-6, MaxPasses - found.iterations, false},
                 [&](double g) { return std::abs(g) <= tolerance; });
    switch (root.why) {
    case RootFound::Why::Converged: return converged();
    case RootFound::Why::Failed: return found;
    case RootFound::Why::Narrow: {
        // The balance steps across zero where a chart reading moves to the
        // next pixel: it closes there, on the side nearer to balance.
        const Bracket& k = root.bracket;
        if (!balance(std::abs(k.fLo) <= std::abs(k.fHi) ? k.lo : k.hi)) return found;
        return converged();
    }
    case RootFound::Why::Passes: break;
    }
    found.outcome = OperatingTemperature::Outcome::NoEquilibrium;
    return found;
}

std::map<std::string, std::string> ShownStateTexts(const OperatingTemperature& found, char separator) {
    std::map<std::string, std::string> texts = {
        {controls::ExpectedOutputTemperatureEdit, FormatFixed(found.t_C, 2, separator)},
    };
    if (found.walther) {
        texts[controls::ViscosityEdit] = FormatExponent(found.nuEff_m2_s, separator);
        texts[controls::DensityEdit] = FormatFixed(found.rhoEff_kg_m3, 2, separator);
        texts[controls::OilTempEdit] = FormatFixed(found.tEff_C, 2, separator);
    }
    return texts;
}

BearingInputs ShownState(const BearingInputs& typed, const OperatingTemperature& found) {
    BearingInputs state = typed;
    const auto texts = ShownStateTexts(found, '.');
    const auto read = [&](const char* component) {
        return ParseStrictNumber(texts.at(component)).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    state.t_C = read(controls::ExpectedOutputTemperatureEdit);
    if (found.walther) {
        state.nu_m2_s = read(controls::ViscosityEdit);
        state.rhoOil_kg_m3 = read(controls::DensityEdit);
        state.tOil_C = read(controls::OilTempEdit);
        state.viscosityFromLaw = true;
    }
    return state;
}

} // namespace tarvisco
