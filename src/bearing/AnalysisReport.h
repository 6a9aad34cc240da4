#pragma once
// The operating analysis as the report's second page, and a report writer that
// adds it to the method's page.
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
    std::string Begin() override { return inner_.Begin(); }
    std::string Path() override { return inner_.Path(); }
    void End() override {
        if (analysis_ && inputs_) WriteAnalysisPage(*analysis_, *inputs_, installation_);
        inner_.End();
    }
    void Write(ReportSection section, const BearingInputs& inputs, const BearingSolution& solution) override {
        inner_.Write(section, inputs, solution);
    }

private:
    ReportWriter& inner_;
    const Installation& installation_;
    const OperatingAnalysis* analysis_ = nullptr;
    const BearingInputs* inputs_ = nullptr;
};

} // namespace tarvisco
