#pragma once
// The operating analysis as the report's second page, and a report writer that
// adds it to the method's page.
#include <functional>
#include <optional>

#include "Analysis.h"
#include "InstallationContext.h"
#include "MethodReport.h"

namespace tarvisco {

// Writes the page "Operating analysis" into the open report, after the method's page.
void WriteAnalysisPage(const OperatingAnalysis& analysis, const BearingInputs& inputs,
                       const Installation& installation);

// Passes everything to the report it wraps; before the report ends, adds the
// analysis page when an analysis is set and the method's inputs were written.
class AnalysisReportWriter final : public ReportWriter {
public:
    AnalysisReportWriter(ReportWriter& inner, const Installation& installation)
        : inner_(inner), installation_(installation) {}
    void SetAnalysis(const OperatingAnalysis* analysis, const BearingInputs* inputs) {
        analysis_ = analysis;
        inputs_ = inputs;
    }
    // Instead of an analysis set beforehand: one made when the report ends, of
    // the state the method's page was written with (none: no analysis page).
    using Analyser = std::function<std::optional<OperatingAnalysis>(const BearingInputs&)>;
    void SetAnalyser(Analyser analyser) { analyser_ = std::move(analyser); }
    std::string Begin() override { return inner_.Begin(); }
    std::string Path() override { return inner_.Path(); }
    void Discard() override { inner_.Discard(); }
    void End() override {
        if (!analysis_ && analyser_ && written_) {
            made_ = analyser_(*written_);
            if (made_) SetAnalysis(&*made_, &*written_);
        }
        if (analysis_ && inputs_) WriteAnalysisPage(*analysis_, *inputs_, installation_);
        inner_.End();
    }
    void Write(ReportSection section, const BearingInputs& inputs, const BearingSolution& solution) override {
        if (section == ReportSection::InputValues) written_ = inputs;
        inner_.Write(section, inputs, solution);
    }

private:
    ReportWriter& inner_;
    const Installation& installation_;
    const OperatingAnalysis* analysis_ = nullptr;
    const BearingInputs* inputs_ = nullptr;
    Analyser analyser_;
    std::optional<BearingInputs> written_;
    std::optional<OperatingAnalysis> made_;
};

} // namespace tarvisco
