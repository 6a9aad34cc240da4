#pragma once
// The method's part of the calculation report: nine sections, each with its
// formulas and the solution's numbers put in, and the verdicts.
#include <string>
#include <utility>

#include "InstallationContext.h"
#include "Model.h"
#include "Report.h"

namespace tarvisco {

struct OperatingAnalysis;

enum class ReportSection : std::uint8_t {
    InputValues,
    SlidingSpeed,
    Clearance,
    OilProperties,
    Sommerfeld,
    FilmThickness,
    Friction,
    OilFlow,
    Warming,
};
inline constexpr ReportSection AllReportSections[] = {
    ReportSection::InputValues,   ReportSection::SlidingSpeed, ReportSection::Clearance,
    ReportSection::OilProperties, ReportSection::Sommerfeld,   ReportSection::FilmThickness,
    ReportSection::Friction,      ReportSection::OilFlow,      ReportSection::Warming,
};
const char* SectionName(ReportSection section);
// The stage a section needs: it is written once the method got that far.
Stage StageNeeded(ReportSection section);

// The report as a calculation writes it.
class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    // Creates the report and returns the file name it asks for; raises Error when it cannot.
    virtual std::string Begin() = 0;
    // Full path of the report as End named it (a taken name gets "-2", ...).
    virtual std::string Path() = 0;
    // Finishes the page and the document; raises Error on a write error.
    virtual void End() = 0;
    // Drops a begun report that failed: nothing of it is left.
    virtual void Discard() {}
    // One section of the method; raises on a write error.
    virtual void Write(ReportSection section, const BearingInputs& inputs, const BearingSolution& solution) = 0;
    // The operating analysis' page after the method's sections; raises on a write error.
    virtual void WriteAnalysis(const OperatingAnalysis&) {}
};

// Writes one section into the open PostScript report.
void WriteReportSection(ReportSection section, const BearingInputs& inputs, const BearingSolution& solution,
                        const Installation& installation);

// The PostScript calculation report (ReportBegin ... ReportEnd) in the
// installation's language, folder and formats.
class PostScriptReportWriter final : public ReportWriter {
public:
    explicit PostScriptReportWriter(const Installation& installation, ReportTitle title = {})
        : installation_(installation), title_(std::move(title)) {}
    std::string Begin() override;
    std::string Path() override;
    void End() override;
    void Discard() override;
    void Write(ReportSection section, const BearingInputs& inputs, const BearingSolution& solution) override;
    void WriteAnalysis(const OperatingAnalysis& analysis) override;

private:
    const Installation& installation_;
    ReportTitle title_;
};

// The PostScript report on the process-wide installation as it is at each call.
ReportWriter& PostScriptReport();

} // namespace tarvisco
