#pragma once
// The key quantities of a calculation in the units an engineer reads them in,
// each with its limit and verdict where the method judges it.
#include <string>
#include <vector>

#include "Model.h"

namespace tarvisco {

enum class KeyVerdict { None, Met, NotMet };

struct KeyFigure {
    std::string name;   // dictionary key of the quantity's name
    std::string symbol; // h_min, So, ... as shown
    double value = BearingInputs::Unset;
    std::string unit; // µm, MPa, ... ("" for a pure number)
    int decimals = 2;
    std::string limit; // the method's limit in numbers and symbols ("" when none)
    KeyVerdict verdict = KeyVerdict::None;
};

// attitude_deg: the film's attitude angle when the film was solved (NaN when not).
std::vector<KeyFigure> KeyFigures(const BearingInputs& inputs, const BearingSolution& solution, double attitude_deg,
                                  char decimalSeparator);

} // namespace tarvisco
