#include "Compute.h"
#include "Report.h"

namespace tarvisco {

namespace {

class PostScriptReportWriter final : public ReportWriter {
public:
    std::string Begin() override { return ReportBegin(); }
    std::string Path() override { return ReportPath(); }
    void End() override { ReportEnd(); }
    void InputValues(const std::string& lubricationMean, const std::string& oilType, const std::string& raH, double d,
                     double l, double omega, double F, double t0, double t, double p0,
                     const std::string& raL) override {
        ReportInputValues(lubricationMean, oilType, raH, d, l, omega, F, t0, t, p0, raL);
    }
    void SlidingSpeed(double v, double r, double omega) override { ReportSlidingSpeed(v, r, omega); }
    void Clearance(double psi, double psiM, double v, double Dm, double dm) override {
        ReportClearance(psi, psiM, v, Dm, dm);
    }
    void OilProperties(double nu, double rho, double rho20, double t, double eta) override {
        ReportOilProperties(nu, rho, rho20, t, eta);
    }
    void Sommerfeld(double So, double F, double l, double d, double psi, double eta, double omega) override {
        ReportSommerfeld(So, F, l, d, psi, eta, omega);
    }
    void FilmThickness(const std::string& raH, const std::string& raL, double lambda, double hMin, double RzH,
                       double RzL, double psi, double r) override {
        ReportFilmThickness(raH, raL, lambda, hMin, RzH, RzL, psi, r);
    }
    void Friction(double fPsi, double P, double F, double v, double psi) override {
        ReportFriction(fPsi, P, F, v, psi);
    }
    void OilFlow(double Qc, double Qp, double Qz, double qz, double qp, double r3, double psi, double omega,
                 double p0, double eta) override {
        ReportOilFlow(Qc, Qp, Qz, qz, qp, r3, psi, omega, p0, eta);
    }
    void Warming(double c20, double c, double Qc, double P, double dt, double t, double t0, double tc,
                 double rho) override {
        ReportWarming(c20, c, Qc, P, dt, t, t0, tc, rho);
    }
};

} // namespace

ReportWriter& PostScriptReport() {
    static PostScriptReportWriter writer;
    return writer;
}

} // namespace tarvisco
