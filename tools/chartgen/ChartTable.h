#pragma once
// The table behind the charts: the solver swept over l/d and lambda, the
// smooth curves drawn from it, and the grid study.

#include "ReynoldsSolver.h"

#include <functional>
#include <string>
#include <vector>

namespace chartgen {

// The solver is the program's own film code.
using namespace tarvisco::film;

struct TablePoint {
    double lambda = 0;
    double sommerfeld = 0;
    double frictionChar = 0;
    double sideFlow = 0;
    double holeFlow = 0;   // q_p, oil hole opposite the load
    double grooveFlow = 0; // q_p, axial groove opposite the load
    double attitude = 0;   // rad
};

struct CurveTable {
    double lengthOverDiameter = 0;
    std::string name;               // l/d as the charts name the curve, "0.25", "1", ...
    std::vector<TablePoint> points; // rising lambda
};

// l/d values of the chart curves.
const std::vector<double>& chartRatios();
std::string ratioName(double lengthOverDiameter);

GridSize chartGrid();

// Solves every lambda (sorted, rising) for one l/d: hydrodynamic problem,
// then both supply features centred opposite the load found there.
CurveTable solveCurve(double lengthOverDiameter, const std::vector<double>& lambdas, GridSize grid);

// Lambdas that the curves are drawn from, and the evenly spaced ones that
// the reading check compares against.
std::vector<double> drawingLambdas();
// 60 check points: their spacing is no multiple of the drawing's steps, so most
// of them fall between the points the curves are drawn through.
std::vector<double> checkLambdas(int count = 60);
inline constexpr double lambdaMin = 0.01;
inline constexpr double lambdaMax = 0.99;

// Natural cubic spline through (x, y), x rising.
class Spline {
public:
    Spline() = default;
    Spline(std::vector<double> x, std::vector<double> y);
    double operator()(double x) const;
    double front() const { return x_.front(); }
    double back() const { return x_.back(); }

private:
    std::vector<double> x_, y_, m_;
};

// A characteristic of a curve as a smooth function of lambda: log-spline for
// the quantities plotted on logarithmic axes, plain spline otherwise, both over
// logit(lambda) = ln(lambda / (1 - lambda)). In that coordinate ln So is nearly
// straight at both ends, where it runs like ln lambda and like -2 ln(1 - lambda).
double logit(double lambda);
std::function<double(double)> smoothCurve(const CurveTable& curve, double TablePoint::*field, bool logarithmic);

// CSV with one row per (l/d, lambda): ld,lambda,So,fpsi,qz,qpO,qpM,attitude_deg
std::string toCsv(const std::vector<CurveTable>& curves);

} // namespace chartgen
