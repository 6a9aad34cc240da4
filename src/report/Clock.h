#pragma once
#include <ctime>

namespace tarvisco::detail {

// The moment used for the creation date and the report's name: local time,
// or what SetReportClock put in its place.
std::tm ReportMoment();

} // namespace tarvisco::detail
