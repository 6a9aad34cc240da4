#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvisco {

struct TSamplePoint {
    float X;
    float Y;
};

enum class TInterpolationKind : int { Default = 0, Linear = 1, Exponential = 2, Ncs = 3, Akima = 4 };
extern const char* const InterpolationKindNames[5];

inline constexpr std::int32_t MinPoints = 2;
inline constexpr float Epsilon = 2.22e-16f;
// True when |b - a| < Epsilon.
bool AlmostEqual(double a, double b);

// Sample points turned into y = f(x); 32-bit storage throughout.
// Points keep the order in which they were added; nothing sorts them.
class TInterpolant {
public:
    virtual ~TInterpolant() = default;
    void AddPoint(float x, float y);
    bool HasEnoughPoints() const;
    // Does nothing without enough points. A fit whose arithmetic fails
    // (zero denominator, overflow) raises tarvisco::Error and stays unfitted.
    virtual void Fit() = 0;
    // 0 while not fitted. May keep a search cache (the natural cubic spline's
    // bracket), so one interpolant serves one thread.
    virtual float Value(float x) { return ValueAt(x); }
    // The same value without touching any cache: safe to share between threads.
    virtual float ValueAt(float x) const = 0;
    // 0 while not fitted; the splines have no inverse and raise tarvisco::Error.
    virtual float Argument(float y) const = 0;
    bool Fitted() const { return fitted_; }
    const std::vector<TSamplePoint>& Points() const { return points_; }

protected:
    std::vector<TSamplePoint> points_;
    bool fitted_ = false;
};

// Tridiagonal sweep with zero second derivative at both ends; +infinity
// outside the sampled range.
class TNaturalCubicSpline final : public TInterpolant {
public:
    void Fit() override;
    float Value(float x) override;
    // A fresh bisection each time; equal to Value except, in the last bit,
    // on a knot whose neighbours' spacing is not exact in 32 bits.
    float ValueAt(float x) const override;
    float Argument(float y) const override;
    const std::vector<float>& SecondDerivatives() const { return secondDerivatives_; }
    std::int32_t LowerBracket() const { return lowerBracket_; }
    std::int32_t UpperBracket() const { return upperBracket_; }

private:
    // Narrows [lo, hi] down to the interval that holds x and evaluates the cubic there.
    float Between(float x, std::int32_t& lo, std::int32_t& hi) const;
    std::vector<float> secondDerivatives_;
    // Interval of the last evaluation, reused while x stays inside it.
    std::int32_t lowerBracket_ = 0;
    std::int32_t upperBracket_ = 0;
};

struct TCubicSegment {
    float C0, C1, C2, C3;
};

// Akima spline with end slopes taken from parabolas; extrapolates with the end
// cubics. Needs three points: with fewer, Fit leaves it unfitted.
class TAkimaSpline final : public TInterpolant {
public:
    void Fit() override;
    float ValueAt(float x) const override;
    float Argument(float y) const override;
    const std::vector<TCubicSegment>& Coefficients() const { return coefficients_; }

private:
    std::vector<TCubicSegment> coefficients_;
};

// y = e^A * e^(B*x), least squares of ln y weighted by y.
class TExponentialFunction final : public TInterpolant {
public:
    void Fit() override;
    float ValueAt(float x) const override;
    // +infinity when B is almost 0; a non-positive y raises tarvisco::Error.
    float Argument(float y) const override;
    float A() const { return a_; }
    float B() const { return b_; }

private:
    float a_ = 0;
    float b_ = 0;
};

// Least-squares straight line y = Slope*x + Intercept.
class TLinearFunction final : public TInterpolant {
public:
    void Fit() override;
    float ValueAt(float x) const override;
    // +infinity when the slope is almost 0.
    float Argument(float y) const override;
    float Slope() const { return slope_; }
    float Intercept() const { return intercept_; }

private:
    float slope_ = 0;
    float intercept_ = 0;
};

} // namespace tarvisco
