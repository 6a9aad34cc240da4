#include "OperatingTemperature.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Compute.h"
#include "Inputs.h"
#include "Numbers.h"
#include "Present.h"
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
        const double tEff = (inputs.t0_C + t_C) / 2;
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
        found.tEff_C = (inputs.t0_C + found.t_C) / 2;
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

    // Regula falsi with the Illinois halving; a bisection step whenever the
    // secant would crawl. The bracket holds the sign change throughout.
    // gl, gh weigh the secant (Illinois halves them); fl, fh are the balance's
    // true values at the bracket's ends.
    int side = 0;
    double gl = *gLo, gh = *gHi, fl = *gLo, fh = *gHi;
    while (found.iterations < MaxPasses) {
        double t = (lo * gh - hi * gl) / (gh - gl);
        if (!(t > lo && t < hi)) t = (lo + hi) / 2;
        const std::optional<double> g = balance(t);
        if (!g) return found;
        if (std::abs(*g) <= tolerance) return converged();
        if (*g > 0) {
            lo = t;
            gl = fl = *g;
            if (side == 1) gh /= 2;
            side = 1;
        } else {
            hi = t;
            gh = fh = *g;
            if (side == -1) gl /= 2;
            side = -1;
        }
        if (hi - lo < 1e-6) {
            // The balance steps across zero where a chart reading moves to the
            // next pixel: it closes there, on the side nearer to balance.
            if (!balance(std::abs(fl) <= std::abs(fh) ? lo : hi)) return found;
            return converged();
        }
    }
    found.outcome = OperatingTemperature::Outcome::NoEquilibrium;
    return found;
}

namespace {

// How the edits show the state found; the numbers the method runs at are read
// back from these same texts.
std::string ShownT(double t_C, char separator) { return FormatFixed(t_C, 2, separator); }
std::string ShownNu(double nu, char separator) { return FormatExponent(nu, separator); }
std::string ShownRho(double rho, char separator) { return FormatFixed(rho, 2, separator); }

double ReadBack(const std::string& text) {
    return ParseStrictNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

BearingInputs ShownState(const BearingInputs& typed, const OperatingTemperature& found) {
    BearingInputs state = typed;
    state.t_C = ReadBack(ShownT(found.t_C, '.'));
    if (found.walther) {
        state.nu_m2_s = ReadBack(ShownNu(found.nuEff_m2_s, '.'));
        state.rhoOil_kg_m3 = ReadBack(ShownRho(found.rhoEff_kg_m3, '.'));
        state.tOil_C = ReadBack(ShownT(found.tEff_C, '.'));
        state.viscosityFromLaw = true;
    }
    return state;
}

std::map<std::string, std::string> OperatingTemperatureTexts(const OperatingTemperature& found,
                                                             const Installation& installation) {
    const char separator = installation.DecimalSeparator();
    std::map<std::string, std::string> texts = {
        {controls::ExpectedOutputTemperatureEdit, ShownT(found.t_C, separator)},
    };
    if (found.walther) {
        texts[controls::ViscosityEdit] = ShownNu(found.nuEff_m2_s, separator);
        texts[controls::DensityEdit] = ShownRho(found.rhoEff_kg_m3, separator);
        texts[controls::OilTempEdit] = ShownT(found.tEff_C, separator);
    }
    return texts;
}

std::string OperatingTemperatureMessage(const OperatingTemperature& found, const Installation& installation) {
    switch (found.outcome) {
    case OperatingTemperature::Outcome::Converged: return {};
    case OperatingTemperature::Outcome::NoEquilibrium: return installation.Text("ERR:NO_THERMAL_EQUILIBRIUM");
    case OperatingTemperature::Outcome::OffChart:
        return installation.Text("ERR:OPERATING_TEMPERATURE_OFF_CHART") +
               " (t = " + FormatFixed(found.at_C, 2, installation.DecimalSeparator()) +
               " °C): " + StopMessage(found.stopped, installation);
    }
    return {};
}

void ShowNoOperatingTemperature(const OperatingTemperature& found, ComputeResult& result, ResultSink& sink,
                                const Installation& installation) {
    if (found.Converged() || !result.completed) return;
    result.temperatureMet = false;
    result.ok = false;
    for (const std::string& line :
         {OperatingTemperatureMessage(found, installation), installation.Text("ADV:NO_OPERATING_TEMPERATURE")}) {
        result.advice.push_back(line);
        result.problemText = AppendProblem(result.problemText, line);
    }
    sink.SetProblemText(result.problemText);
    sink.Highlight(controls::LubricantTempLabel);
    sink.Highlight(controls::LubricantTempText);
}

} // namespace tarvisco
