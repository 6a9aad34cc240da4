// The body of the report: one procedure per step of the method, each writing
// its formulas with the numbers put in, and the three verdicts.
#include <cmath>
#include <numbers>

#include "Markup.h"
#include "PostScript.h"
#include "Report.h"
#include "Translation.h"

namespace tarvisco {

namespace {

std::string T(const char* key) { return TranslateKey(key); }
std::string F4(double x) { return FormatFixed4(x); }
std::string F3(double x) { return FormatFixed3(x); }
std::string F2(double x) { return FormatFixed2(x); }
std::string P10(double x) { return FormatPower10(x); }

std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void BodyFont() { PsSetFont("Times-Roman", 10); }
void TitleFont() { PsSetFont("Helvetica-Bold", 10); }
void VerdictFont() { PsSetFont("Times-Bold", 10); }

} // namespace

void ReportInputValues(const std::string& lubricationMean, const std::string& oilType, const std::string& raH, double d,
                       double l, double omega, double F, double t0, double t, double p0, const std::string& raL) {
    // The window's texts are UTF-8; the report's are single-byte.
    const std::string mean = Utf8ToCp1250(lubricationMean);
    const std::string oil = Utf8ToCp1250(oilType);
    const std::string shaftGrade = Utf8ToCp1250(raH);
    const std::string bearingGrade = Utf8ToCp1250(raL);
    const double n = omega / (2 * std::numbers::pi) * 60;

    TitleFont();
    ReportLine(T("REP:INPUT_VALUES"));
    BodyFont();
    ReportLine(T("Shaft Diameter") + ": d = " + F4(d) + " mm");
    ReportLine(T("Bearing Length") + ": l = " + F4(l) + " mm " +
               "\\arrowdblright@Symbol  l \\fraction@Symbol  d = " + F4(l / d));
    ReportLine(T("Shaft Roughness") + ": R_aH  = " + shaftGrade + " \\mu@Symbol m");
    ReportLine(T("Bearing Roughness") + ": R_aL  = " + bearingGrade + " \\mu@Symbol m");
    ReportLine(T("External Load") + ": F = " + F4(F) + " N");
    ReportLine(T("Revolutions") + ": \\omega@Symbol  = " + F4(omega) +
               " rad \\periodcentered  s^-1  \\arrowdblright@Symbol  n = " + F4(n) + " min^-1");
    ReportLine(T("Input Temperature") + ": t_0  = " + F4(t0) + " \\degree@Symbol C");
    ReportLine(T("Expected Output Temperature") + ": t = " + F4(t) + " \\degree@Symbol C");
    ReportLine(T("Input Pressure") + ": p_0  = " + P10(p0) + " Pa");
    ReportLine(T("Lubrication Mean") + ": " + mean + "; " + AsciiLower(T("Oil Type")) + ": " + oil);
    TitleFont();
    ReportLine("");
    ReportLine(T("REP:CALC_PROGRESS"));
}

void ReportSlidingSpeed(double v, double r, double omega) {
    BodyFont();
    ReportLine(T("Sliding speed") + ": v = r \\periodcentered  \\omega@Symbol " + " = " + F4(r) +
               " \\periodcentered  " + F4(omega) + " = " + F4(v) + " m \\periodcentered  s^-1");
}

void ReportClearance(double psi, double psiM, double v, double Dm, double dm) {
    BodyFont();
    ReportLine(T("Relative Bearing Clearance") + ": \\psi@Symbol  = " + F2(0.8) +
               " \\periodcentered  10^-3  \\periodcentered ^4\\radical v = " + F2(0.8) +
               " \\periodcentered  10^-3  \\periodcentered  ^4\\radical " + F4(v) + " = " + P10(psi));
    ReportLine("\\arrowhorizex@Symbol  " + T("mean") + ": \\psi@Symbol");
    // The index may be a translated phrase with blanks: one subscript for all of it.
    PsWriteLine("beginsub");
    PsShowMarkup(T("mean"));
    PsWriteLine("endsub");
    PsShowMarkup(" = (" + F4(Dm) + " - " + F4(dm) + ") \\divide  " + F4(dm) + " = " + P10(psiM));
    if (std::fabs(psi - psiM) <= 0.0001) {
        PsShowMarkup(" \\approxequal@Symbol  " + P10(psi) + " \\emdash  ");
        VerdictFont();
        PsShowMarkup(T("complies"));
    } else {
        PsWriteLine("nonapproxequal");
        PsShowMarkup(P10(psi) + " \\emdash  ");
        VerdictFont();
        PsShowMarkup(T("not complies"));
    }
}

void ReportOilProperties(double nu, double rho, double rho20, double t, double eta) {
    BodyFont();
    ReportLine(T("REP:KINEMATIC_VISCOSITY") + ": \\nu@Symbol  = " + P10(nu) + " m^2 \\periodcentered  s^-1");
    ReportLine(T("REP:DENSITY_AT_20") + ": \\rho@Symbol_20  = " + F4(rho20) + " kg \\periodcentered  m^-3");
    ReportLine("\\arrowhorizex@Symbol  " + T("REP:DENSITY_AT_TEMP") + ": \\rho@Symbol  = \\rho@Symbol_20  - " +
               F2(0.65) + " \\periodcentered  (t - 20) = " + F4(rho20) + " - " + F2(0.65) + " \\periodcentered  (" +
               F4(t) + " - 20) = " + F4(rho) + " kg \\periodcentered  m^-3");
    ReportLine(T("REP:DYNAMIC_VISCOSITY") + ": \\eta@Symbol  = \\nu@Symbol  " + "\\periodcentered  \\rho@Symbol  = " +
               P10(nu) + " \\periodcentered  " + F4(rho) + " = " + F4(eta) + " Pa \\periodcentered  s");
}

void ReportSommerfeld(double So, double F, double l, double d, double psi, double eta, double omega) {
    BodyFont();
    ReportLine(T("REP:SOMMERFELD") + ": So = (F \\divide  (l \\periodcentered  d)) " +
               "\\periodcentered  (\\psi@Symbol^2  \\divide  (\\eta@Symbol  \\periodcentered  " + "\\omega@Symbol)) =");
    ReportLine("     = (" + F4(F) + " \\divide  (" + F4(l) + " \\periodcentered  " + F4(d) + ")) \\periodcentered  ((" +
               P10(psi) + ")^2  \\divide  (" + F4(eta) + "  \\periodcentered  " + F4(omega) + ")) = " + F4(So));
    ReportLine("\\arrowhorizex@Symbol  " + T("REP:COMMON_SO_VALUE") + ".");
}

void ReportFilmThickness(const std::string& raH, const std::string& raL, double lambda, double hMin, double RzH,
                         double RzL, double psi, double r) {
    const std::string shaftGrade = Utf8ToCp1250(raH);
    const std::string bearingGrade = Utf8ToCp1250(raL);
    BodyFont();
    ReportLine(T("REP:LAMBDA") + ": \\lambda@Symbol  = " + F4(lambda));
    ReportLine(T("REP:RzH") + ": R_zH  = " + F2(4.5) + " \\periodcentered  " + "R_aH ^" + F2(0.97) + "  = " + F2(4.5) +
               " \\periodcentered  " + shaftGrade + "^" + F2(0.97) + "  = " + F4(RzH) + " \\mu@Symbol m");
    ReportLine(T("REP:RzL") + ": R_zL  = " + F2(4.5) + " \\periodcentered  " + "R_aL ^" + F2(0.97) + "  = " + F2(4.5) +
               " \\periodcentered  " + bearingGrade + "^" + F2(0.97) + "  = " + F4(RzL) + " \\mu@Symbol m");
    ReportLine(T("REP:H_MIN") + ": h_min  = 10^6  \\periodcentered  \\psi@Symbol  " +
               "\\periodcentered  r \\periodcentered  (1 - \\lambda@Symbol) =");
    ReportLine("     = 10^6  \\periodcentered  " + P10(psi) + " \\periodcentered  " + F4(r) +
               " \\periodcentered  (1 - " + F4(lambda) + ") = " + F4(hMin) + " \\mu@Symbol m");
    ReportLine(T("Hydrodynamic Lubrication Condition") + " h_min  \\greater  R_zH  " + "+ R_zL  ");
    const bool met = hMin > RzH + RzL;
    VerdictFont();
    PsShowMarkup(T(met ? "met" : "unmet"));
    BodyFont();
    PsShowMarkup(": " + F4(hMin) + (met ? " \\greater  " : " \\lessequal  ") + F4(RzH) + " + " + F4(RzL));
}

void ReportFriction(double fPsi, double P, double F, double v, double psi) {
    BodyFont();
    ReportLine(T("REP:FRICT_NUM") + ": f \\fraction@Symbol  \\psi@Symbol  = " + F4(fPsi));
    ReportLine(T("Friction Power Loss") + ": P = F \\periodcentered  f \\periodcentered  v = " + F4(F) +
               " \\periodcentered  " + F4(fPsi) + " \\periodcentered  " + P10(psi) + " \\periodcentered  " + F4(v) +
               " = " + F4(P) + " W");
}

void ReportOilFlow(double Qc, double Qp, double Qz, double qz, double qp, double r3, double psi, double omega,
                   double p0, double eta) {
    BodyFont();
    ReportLine(T("REP:CHAR_NUM") + ": q_z  = " + F4(qz) + ", q_p  = " + F4(qp));
    ReportLine(T("REP:LUBRICANT_VOLUME_Z") + ": Q_z  = q_z  \\periodcentered  r^3  " +
               "\\periodcentered  \\psi@Symbol  \\periodcentered  \\omega@Symbol  = ");
    ReportLine("     = " + F4(qz) + " \\periodcentered  " + F4(r3) + " \\periodcentered  " + P10(psi) +
               " \\periodcentered  " + F4(omega) + " = " + P10(Qz) + " m^3  \\periodcentered  s^-1");
    ReportLine(T("REP:LUBRICANT_VOLUME_P") + ": Q_p  = (q_p  \\periodcentered  r^3  " +
               "\\periodcentered  \\psi@Symbol^3  \\periodcentered  p_0 ) \\divide  \\eta@Symbol  =");
    ReportLine("     = (" + F4(qp) + " \\periodcentered  " + F4(r3) + " \\periodcentered  " + P10(psi * psi * psi) +
               " \\periodcentered  " + P10(p0) + ") \\divide  " + F4(eta) + " = " + P10(Qp) +
               " m^3  \\periodcentered  s^-1");
    ReportLine(T("REP:TOTAL_LUBRICANT_VOLUME") + ": Q_c  = Q_z  + Q_p  = " + P10(Qz) + " + " + P10(Qp) + " = " +
               P10(Qc) + " m^3  \\periodcentered  s^-1");
}

void ReportWarming(double c20, double c, double Qc, double P, double dt, double t, double t0, double tc, double rho) {
    BodyFont();
    ReportLine(T("REP:CHAR_NUM") + " a = " + F4(c20) + " J \\periodcentered  kg^-1  \\periodcentered K^-1");
    ReportLine(T("REP:SPEC_HEAT_CAPACITY") + ": c = a + " + F3(4.605) + " \\periodcentered  (t - 20) = a + " +
               F3(4.605) + " \\periodcentered  (" + F4(t) + " - 20) = " + F4(c) +
               " J \\periodcentered  kg^-1  \\periodcentered K^-1");
    ReportLine(T("REP:LUBRICANT_WARMING") + ": \\Delta@Symbol t = P \\divide  (" +
               "Q_c  \\periodcentered  c \\periodcentered  \\rho@Symbol) = " + F4(P) + " \\divide  (" + P10(Qc) +
               " \\periodcentered  " + F4(c) + " \\periodcentered  " + F4(rho) + ") = " + F4(dt) + " \\degree C");
    ReportLine(T("REP:LUBRICANT_TEMP") + ": t_c  = t_0  + \\Delta@Symbol t = " + F4(t0) + " + " + F4(dt) + " = " +
               F4(tc) + " \\degree C");

    const bool close = std::fabs(t - tc) <= 2;
    const bool below = tc < 90;
    if (close)
        PsShowMarkup(" \\approxequal@Symbol  ");
    else
        PsWriteLine("( ) show nonapproxequal ( ) show");
    PsShowMarkup(F4(t) + " \\degree C");
    PsShowMarkup(below ? " \\less  " : " \\greaterequal  ");
    PsShowMarkup("90 \\degree C \\emdash  ");
    VerdictFont();
    PsShowMarkup(T(close && below ? "complies" : "not complies"));
}

} // namespace tarvisco
