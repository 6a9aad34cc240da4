#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace tarvisco {

// The calculation report. ReportBegin creates "report-yyyymmdd-hhnnss.ps" in the
// "ReportDir" folder (the current folder when empty), writes the page head and
// returns the file name without folder; raises Error naming the full path when
// the file cannot be created.
std::string ReportBegin();
void ReportLine(const std::string& markup);
// Ends the page and the document; raises Error naming the file on a write error.
void ReportEnd();
// Full path of the report that ReportBegin created last ("" before any).
std::string ReportPath();

// The moment a report is made; tests replace it.
void SetReportClock(std::function<std::tm()> clock);

// The nine sections, in this order. Text arguments are UTF-8 as the window shows them.
void ReportInputValues(const std::string& lubricationMean, const std::string& oilType, const std::string& raH,
                       double d, double l, double omega, double F, double t0, double t, double p0,
                       const std::string& raL);
void ReportSlidingSpeed(double v, double r, double omega);
void ReportClearance(double psi, double psiM, double v, double Dm, double dm);
void ReportOilProperties(double nu, double rho, double rho20, double t, double eta);
void ReportSommerfeld(double So, double F, double l, double d, double psi, double eta, double omega);
void ReportFilmThickness(const std::string& raH, const std::string& raL, double lambda, double hMin, double RzH,
                         double RzL, double psi, double r);
void ReportFriction(double fPsi, double P, double F, double v, double psi);
void ReportOilFlow(double Qc, double Qp, double Qz, double qz, double qp, double r3, double psi, double omega,
                   double p0, double eta);
void ReportWarming(double c20, double c, double Qc, double P, double dt, double t, double t0, double tc, double rho);

} // namespace tarvisco
