#pragma once
// The oil's viscosity-temperature line of Ubbelohde and Walther (ASTM D341):
// lg lg(ν + 0.7) = A − B·lg T, ν in mm²/s, T in K, through two measured points.
#include <optional>

namespace tarvisco {

class WaltherLaw {
public:
    // The line through two points (°C, m²/s); nullopt when they do not fix one:
    // the same temperature twice, a viscosity that is not positive, or one that
    // rises with temperature.
    static std::optional<WaltherLaw> Fit(double t1_C, double nu1_m2_s, double t2_C, double nu2_m2_s);

    // Kinematic viscosity in m²/s at t in °C.
    double Viscosity(double t_C) const;

    double A() const { return A_; }
    double B() const { return B_; }

private:
    WaltherLaw(double A, double B) : A_(A), B_(B) {}
    double A_, B_;
};

// What is wrong with a second point of the line as given (NaN: not given):
// one of the two alone, the first point's temperature again, or a viscosity
// that does not fall as the oil warms. None also when neither is given.
enum class SecondPointFault { None, ViscosityMissing, TemperatureMissing, SameTemperature, NoFallingLine };
SecondPointFault CheckSecondPoint(double t1_C, double nu1_m2_s, double t2_C, double nu2_m2_s);

} // namespace tarvisco
