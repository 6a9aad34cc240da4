/*
 * Sweeps the film solver over lambda for a given l/d and turns the resulting points into a table,
 * into smooth functions of lambda and into CSV text. solveCurve fills a CurveTable in the order of
 * the lambdas it receives; smoothCurve passes one field of those points through a Spline over
 * logit(lambda), and toCsv prints them row by row. The order of the points matters, since the
 * spline relies on rising x both when it is built and when it searches for an interval.
 */
#include "ChartTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace chartgen {

const std::vector<double>& chartRatios() {
    static const std::vector<double> ratios{0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0, 1.25, 1.5, 1.75, 2.0};
    return ratios;
}

// Prints four decimals, then strips trailing zeros and a bare point: 0.25 goes from "0.2500" to
// "0.25", and 1.0 from "1.0000" by way of "1." to "1". Stripping zeros stops at the point, so
// zeros in front of it survive.
std::string ratioName(double ld) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", ld);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Halving both steps changes So, f/psi, q_z and q_p by less than 0.5 % (grid study).
GridSize chartGrid() { return {240, 32}; }

CurveTable solveCurve(double ld, const std::vector<double>& lambdas, GridSize grid) {
    if (!std::is_sorted(lambdas.begin(), lambdas.end())) throw std::invalid_argument("lambdas must rise");
    CurveTable curve;
    curve.lengthOverDiameter = ld;
    curve.name = ratioName(ld);
    HydroSolver hydro(ld, grid);
    SupplySolver hole(ld, OilHoleFeature(), grid);
    SupplySolver groove(ld, AxialGrooveFeature(), grid);
    for (double lambda : lambdas) {
        const HydroResult r = hydro.Solve(lambda);
        TablePoint p;
        p.lambda = lambda;
        p.sommerfeld = r.sommerfeld;
        p.frictionChar = r.frictionChar;
        p.sideFlow = r.sideFlow;
        p.attitude = r.attitude;
        // The feed angle comes from this lambda's hydrodynamic result, so both supply solves have
        // to follow hydro.Solve.
        const double feed = OppositeLoadTheta(r);
        p.holeFlow = hole.Solve(lambda, feed);
        p.grooveFlow = groove.Solve(lambda, feed);
        curve.points.push_back(p);
    }
    return curve;
}

std::vector<double> drawingLambdas() {
    std::vector<double> out;
    // Towards both ends So runs like lambda and like 1/(1 - lambda)^2: steps that shrink with them.
    for (double l : {0.01, 0.0125, 0.015, 0.0175, 0.02, 0.025, 0.03, 0.035, 0.04, 0.045}) out.push_back(l);
    for (int k = 5; k <= 90; ++k) out.push_back(k / 100.0);
    for (double l : {0.91, 0.92, 0.93, 0.94, 0.95, 0.955, 0.96, 0.965, 0.97, 0.9725, 0.975, 0.9775, 0.98, 0.9825, 0.985,
                     0.9875, 0.99})
        out.push_back(l);
    return out;
}

std::vector<double> checkLambdas(int count) {
    std::vector<double> out;
    for (int k = 0; k < count; ++k) out.push_back(lambdaMin + (lambdaMax - lambdaMin) * k / (count - 1));
    return out;
}

Spline::Spline(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
    const size_t n = x_.size();
    if (n < 3 || y_.size() != n) throw std::invalid_argument("spline needs three or more points");
    m_.assign(n, 0.0);
    std::vector<double> u(n, 0.0);
    // Forward elimination of the tridiagonal system: until the back substitution below, m_ holds
    // the elimination factors and u the reduced right-hand side. Two equal neighbouring x values
    // would divide by zero here.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double sig = (x_[i] - x_[i - 1]) / (x_[i + 1] - x_[i - 1]);
        const double p = sig * m_[i - 1] + 2;
        m_[i] = (sig - 1) / p;
        const double d = (y_[i + 1] - y_[i]) / (x_[i + 1] - x_[i]) - (y_[i] - y_[i - 1]) / (x_[i] - x_[i - 1]);
        u[i] = (6 * d / (x_[i + 1] - x_[i - 1]) - sig * u[i - 1]) / p;
    }
    m_[n - 1] = 0;
    for (size_t k = n - 1; k-- > 0;) m_[k] = m_[k] * m_[k + 1] + u[k];
}

double Spline::operator()(double x) const {
    // Clamping hi to 1..n-1 picks an existing interval for x outside the data too; there the
    // outermost cubic is simply continued.
    auto it = std::upper_bound(x_.begin(), x_.end(), x);
    size_t hi =
        static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - x_.begin(), 1, static_cast<std::ptrdiff_t>(x_.size()) - 1));
    size_t lo = hi - 1;
    const double h = x_[hi] - x_[lo];
    const double a = (x_[hi] - x) / h, b = (x - x_[lo]) / h;
    return a * y_[lo] + b * y_[hi] + ((a * a * a - a) * m_[lo] + (b * b * b - b) * m_[hi]) * h * h / 6;
}

double logit(double lambda) { return std::log(lambda / (1 - lambda)); }

// The returned function holds its own copy of the spline and may outlive the curve. The
// logarithmic form needs positive field values, and lambda has to lie strictly between 0 and 1.
std::function<double(double)> smoothCurve(const CurveTable& curve, double TablePoint::*field, bool logarithmic) {
    std::vector<double> x, y;
    for (const TablePoint& p : curve.points) {
        x.push_back(logit(p.lambda));
        y.push_back(logarithmic ? std::log(p.*field) : p.*field);
    }
    Spline s(std::move(x), std::move(y));
    if (logarithmic) return [s](double l) { return std::exp(s(logit(l))); };
    return [s](double l) { return s(logit(l)); };
}

std::string toCsv(const std::vector<CurveTable>& curves) {
    std::ostringstream out;
    out << "ld,lambda,So,fpsi,qz,qpO,qpM,attitude_deg\n";
    char buf[256];
    for (const CurveTable& c : curves)
        for (const TablePoint& p : c.points) {
            std::snprintf(buf, sizeof buf, "%s,%.6f,%.8g,%.8g,%.8g,%.8g,%.8g,%.6f\n", c.name.c_str(), p.lambda,
                          p.sommerfeld, p.frictionChar, p.sideFlow, p.holeFlow, p.grooveFlow,
                          p.attitude * 180 / 3.14159265358979323846);
            out << buf;
        }
    return out.str();
}

} // namespace chartgen
