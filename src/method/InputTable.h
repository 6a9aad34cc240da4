#pragma once
// Every input of a calculation, declared once: its window component, its short
// key, unit and meaning, whether it is a number or a list entry, whether the
// calculation requires it, and the field of the typed inputs it fills. The
// command line's keys and help, the design files, the sweeps, the window's
// keyboard order and its mandatory inputs are all read off this table.
#include <string>
#include <string_view>
#include <vector>

#include "Model.h"

namespace tarvisco {

// Component names of the window's controls that the method addresses.
namespace controls {
inline constexpr const char* ShaftDiameterEdit = "ShaftDiameterEdit";
inline constexpr const char* BearingLengthEdit = "BearingLengthEdit";
inline constexpr const char* ShaftRoughnessCombo = "ShaftRoughnessCombo";
inline constexpr const char* BearingRoughnessCombo = "BearingRoughnessCombo";
inline constexpr const char* HoleImpositionPrecisionCombo = "HoleImpositionPrecisionCombo";
inline constexpr const char* ShaftImpositionPrecisionCombo = "ShaftImpositionPrecisionCombo";
inline constexpr const char* ExtLoadEdit = "ExtLoadEdit";
inline constexpr const char* RevolutionsEdit = "RevolutionsEdit";
inline constexpr const char* RevPerMinEdit = "RevPerMinEdit";
inline constexpr const char* LubricationMeanCombo = "LubricationMeanCombo";
inline constexpr const char* InputPressureEdit = "InputPressureEdit";
inline constexpr const char* InputTemperatureEdit = "InputTemperatureEdit";
inline constexpr const char* ExpectedOutputTemperatureEdit = "ExpectedOutputTemperatureEdit";
inline constexpr const char* OilTypeCombo = "OilTypeCombo";
inline constexpr const char* ViscosityEdit = "ViscosityEdit";
inline constexpr const char* DensityEdit = "DensityEdit";
inline constexpr const char* OilTempEdit = "OilTempEdit";
inline constexpr const char* SecondViscosityEdit = "SecondViscosityEdit";
inline constexpr const char* SecondTempEdit = "SecondTempEdit";
// The operating analysis' own input: the bearing material (default when absent).
inline constexpr const char* BearingMaterialCombo = "BearingMaterialCombo";

// The six result texts and the labels of the three criteria.
inline constexpr const char* RelBearingClearanceText = "RelBearingClearanceText";
inline constexpr const char* LubricationCondText = "LubricationCondText";
inline constexpr const char* OilVolumeText = "OilVolumeText";
inline constexpr const char* BearingWarmingText = "BearingWarmingText";
inline constexpr const char* LossPowerText = "LossPowerText";
inline constexpr const char* LubricantTempText = "LubricantTempText";
inline constexpr const char* RelBearingClearanceLabel = "RelBearingClearanceLabel";
inline constexpr const char* LubricationCondLabel = "LubricationCondLabel";
inline constexpr const char* LubricantTempLabel = "LubricantTempLabel";
} // namespace controls

struct InputKey {
    const char* key;       // short key, e.g. "d"
    const char* component; // the window's input name, e.g. "ShaftDiameterEdit"
    const char* unit;      // "" for lists and names
    const char* meaning;   // for --help and the guide
    bool number;           // a typed number (can be swept), not a list entry
    bool mandatory;        // the calculation stops without it
    // The typed field a number fills (the speed in 1/min fills ω); null for lists.
    double BearingInputs::*member;
};

// Every input, in the window's keyboard order.
const std::vector<InputKey>& InputKeyTable();

// The input named by a short key or a window name; nullptr when neither.
const InputKey* FindInputKey(std::string_view name);

// The window component names, in the table's order.
const std::vector<std::string>& InputComponents();

// "d (ShaftDiameterEdit)": how messages name an input.
std::string DescribeInput(const InputKey& key);

// The --help table of keys, one line each.
std::string InputKeyHelp();

} // namespace tarvisco
