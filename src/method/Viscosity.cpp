#include "Viscosity.h"

#include <cmath>

namespace tarvisco {

namespace {

constexpr double Shift = 0.7;       // mm²/s
constexpr double Kelvin = 273.15;   // K at 0 °C
constexpr double MmPerM2 = 1e6;     // mm²/s per m²/s

double W(double nu_mm2_s) { return std::log10(std::log10(nu_mm2_s + Shift)); }

} // namespace

std::optional<WaltherLaw> WaltherLaw::Fit(double t1_C, double nu1_m2_s, double t2_C, double nu2_m2_s) {
    const double T1 = t1_C + Kelvin, T2 = t2_C + Kelvin;
    if (!(T1 > 0 && T2 > 0 && nu1_m2_s > 0 && nu2_m2_s > 0) || T1 == T2) return std::nullopt;
    const double w1 = W(nu1_m2_s * MmPerM2), w2 = W(nu2_m2_s * MmPerM2);
    const double B = (w1 - w2) / (std::log10(T2) - std::log10(T1));
    const double A = w1 + B * std::log10(T1);
    // An oil thins as it warms; a line that says otherwise is a typing error.
    if (!(B > 0) || !std::isfinite(A)) return std::nullopt;
    return WaltherLaw(A, B);
}

SecondPointFault CheckSecondPoint(double t1_C, double nu1_m2_s, double t2_C, double nu2_m2_s) {
    const bool hasNu = !std::isnan(nu2_m2_s), hasT = !std::isnan(t2_C);
    if (!hasNu && !hasT) return SecondPointFault::None;
    if (!hasNu) return SecondPointFault::ViscosityMissing;
    if (!hasT) return SecondPointFault::TemperatureMissing;
    if (t2_C == t1_C) return SecondPointFault::SameTemperature;
    if (!WaltherLaw::Fit(t1_C, nu1_m2_s, t2_C, nu2_m2_s)) return SecondPointFault::NoFallingLine;
    return SecondPointFault::None;
}

double WaltherLaw::Viscosity(double t_C) const {
    const double lgT = std::log10(t_C + Kelvin);
    return (std::pow(10.0, std::pow(10.0, A_ - B_ * lgT)) - Shift) / MmPerM2;
}

} // namespace tarvisco
