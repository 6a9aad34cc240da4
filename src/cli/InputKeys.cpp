#include "InputKeys.h"

#include "Inputs.h"

namespace tarvisco::cli {

const std::vector<InputKey>& InputKeyTable() {
    using namespace controls;
    static const std::vector<InputKey> table = {
        {"d", ShaftDiameterEdit, "mm", "shaft diameter", true},
        {"l", BearingLengthEdit, "mm", "bearing length", true},
        {"Ra_shaft", ShaftRoughnessCombo, "", "roughness grade of the shaft (Ra in µm, as listed)", false},
        {"Ra_bearing", BearingRoughnessCombo, "", "roughness grade of the bearing (Ra in µm, as listed)", false},
        {"hole", HoleImpositionPrecisionCombo, "", "tolerance zone of the hole, e.g. H7", false},
        {"shaft", ShaftImpositionPrecisionCombo, "", "tolerance zone of the shaft, e.g. f7", false},
        {"F", ExtLoadEdit, "N", "external load", true},
        {"omega", RevolutionsEdit, "rad/s", "angular speed (or n)", true},
        {"n", RevPerMinEdit, "1/min", "speed (or omega)", true},
        {"feed", LubricationMeanCombo, "", "lubrication mean, e.g. Oil hole", false},
        {"oil", OilTypeCombo, "", "oil type, e.g. ISO VG 46; Other for an oil of your own", false},
        {"p0", InputPressureEdit, "Pa", "supply pressure", true},
        {"t0", InputTemperatureEdit, "°C", "supply temperature", true},
        {"t", ExpectedOutputTemperatureEdit, "°C", "expected outlet temperature", true},
        {"nu", ViscosityEdit, "m²/s", "kinematic viscosity of the oil ...", true},
        {"rho", DensityEdit, "kg/m³", "... its density ...", true},
        {"t_oil", OilTempEdit, "°C", "... at this temperature", true},
        {"nu2", SecondViscosityEdit, "m²/s", "viscosity at a second temperature (oil of your own) ...", true},
        {"t2", SecondTempEdit, "°C", "... and that temperature", true},
        {"material", BearingMaterialCombo, "", "bearing material, as listed", false},
    };
    return table;
}

const InputKey* FindInputKey(std::string_view name) {
    for (const InputKey& key : InputKeyTable())
        if (name == key.key || name == key.component) return &key;
    return nullptr;
}

std::string DescribeInput(const InputKey& key) { return std::string(key.key) + " (" + key.component + ")"; }

std::string InputKeyHelp() {
    std::string help;
    for (const InputKey& key : InputKeyTable()) {
        std::string line = "  " + std::string(key.key);
        line.resize(13, ' ');
        line += key.component;
        line.resize(45, ' ');
        line += key.meaning;
        if (*key.unit) line += std::string(" [") + key.unit + "]";
        help += line + "\n";
    }
    return help;
}

} // namespace tarvisco::cli
