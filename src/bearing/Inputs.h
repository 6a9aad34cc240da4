#pragma once
// Reading the method's inputs from what the user typed and chose: the checks
// against the data document's ranges, the lookups of grades, zones and
// lubrication means, and the lists and oil data the input controls offer.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "InstallationContext.h"
#include "Model.h"
#include "Numbers.h"
#include "Solve.h"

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

// Where the inputs are typed and chosen.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Text of the edit or combo box with this component name as the user sees
    // it (UTF-8); nullopt when there is no such edit or combo box.
    virtual std::optional<std::string> Text(const std::string& component) = 0;
    // The input was rejected: mark it (red background) and give it the focus.
    virtual void MarkInvalid(const std::string& component) = 0;
    // Every edit and combo box of the two parameter boxes back to normal.
    virtual void ResetInputMarks() = 0;
};

// The window label of an input as the user sees it (translated, with its unit
// suffix), e.g. "Shaft Diameter d [mm]" for "ShaftDiameterEdit"; the component
// name itself for an unknown one.
std::string InputLabel(const std::string& component, const Installation& installation = CurrentInstallation());

// The text of the control, "," read as ".", judged against [min, max]. An empty
// text is marked only when mandatory; a missing control is never marked.
std::optional<double> CheckValue(InputSource& source, const std::string& component, double min, double max,
                                 bool mandatory);

// A number's permitted range from the data document; malformed when a bound
// is no number or min > max.
struct ValueRange {
    double min = -1.7e308;
    double max = 1.7e308;
    bool malformed = false;
    bool Admits(double value) const { return !malformed && value >= min && value <= max; }
};
ValueRange RangeOf(const std::string& component, const Installation& installation);

// Outcome of GetRangedValue: the malformed range record ends without a mark.
struct RangedValue {
    std::optional<double> value;
    bool rangeMalformed = false;
};
// CheckValue within the range record of the component in the data document.
RangedValue GetRangedValue(InputSource& source, const std::string& component, bool mandatory,
                           const Installation& installation = CurrentInstallation());

// R_z in µm of a roughness grade: 4.5 · R_a^0.97.
std::optional<double> GetRoughness(const std::string& name, const Installation& installation = CurrentInstallation());

struct ToleranceZone {
    double lower = 0; // µm
    double upper = 0; // µm
};
// Deviations of the zone for diameter d (mm). Raises Error when the zone's
// "lower" or "upper" list is shorter than its gauge list at the entry found.
std::optional<ToleranceZone> GetToleranceZone(const std::string& name, double d,
                                              const Installation& installation = CurrentInstallation());

// 'M' or 'O', from the first letter of the lubrication mean's identifier.
std::optional<char> GetLubricationMean(const std::string& name,
                                       const Installation& installation = CurrentInstallation());

// ---------------------------------------------------------------------------
// What the input controls offer, the same for the window and the command line.

struct InputChoices {
    std::vector<std::string> names;
    int selected = 0; // the preselected entry: the last one marked "default", else the first
};
// The list of a combo box (OilTypeCombo starts with "Other", preselected when
// no oil is marked); nullopt when the data document is not loaded or the
// component is no list.
std::optional<InputChoices> ListChoices(const std::string& component, const Installation& installation);

// Viscosity, density and temperature texts of an oil of the data document, and
// its viscosity at a second temperature (empty when the document has none), by
// the component names of their edits; nullopt for "Other" or an unknown oil.
std::optional<std::map<std::string, std::string>> OilData(const std::string& oil, const Installation& installation);

// Leaving a speed edit: its value (not mandatory, marked when rejected)
// converted into the other speed edit's unit, as that edit shows it.
struct SpeedConversion {
    RangedValue speed;
    std::string converted; // "" when speed has no value
};
SpeedConversion ConvertSpeed(InputSource& source, const std::string& fromComponent, const Installation& installation);

// ---------------------------------------------------------------------------
// The reader: every input in the window's reading order, the first failure
// marks its control and ends the reading.

struct ReadOutcome {
    BearingInputs inputs;           // what was read before any failure
    StopKind stop = StopKind::None; // None, InputRejected or RangeMalformed
    std::string component;          // the input that failed
};
// Raises Error when the data document's deviation lists are shorter than its gauge list.
ReadOutcome ReadInputs(InputSource& source, const Installation& installation);

// The span of l/d that a chart's curves cover, by their numeric names.
struct CurveSpan {
    Chart chart;
    double low = 0;
    double high = 0;
};
// How far beyond its curves a chart is still read with its nearest curve.
inline constexpr double CurveSpanMargin = 0.10;
// The first chart the method reads for this bearing (by its lubrication mean)
// whose curves an l/d lies more than CurveSpanMargin outside of; nullopt when
// every such chart covers it (or has no numbered curve to judge by).
std::optional<CurveSpan> LengthRatioOffCharts(double ld, char meanIdentifier, ChartReader& charts);
// "<ERR:LD_OFF_CHARTS>: l/d = 0.04 (<the charts cover> l/d = 0.2 – 2)".
std::string LengthRatioMessage(double ld, const CurveSpan& span, const Installation& installation);

// The message of a failed input: "<ERR:INPUT_REJECTED>: <label> (<component>)",
// or the malformed range record named.
std::string RejectedInputMessage(StopKind stop, const std::string& component, const Installation& installation);

} // namespace tarvisco
