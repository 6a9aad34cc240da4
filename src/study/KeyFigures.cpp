#include "KeyFigures.h"

#include <cmath>

#include "Numbers.h"

namespace tarvisco {

std::vector<KeyFigure> KeyFigures(const BearingInputs& in, const BearingSolution& s, double attitude_deg, char sep) {
    const auto verdict = [&](Stage needed, bool met) {
        return s.stage >= needed ? (met ? KeyVerdict::Met : KeyVerdict::NotMet) : KeyVerdict::None;
    };
    const auto fixed = [&](double v, int decimals) { return FormatFixed(v, decimals, sep); };
    const double rz = in.RzH_um + in.RzL_um;
    const double meanPressure = MeanPressure(in.F_N, in.l_mm, in.d_mm); // N/mm² = MPa
    const double tEff = EffectiveTemperature(in.t0_C, in.t_C);
    std::vector<KeyFigure> f;
    f.push_back({"Minimum oil film thickness", "h_min", s.hMin_um, "µm", 2, "> R_zH + R_zL = " + fixed(rz, 2) + " µm",
                 verdict(Stage::FilmThickness, s.lubricationMet)});
    f.push_back({"Sommerfeld number", "So", s.So, "", 3,
                 fixed(method::SommerfeldMin, 1) + " … " + fixed(method::SommerfeldMax, 0),
                 verdict(Stage::Sommerfeld, s.sommerfeldInRange)});
    f.push_back({"Relative eccentricity", "λ", s.lambda, "", 3, "", KeyVerdict::None});
    f.push_back({"Attitude angle", "β", attitude_deg, "°", 1, "", KeyVerdict::None});
    f.push_back({"Mean specific load", "p̄", meanPressure, "MPa", 3, "", KeyVerdict::None});
    f.push_back({"Kinematic viscosity", "ν", in.nu_m2_s * 1e6, "mm²/s", 2, "", KeyVerdict::None});
    f.push_back({"Dynamic viscosity", "η", s.eta_Pa_s * 1e3, "mPa·s", 2, "", KeyVerdict::None});
    f.push_back({"Total oil flow", "Q", s.Qc_m3_s * 6e4, "l/min", 3, "", KeyVerdict::None});
    f.push_back({"Friction Power Loss", "P", s.P_W, "W", 1, "", KeyVerdict::None});
    f.push_back({"Computed outlet temperature", "t_c", s.tc_C, "°C", 1,
                 "|t_c − t| ≤ " + fixed(method::TemperatureTolerance, 0) + " K, < " +
                     fixed(method::TemperatureLimit, 0) + " °C",
                 verdict(Stage::Warming, s.temperature.met)});
    f.push_back({"Outlet temperature", "t", in.t_C, "°C", 1, "", KeyVerdict::None});
    f.push_back({"Effective film temperature", "t_eff", tEff, "°C", 1, "", KeyVerdict::None});
    f.push_back({"Relative Bearing Clearance", "ψ", s.psi * 1e3, "‰", 3, "", KeyVerdict::None});
    f.push_back({"Mean relative clearance of the fit", "ψ_m", s.psiM * 1e3, "‰", 3,
                 "|ψ − ψ_m| ≤ " + fixed(method::ClearanceTolerance * 1e3, 1) + " ‰",
                 verdict(Stage::Clearance, s.clearanceMet)});
    return f;
}

} // namespace tarvisco
