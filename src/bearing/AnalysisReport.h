#pragma once
// The operating analysis as the report's second page.
#include "Analysis.h"
#include "InstallationContext.h"

namespace tarvisco {

// Writes the page "Operating analysis" of the design analysed into the open
// report, after the method's page.
void WriteAnalysisPage(const OperatingAnalysis& analysis, const Installation& installation);

} // namespace tarvisco
