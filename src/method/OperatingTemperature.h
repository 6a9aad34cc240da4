#pragma once
// The outlet temperature at which the method's own heat balance closes, with
// the oil's viscosity taken at the effective film temperature from its law.
#include <map>
#include <string>

#include "Model.h"
#include "Solve.h"

namespace tarvisco {

struct OperatingTemperature {
    enum class Outcome {
        Converged,     // t_c(t) = t within 0.05 K
        NoEquilibrium, // the balance does not close below 150 °C
        OffChart,      // a chart reading stopped the method on the way (at_C)
    };
    Outcome outcome = Outcome::NoEquilibrium;
    bool walther = false; // the viscosity follows the oil's line; else it is kept as typed
    int iterations = 0;   // passes of the method
    double t_C = BearingInputs::Unset;       // outlet temperature found
    double tEff_C = BearingInputs::Unset;    // (t0 + t) / 2
    double nuEff_m2_s = BearingInputs::Unset;
    double rhoEff_kg_m3 = BearingInputs::Unset;
    double at_C = BearingInputs::Unset; // where the method stopped (OffChart)
    // t_c − t at the state found: within 0.005 K, except where the balance steps
    // across zero with a chart reading's pixel (then that step's size at most).
    double closure_K = BearingInputs::Unset;
    SolveStop stopped;                  // why it stopped there
    BearingInputs inputs;               // the state found (or last tried)
    BearingSolution solution;           // the method at that state

    bool Converged() const { return outcome == Outcome::Converged; }
};

// Brackets the balance between the supply temperature and the method's own
// outlet temperature at it (or 150 °C) and closes it by safeguarded regula
// falsi; every pass is one pure Solve. Never loops without end.
OperatingTemperature SolveOperatingTemperature(const BearingInputs& inputs, ChartReader& charts);

// The oil data of a state: the law's viscosity and the density at the
// effective temperature, with that temperature, when the law applies.
BearingInputs AtOutletTemperature(const BearingInputs& inputs, double t_C);

// The operating temperature's state as the window's edits show it (the
// outlet temperature and, where the oil's law applies, its viscosity, density
// and their temperature, each rounded as shown), over the typed inputs. OperatingTemperatureTexts are these same numbers.
BearingInputs ShownState(const BearingInputs& typed, const OperatingTemperature& found);

// The state found as the window's edits show it, by component name, with this
// decimal separator: the outlet temperature and, where the oil's law applies,
// its viscosity, density and their temperature. ShownState reads these back.
std::map<std::string, std::string> ShownStateTexts(const OperatingTemperature& found, char separator);

} // namespace tarvisco
