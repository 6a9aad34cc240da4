#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "InstallationContext.h"

namespace tarvisco {

// The calculation report. ReportBegin creates "report-yyyymmdd-hhnnss.ps" in the
// "ReportDir" folder (the current folder when empty), writes the page head and
// returns the file name without folder; raises Error naming the full path when
// the file cannot be created.
std::string ReportBegin(const Installation& installation);
// The same on the process-wide installation.
std::string ReportBegin();
void ReportLine(const std::string& markup);
// One line of cells, each at its distance from the left edge in mm.
void ReportCells(const std::vector<std::pair<double, std::string>>& cells);
// Ends the page with its foot and starts the next one under a heading (markup).
void ReportNewPage(const std::string& heading);
// Ends the page and the document; raises Error naming the file on a write error.
void ReportEnd();
// Full path of the report that ReportBegin created last ("" before any).
std::string ReportPath();

// The moment a report is made; tests replace it.
void SetReportClock(std::function<std::tm()> clock);

} // namespace tarvisco
