#include "Interpolation.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "Error.h"

namespace tarvisco {

const char* const InterpolationKindNames[5] = {"DEFAULT", "LINEAR", "EXPONENTIAL", "NCS", "AKIMA"};

bool AlmostEqual(double a, double b) { return std::fabs(b - a) < static_cast<double>(Epsilon); }

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Rounds to single precision; a value beyond its range becomes an infinity
// (spelled out because the plain conversion is not defined for it).
float ToFloat(double v) {
    if (v > FLT_MAX) return Infinity;
    if (v < -FLT_MAX) return -Infinity;
    return static_cast<float>(v);
}

// A fit stores only finite numbers: anything else came from a zero
// denominator, an overflow or an invalid operation in the points' arithmetic.
class FitGuard {
public:
    explicit FitGuard(const char* kind) : kind_(kind) {}
    float operator()(double v) const {
        float f = ToFloat(v);
        if (!std::isfinite(f))
            throw Error(std::string(kind_) +
                        ".Fit(): arithmetic fault with these points (equal abscissae, overflow or invalid operation)");
        return f;
    }

private:
    const char* kind_;
};

std::string Describe(float v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

float ParabolaSlope(const FitGuard& F, float x, float x0, float y0, float x1, float y1, float x2, float y2) {
    const float d1 = F(double(x1) - x0);
    const float d2 = F(double(x2) - x0);
    const float a =
        F(((double(y2) - y0) - (double(d2) / d1) * (double(y1) - y0)) / (double(d2) * d2 - double(d1) * d2));
    const float b = F(((double(y1) - y0) - double(a) * d1 * d1) / d1);
    return F(2.0 * a * (double(x) - x0) + b);
}

} // namespace

void TInterpolant::AddPoint(float x, float y) {
    points_.push_back({x, y});
    fitted_ = false;
}

bool TInterpolant::HasEnoughPoints() const { return static_cast<std::int64_t>(points_.size()) >= MinPoints; }

// ---------------------------------------------------------------------------

void TNaturalCubicSpline::Fit() {
    if (!HasEnoughPoints()) return;
    const FitGuard F("TNaturalCubicSpline");
    const auto& p = points_;
    const std::size_t n = p.size();
    std::vector<float> s(n, 0.0f);
    std::vector<float> u(n - 1, 0.0f);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double span = double(p[i + 1].X) - p[i - 1].X;
        const float sig = F((double(p[i].X) - p[i - 1].X) / span);
        const float q = F(double(sig) * s[i - 1] + 2.0);
        s[i] = F((double(sig) - 1.0) / q);
        u[i] = F((double(p[i + 1].Y) - p[i].Y) / (double(p[i + 1].X) - p[i].X) -
                 (double(p[i].Y) - p[i - 1].Y) / (double(p[i].X) - p[i - 1].X));
        u[i] = F((6.0 * u[i] / span - double(sig) * u[i - 1]) / q);
    }
    for (std::size_t k = n - 1; k-- > 0;) s[k] = F(double(s[k]) * s[k + 1] + u[k]);
    secondDerivatives_ = std::move(s);
    lowerBracket_ = 0;
    upperBracket_ = static_cast<std::int32_t>(n - 1);
    fitted_ = true;
}

float TNaturalCubicSpline::Value(float x) {
    if (!fitted_) return 0;
    const auto& p = points_;
    const std::int32_t last = static_cast<std::int32_t>(p.size() - 1);
    if (!(x >= p[0].X && x <= p[last].X)) return Infinity;
    std::int32_t lo = lowerBracket_, hi = upperBracket_;
    if (x < p[lo].X || x > p[hi].X) {
        lo = 0;
        hi = last;
    }
    const float y = Between(x, lo, hi);
    lowerBracket_ = lo;
    upperBracket_ = hi;
    return y;
}

float TNaturalCubicSpline::ValueAt(float x) const {
    if (!fitted_) return 0;
    const auto& p = points_;
    const std::int32_t last = static_cast<std::int32_t>(p.size() - 1);
    if (!(x >= p[0].X && x <= p[last].X)) return Infinity;
    std::int32_t lo = 0, hi = last;
    return Between(x, lo, hi);
}

float TNaturalCubicSpline::Between(float x, std::int32_t& lo, std::int32_t& hi) const {
    const auto& p = points_;
    const auto& s = secondDerivatives_;
    while (hi - lo > 1) {
        const std::int32_t k = (hi + lo) / 2;
        if (p[k].X > x)
            hi = k;
        else
            lo = k;
    }
    const float h = ToFloat(double(p[hi].X) - p[lo].X);
    const float a = ToFloat((double(p[hi].X) - x) / h);
    const float b = ToFloat((double(x) - p[lo].X) / h);
    const double da = a, db = b;
    return ToFloat(da * p[lo].Y + db * p[hi].Y +
                   ((da * da * da - da) * s[lo] + (db * db * db - db) * s[hi]) * double(h) * h / 6.0);
}

float TNaturalCubicSpline::Argument(float) const { throw Error("TNaturalCubicSpline.Argument() is not yet implemented"); }

// ---------------------------------------------------------------------------

void TAkimaSpline::Fit() {
    // The end parabolas need three points; with two there is nothing sound to fit.
    if (!HasEnoughPoints() || points_.size() < 3) return;
    const FitGuard F("TAkimaSpline");
    const auto& p = points_;
    const std::size_t n = p.size();
    std::vector<float> m(n - 1), w(n - 1, 0.0f), t(n, 0.0f);
    for (std::size_t i = 0; i + 1 < n; ++i) m[i] = F((double(p[i + 1].Y) - p[i].Y) / (double(p[i + 1].X) - p[i].X));
    for (std::size_t i = 1; i + 1 < n; ++i) w[i] = F(std::fabs(double(m[i]) - m[i - 1]));
    for (std::size_t i = 2; i + 3 <= n; ++i) {
        const float s = F(std::fabs(double(w[i - 1])) + std::fabs(double(w[i + 1])));
        if (AlmostEqual(0, s))
            t[i] = F(((double(p[i + 1].X) - p[i].X) * m[i - 1] + (double(p[i].X) - p[i - 1].X) * m[i]) /
                     (double(p[i + 1].X) - p[i - 1].X));
        else
            t[i] = F((double(w[i + 1]) * m[i - 1] + double(w[i - 1]) * m[i]) / (double(w[i + 1]) + w[i - 1]));
    }
    {
        const auto &a = p[0], &b = p[1], &c = p[2];
        t[0] = ParabolaSlope(F, a.X, a.X, a.Y, b.X, b.Y, c.X, c.Y);
        t[1] = ParabolaSlope(F, b.X, a.X, a.Y, b.X, b.Y, c.X, c.Y);
    }
    {
        const auto &a = p[n - 3], &b = p[n - 2], &c = p[n - 1];
        t[n - 2] = ParabolaSlope(F, b.X, a.X, a.Y, b.X, b.Y, c.X, c.Y);
        t[n - 1] = ParabolaSlope(F, c.X, a.X, a.Y, b.X, b.Y, c.X, c.Y);
    }
    std::vector<TCubicSegment> segments(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = F(double(p[i + 1].X) - p[i].X);
        const double dy = double(p[i + 1].Y) - p[i].Y;
        segments[i].C0 = p[i].Y;
        segments[i].C1 = t[i];
        segments[i].C2 = F((3.0 * dy - 2.0 * t[i] * h - h * t[i + 1]) / (h * h));
        segments[i].C3 = F((-2.0 * dy + h * t[i] + h * t[i + 1]) / (h * h * h));
    }
    coefficients_ = std::move(segments);
    fitted_ = true;
}

float TAkimaSpline::ValueAt(float x) const {
    if (!fitted_) return 0;
    const auto& p = points_;
    std::size_t lo = 0, hi = p.size() - 1;
    while (hi != lo + 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (p[mid].X < x)
            lo = mid;
        else
            hi = mid;
    }
    const TCubicSegment& c = coefficients_[lo];
    const float d = ToFloat(double(x) - p[lo].X);
    const double dd = d;
    return ToFloat(((c.C3 * dd + c.C2) * dd + c.C1) * dd + c.C0);
}

float TAkimaSpline::Argument(float) const { throw Error("TAkimaSpline.Argument() is not yet implemented"); }

// ---------------------------------------------------------------------------

void TExponentialFunction::Fit() {
    if (!HasEnoughPoints()) return;
    const FitGuard F("TExponentialFunction");
    float sy = 0, sxy = 0, sxxy = 0, sylny = 0, sxylny = 0;
    for (const TSamplePoint& p : points_) {
        const double x = p.X, y = p.Y;
        const double l = y > 0 ? F(std::log(y)) : 0.0f;
        sy = F(sy + y);
        sxy = F(sxy + x * y);
        sxxy = F(sxxy + x * x * y);
        sylny = F(sylny + y * l);
        sxylny = F(sxylny + x * y * l);
    }
    const float d = ToFloat(double(sxxy) * sy - double(sxy) * sxy);
    const float a = F((double(sylny) * sxxy - double(sxylny) * sxy) / d);
    const float b = F((double(sxylny) * sy - double(sylny) * sxy) / d);
    a_ = a;
    b_ = b;
    fitted_ = true;
}

float TExponentialFunction::ValueAt(float x) const {
    if (!fitted_) return 0;
    const double ea = ToFloat(std::exp(double(a_)));
    const double ebx = ToFloat(std::exp(double(b_) * x));
    return ToFloat(ea * ebx);
}

float TExponentialFunction::Argument(float y) const {
    if (!fitted_) return 0;
    if (AlmostEqual(0, b_)) return Infinity;
    if (!(y > 0))
        throw Error("TExponentialFunction.Argument(): the ordinate " + Describe(y) +
                    " is not positive and has no logarithm");
    return ToFloat((std::log(double(y)) - a_) / b_);
}

// ---------------------------------------------------------------------------

void TLinearFunction::Fit() {
    if (!HasEnoughPoints()) return;
    const FitGuard F("TLinearFunction");
    float sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const TSamplePoint& p : points_) {
        const double x = p.X, y = p.Y;
        sx = F(sx + x);
        sy = F(sy + y);
        sxx = F(sxx + x * x);
        sxy = F(sxy + x * y);
    }
    const double n = double(points_.size());
    const float slope = F((sxy - (1.0 / n) * sx * sy) / (sxx - (1.0 / n) * sx * sx));
    const float intercept = F(sy / n - sx * double(slope) / n);
    slope_ = slope;
    intercept_ = intercept;
    fitted_ = true;
}

float TLinearFunction::ValueAt(float x) const {
    if (!fitted_) return 0;
    return ToFloat(double(x) * slope_ + intercept_);
}

float TLinearFunction::Argument(float y) const {
    if (!fitted_) return 0;
    if (AlmostEqual(0, slope_)) return Infinity;
    return ToFloat((double(y) - intercept_) / slope_);
}

} // namespace tarvisco
