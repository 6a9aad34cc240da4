#pragma once
// The bearing calculation without any toolkit. The desktop window, the
// command-line calculator and the tests each provide an input source and a
// result sink; chart readings and the report go through replaceable interfaces.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EmpiricalGraph.h"

namespace tarvisco {

// ---------------------------------------------------------------------------
// Component names of the window's controls that the calculation addresses.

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

// The six result texts in the order of the result box.
const std::vector<std::string>& ResultTextNames();

// The window label of an input as the user sees it (translated, with its unit
// suffix), e.g. "Shaft Diameter d [mm]" for "ShaftDiameterEdit"; the component
// name itself for an unknown one.
std::string InputLabel(const std::string& component);

// ---------------------------------------------------------------------------
// Where the calculation reads its inputs and writes its results.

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

class ResultSink {
public:
    virtual ~ResultSink() = default;
    // One of the six result texts (ResultTextNames), UTF-8.
    virtual void SetResultText(const std::string& control, const std::string& text) = 0;
    // The whole advice text (lines "● ...", joined by a carriage return, see
    // AppendProblem). Empty: no advice, the problem indicator is hidden.
    virtual void SetProblemText(const std::string& text) = 0;
    // Every label and text of the result box in black; neutral result face.
    virtual void ResetResultColors() = 0;
    // A label or result text of a failed criterion in pure red.
    virtual void Highlight(const std::string& control) = 0;
    // A modal error box with this text.
    virtual void ShowError(const std::string& message) = 0;
    // File name (without folder) of the report this calculation began.
    virtual void SetReportFileName(const std::string& fileName) = 0;
};

// The advice text after adding one line: "● " + text + "...", a carriage
// return before every line but the first; an empty text clears everything.
std::string AppendProblem(const std::string& current, const std::string& text);

// ResetResults: the six texts read "Unknown" (translated), colours back to normal.
void ResetResults(ResultSink& sink);
// ClearProblems: input marks reset, advice emptied.
void ClearProblems(InputSource& source, ResultSink& sink);

// ---------------------------------------------------------------------------
// The chart set as the calculation reads it.

enum class Chart { LambdaSo, LambdaFPsi, LambdaQz, LambdaQpO, LambdaQpM };

class ChartReader {
public:
    virtual ~ChartReader() = default;
    // Names of the chart's curves in the chart's order; nullopt for a curve
    // that is absent. Empty when the chart slot is empty.
    virtual std::vector<std::optional<std::string>> ComponentNames(Chart chart) = 0;
    // Ordinate of the named curve at abscissa x.
    virtual Reading ReadValue(Chart chart, const std::string& component, double x) = 0;
    // Abscissa at which the named curve reaches ordinate y.
    virtual Reading ReadArgument(Chart chart, const std::string& component, double y) = 0;
};

// Reads the five global chart slots (LambdaSoGraph ... LambdaQpMGraph).
ChartReader& GlobalCharts();

// ---------------------------------------------------------------------------
// The report as the calculation writes it; text arguments are UTF-8.

class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    // Creates the report and returns its file name; raises Error when it cannot.
    virtual std::string Begin() = 0;
    // Full path of the report Begin created.
    virtual std::string Path() = 0;
    // Finishes the page and the document; raises Error on a write error.
    virtual void End() = 0;
    virtual void InputValues(const std::string& lubricationMean, const std::string& oilType, const std::string& raH,
                             double d, double l, double omega, double F, double t0, double t, double p0,
                             const std::string& raL) = 0;
    virtual void SlidingSpeed(double v, double r, double omega) = 0;
    virtual void Clearance(double psi, double psiM, double v, double Dm, double dm) = 0;
    virtual void OilProperties(double nu, double rho, double rho20, double t, double eta) = 0;
    virtual void Sommerfeld(double So, double F, double l, double d, double psi, double eta, double omega) = 0;
    virtual void FilmThickness(const std::string& raH, const std::string& raL, double lambda, double hMin,
                               double RzH, double RzL, double psi, double r) = 0;
    virtual void Friction(double fPsi, double P, double F, double v, double psi) = 0;
    virtual void OilFlow(double Qc, double Qp, double Qz, double qz, double qp, double r3, double psi, double omega,
                         double p0, double eta) = 0;
    virtual void Warming(double c20, double c, double Qc, double P, double dt, double t, double t0, double tc,
                         double rho) = 0;
};

// Writes the PostScript calculation report (ReportBegin ... ReportEnd).
ReportWriter& PostScriptReport();

// ---------------------------------------------------------------------------
// Input checks and lookups. Each returns nullopt on failure.

// The strict number grammar of typed input: blanks around it, optional sign,
// digits with at most one decimal separator, optional exponent (e or E, optional
// sign, digits). No "nan", "inf", hexadecimal, thousands separators or trailing
// text; a number too large for a double is rejected.
std::optional<double> ParseStrictNumber(std::string_view text, char decimalSeparator = '.');

// The text of the control, "," read as ".", judged against [min, max]. An empty
// text is marked only when mandatory; a missing control is never marked.
std::optional<double> CheckValue(InputSource& source, const std::string& component, double min, double max,
                                 bool mandatory);

// Outcome of GetRangedValue: the malformed range record ends without a mark.
struct RangedValue {
    std::optional<double> value;
    bool rangeMalformed = false;
};
// CheckValue within the range record of the component in the data document.
RangedValue GetRangedValue(InputSource& source, const std::string& component, bool mandatory);

// R_z in µm of a roughness grade: 4.5 · R_a^0.97.
std::optional<double> GetRoughness(const std::string& name);

struct ToleranceZone {
    double lower = 0; // µm
    double upper = 0; // µm
};
// Deviations of the zone for diameter d (mm). Raises Error when the zone's
// "lower" or "upper" list is shorter than its gauge list at the entry found.
std::optional<ToleranceZone> GetToleranceZone(const std::string& name, double d);

// 'M' or 'O', from the first letter of the lubrication mean's identifier.
std::optional<char> GetLubricationMean(const std::string& name);

// The curve whose numeric name lies nearest to x (the first of equally near ones).
std::optional<std::string> SelectGraphComponent(const std::vector<std::optional<std::string>>& names, double x);

double RadPerSecToRevPerMin(double omega);
double RevPerMinToRadPerSec(double n);

// ---------------------------------------------------------------------------
// Numbers as the window shows them, in the user's decimal separator (Regional()).

// Five significant digits in exponent form: "1.2521E-3".
std::string FormatExponent(double value);
// Fixed form with the given number of decimals: "180.30".
std::string FormatFixed(double value, int decimals);
// General form with up to 15 significant digits (speed edits): "954.929658551372".
std::string FormatGeneral(double value);

// ---------------------------------------------------------------------------
// The judgements of the method.

// |ψ − ψ_m| ≤ 0.0001.
bool ClearanceMet(double psi, double psiM);
// 0.3 ≤ So ≤ 10; outside it the calculation only gives advice.
bool SommerfeldInRange(double So);
// h_min > R_zH + R_zL (equality is unmet).
bool LubricationMet(double hMin, double RzH, double RzL);
// c_20 in J/(kg·K) from the density at 20 °C.
double SpecificHeat20(double rho20);

struct TemperatureVerdict {
    bool close = false; // |t − t_c| ≤ 2
    bool below = false; // t_c < 90
    bool met = false;   // close and below
    std::string text;   // LubricantTempText, e.g. "107.70 °C ≠ 60.00 °C, not complies"
};
TemperatureVerdict JudgeTemperature(double t, double tc);

// ---------------------------------------------------------------------------
// The calculation.

// Names of the quantities in the order the method obtains them; d, l in mm,
// deviations in µm, D_m and d_m in mm, h_min and roughness in µm, the rest SI.
const std::vector<std::string>& QuantityNames();

enum class StopKind {
    None,           // the calculation went through
    InputRejected,  // an input was rejected and marked (input names it)
    RangeMalformed, // a range record of the data document is not a number (no mark)
    Stopped,        // an error ended the calculation (message shown); there is no verdict to show
    ChartMalformed, // a chart has no usable curve (message shown); the design counts as not passed
};

struct ComputeResult {
    // All three criteria met; false for every early stop.
    bool ok = false;
    // The calculation reached its end (ok or a criterion not met).
    bool completed = false;
    bool clearanceMet = false;
    bool lubricationMet = false;
    bool temperatureMet = false;
    // The quantities obtained so far, by the names of QuantityNames().
    std::map<std::string, double> quantities;
    // The six result texts by control name, as the sink received them.
    std::map<std::string, std::string> results;
    // The advice lines (translated, without "● " and "...") and the joined text.
    std::vector<std::string> advice;
    std::string problemText;
    // File name and full path of the report begun by this calculation ("" when none).
    std::string reportFileName;
    std::string reportPath;
    StopKind stop = StopKind::None;
    std::string errorInput;   // component name, for InputRejected and RangeMalformed
    std::string errorMessage; // the text shown (Stopped) or a description
};

// One run of the design method. The sink receives everything the window shows;
// the result carries the same for other callers.
ComputeResult Compute(InputSource& source, ResultSink& sink, ChartReader& charts = GlobalCharts(),
                      ReportWriter& report = PostScriptReport());

// Dictionary keys of the calculation's own errors.
namespace errors {
inline constexpr const char* ChartOutOfRange = "ERR:CHART_OUT_OF_RANGE";
inline constexpr const char* ChartCurveNotFound = "ERR:CHART_CURVE_NOT_FOUND";
inline constexpr const char* NotFinite = "ERR:NOT_FINITE";
inline constexpr const char* InputRejected = "ERR:INPUT_REJECTED";
inline constexpr const char* ReportFailed = "ERR:REPORT_FAILED";
inline constexpr const char* InputFile = "ERR:INPUT_FILE";
} // namespace errors

} // namespace tarvisco
