#include "OperatingPoint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvisco::film {
namespace {


double Logit(double lambda) { return std::log(lambda / (1 - lambda)); }
double Logistic(double x) { return 1 / (1 + std::exp(-x)); }

// Short-bearing So: an upper bound of the finite bearing's, so its lambda is a
// start from below that only underestimates.
double ShortBearingSommerfeld(double ld, double e) {
    constexpr double pi = 3.14159265358979323846;
    return ld * ld * e * std::sqrt(pi * pi * (1 - e * e) + 16 * e * e) / (2 * std::pow(1 - e * e, 2));
}

Matrix2 ToLoadFrame(const double g[2][2], double loadAngle, double scale) {
    const double u[2] = {std::cos(loadAngle), std::sin(loadAngle)};
    const double v[2] = {-std::sin(loadAngle), std::cos(loadAngle)};
    auto form = [&](const double* p, const double* q) {
        double s = 0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) s += p[i] * g[i][j] * q[j];
        return scale * s;
    };
    return {form(u, u), form(u, v), form(v, u), form(v, v)};
}

Matrix2 Scaled(const Matrix2& m, double f) { return {m.xx * f, m.xy * f, m.yx * f, m.yy * f}; }

} // namespace

// Against 480 x 64: So, f/psi within 0.07 %, q_z 0.3 %, every coefficient within 0.6 % of the
// largest; against the chart grid So and f/psi within 0.07 %, q_z 0.3 %.
GridSize OperatingGrid() { return {160, 24}; }

double SommerfeldNumber(const BearingData& b) {
    return b.load * b.relativeClearance * b.relativeClearance / (b.diameter * b.length * b.viscosity * b.omega);
}

Threshold StabilityThreshold(const Matrix2& k, const Matrix2& d) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // m x'' + D x' + K x = 0 with x = X exp(i gamma omega t): the real and
    // imaginary parts give the effective stiffness and the whirl ratio.
    const double trace = d.xx + d.yy;
    const double det = d.xx * d.yy - d.xy * d.yx;
    if (!(trace > 0) || !(det > 0)) return {0.0, nan};
    const double keq = (k.xx * d.yy + k.yy * d.xx - k.xy * d.yx - k.yx * d.xy) / trace;
    const double gamma2 = ((k.xx - keq) * (k.yy - keq) - k.xy * k.yx) / det;
    if (!(gamma2 > 0)) return {inf, nan}; // no whirl at any mass: stable at every speed
    if (!(keq > 0)) return {0.0, std::sqrt(gamma2)};
    return {keq / gamma2, std::sqrt(gamma2)};
}

OperatingPointSI InUnits(const OperatingPoint& p, const BearingData& b) {
    OperatingPointSI out;
    const double psi3 = std::pow(b.relativeClearance, 3);
    out.meanPressure = b.load / (b.length * b.diameter);
    out.peakPressure = p.peakPressure * 6 * b.viscosity * b.omega / (b.relativeClearance * b.relativeClearance);
    if (p.hasCoefficients) {
        out.stiffness = Scaled(p.stiffness, b.viscosity * b.omega * b.length / psi3);
        out.damping = Scaled(p.damping, b.viscosity * b.length / psi3);
        const double clearance = b.relativeClearance * b.diameter / 2;
        // m c omega^2 / F = critical mass with m = F / g
        out.thresholdSpeed = std::sqrt(p.criticalMass * b.gravity / clearance);
    }
    return out;
}

FilmSolver::FilmSolver(double lengthOverDiameter, Feed feed, GridSize grid)
    : ld_(lengthOverDiameter), feed_(feed), grid_(grid), hydro_(lengthOverDiameter, grid) {}
FilmSolver::~FilmSolver() = default;

OperatingPoint FilmSolver::AtEccentricity(double lambda, SolveOptions options) {
    const HydroResult r = hydro_.Solve(lambda);
    return Finish(r, lambda, options, 1);
}

OperatingPoint FilmSolver::AtSommerfeld(double target, SolveOptions options) {
    if (!(target > 0) || !std::isfinite(target)) throw std::invalid_argument("Sommerfeld number must be positive");
    const double goal = std::log(target);
    int solves = 0;
    HydroResult last;
    double lastLambda = 0;
    auto residual = [&](double x) {
        lastLambda = Logistic(x);
        last = hydro_.Solve(lastLambda);
        ++solves;
        return std::log(last.sommerfeld) - goal;
    };

    // log So is close to linear in Logit(lambda) over the whole range.
    double lo = Logit(MinLambda), hi = Logit(MaxLambda);
    bool loKnown = false, hiKnown = false;
    double flo = 0, fhi = 0;

    double start = MinLambda;
    for (double a = MinLambda, b = MaxLambda; b - a > 1e-4;) { // So rises with lambda
        const double mid = (a + b) / 2;
        (ShortBearingSommerfeld(ld_, mid) < target ? a : b) = mid;
        start = a;
    }
    double x0 = Logit(std::clamp(start, MinLambda, MaxLambda));
    double f0 = residual(x0);
    // slope of the short-bearing form, a fair guess of the finite bearing's
    const double step = 1e-3;
    double slope = (std::log(ShortBearingSommerfeld(ld_, Logistic(x0 + step))) -
                    std::log(ShortBearingSommerfeld(ld_, Logistic(x0 - step)))) /
                   (2 * step);
    double x = x0, fx = f0;
    for (int it = 0; it < 60; ++it) {
        if (fx < 0) {
            lo = x, flo = fx, loKnown = true;
        } else {
            hi = x, fhi = fx, hiKnown = true;
        }
        if (std::abs(fx) < 1e-9) break;
        double next = x - fx / slope;
        // keep the step inside the bracket: a step past an end not yet solved
        // goes to that end, otherwise regula falsi, otherwise bisection
        if (!(next > lo && next < hi)) {
            if (next >= hi && !hiKnown)
                next = hi;
            else if (next <= lo && !loKnown)
                next = lo;
            else if (loKnown && hiKnown)
                next = lo - flo * (hi - lo) / (fhi - flo);
            if (!(next >= lo && next <= hi) || next == x) next = (lo + hi) / 2;
        }
        const double dl = std::abs(Logistic(next) - Logistic(x));
        const double fn = residual(next);
        if (fn != fx && next != x) slope = (fn - fx) / (next - x);
        x = next;
        fx = fn;
        if ((x == Logit(MaxLambda) && fx < 0) || (x == Logit(MinLambda) && fx > 0))
            throw std::out_of_range("Sommerfeld number outside the range of the film solver");
        if (dl < 1e-8) break;
        if (!(slope > 0)) slope = 1.0; // So rises with lambda; a grid artefact must not turn the step round
    }
    if (std::abs(fx) > 1e-6) throw std::out_of_range("Sommerfeld number outside the range of the film solver");
    return Finish(last, lastLambda, options, solves);
}

OperatingPoint FilmSolver::Finish(const HydroResult& r, double lambda, SolveOptions options, int solves) {
    OperatingPoint p;
    p.lambda = lambda;
    p.sommerfeld = r.sommerfeld;
    p.attitude = r.attitude;
    p.frictionChar = r.frictionChar;
    p.sideFlow = r.sideFlow;
    p.peakPressure = r.peakPressure;
    p.peakRatio = 6 * r.peakPressure / r.sommerfeld;
    p.filmEnd = r.cavitationStart;
    p.loadAngle = r.loadAngle;
    p.solves = solves;

    const std::vector<double> theta = hydro_.MidPlaneTheta();
    const std::vector<double> field = hydro_.PressureField();
    const size_t columns = field.size() / theta.size();
    const size_t peak = static_cast<size_t>(std::max_element(field.begin(), field.end()) - field.begin());
    p.peakAngle = theta[peak / columns];
    if (options.field) {
        p.theta = theta;
        p.axial = hydro_.AxialPositions();
        p.pressure = field;
    }
    if (options.coefficients) {
        const HydroSolver::LoadDerivatives dw = hydro_.Derivatives();
        // journal at (-a, -b) c: K = -(3 / (l/d)) dW/da in K psi^3 / (eta omega l)
        p.stiffness = ToLoadFrame(dw.position, r.loadAngle, -3 / ld_);
        p.damping = ToLoadFrame(dw.velocity, r.loadAngle, -3 / ld_);
        p.hasCoefficients = true;
        const double toForce = 1 / (2 * r.sommerfeld); // K c / F = K psi^3 / (eta omega l) / (2 So)
        const Threshold t = StabilityThreshold(Scaled(p.stiffness, toForce), Scaled(p.damping, toForce));
        p.criticalMass = t.criticalMass;
        p.whirlRatio = t.whirlRatio;
    }
    if (options.supplyFlow) {
        if (!supply_)
            supply_ = std::make_unique<SupplySolver>(
                ld_, feed_ == Feed::OilHole ? OilHoleFeature() : AxialGrooveFeature(), grid_);
        p.supplyFlow = supply_->Solve(lambda, OppositeLoadTheta(r));
    }
    return p;
}

} // namespace tarvisco::film
