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
bool AlmostEqual(double a, double b);

// Sample points turned into y = f(x); 32-bit storage throughout.
class TInterpolant {
public:
    virtual ~TInterpolant() = default;
    void AddPoint(float x, float y);
    bool HasEnoughPoints() const;
    virtual void Fit() = 0;
    virtual float Value(float x) = 0;
    virtual float Argument(float y) = 0;
    bool Fitted() const { return fitted_; }
    const std::vector<TSamplePoint>& Points() const { return points_; }

protected:
    std::vector<TSamplePoint> points_;
    bool fitted_ = false;
};

class TNaturalCubicSpline;
class TAkimaSpline;
class TExponentialFunction;
class TLinearFunction;

} // namespace tarvisco
