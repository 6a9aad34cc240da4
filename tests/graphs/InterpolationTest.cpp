#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Error.h"
#include "Interpolation.h"

using namespace tarvisco;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

template <class T, class Points = std::initializer_list<TSamplePoint>>
std::unique_ptr<T> Fitted(const Points& points) {
    auto f = std::make_unique<T>();
    for (const auto& p : points) f->AddPoint(p.X, p.Y);
    f->Fit();
    return f;
}

} // namespace

TEST(AlmostEqualTest, UsesTheSinglePrecisionEpsilon) {
    EXPECT_EQ(static_cast<double>(Epsilon), 2.2200000334640245e-16);
    EXPECT_TRUE(AlmostEqual(0, 2.2e-16));
    EXPECT_TRUE(AlmostEqual(1.0, 1.0));
    EXPECT_FALSE(AlmostEqual(0, 2.3e-16));
    EXPECT_FALSE(AlmostEqual(0, -1e-10));
    EXPECT_STREQ(InterpolationKindNames[0], "DEFAULT");
    EXPECT_STREQ(InterpolationKindNames[4], "AKIMA");
}

// Every kind: nothing before a fit, nothing from one point, nothing after a
// point added since the fit; a new fit counts all points again.
TEST(InterpolantTest, ReadsZeroUnlessFittedOnItsCurrentPoints) {
    std::vector<std::function<std::unique_ptr<TInterpolant>()>> kinds = {
        [] { return std::make_unique<TLinearFunction>(); },
        [] { return std::make_unique<TExponentialFunction>(); },
        [] { return std::make_unique<TNaturalCubicSpline>(); },
        [] { return std::make_unique<TAkimaSpline>(); },
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(k);
        auto f = kinds[k]();
        EXPECT_EQ(f->Value(1), 0.0f);
        f->AddPoint(1, 2);
        f->Fit();
        EXPECT_FALSE(f->Fitted());
        EXPECT_FALSE(f->HasEnoughPoints());
        EXPECT_EQ(f->Value(1), 0.0f);
        f->AddPoint(2, 4);
        f->AddPoint(3, 8);
        f->Fit();
        ASSERT_TRUE(f->Fitted());
        EXPECT_NE(f->Value(2), 0.0f);
        f->AddPoint(4, 16);
        EXPECT_FALSE(f->Fitted());
        EXPECT_EQ(f->Value(2), 0.0f);
        f->Fit();
        EXPECT_TRUE(f->Fitted());
        EXPECT_EQ(f->Points().size(), 4u);
    }
    TLinearFunction line;
    EXPECT_EQ(line.Argument(3), 0.0f);
    TExponentialFunction curve;
    EXPECT_EQ(curve.Argument(3), 0.0f);
}

TEST(NaturalCubicSplineTest, TwoPointsGiveTheStraightLine) {
    auto s = Fitted<TNaturalCubicSpline>({{0, 1}, {4, 3}});
    EXPECT_EQ(s->SecondDerivatives(), (std::vector<float>{0, 0}));
    EXPECT_FLOAT_EQ(s->Value(1), 1.5f);
    EXPECT_FLOAT_EQ(s->Value(3), 2.5f);
}

TEST(NaturalCubicSplineTest, SweepGivesTheSecondDerivativesAndValues) {
    auto s = Fitted<TNaturalCubicSpline>({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(s->SecondDerivatives(), (std::vector<float>{0, -3, 0}));
    EXPECT_FLOAT_EQ(s->Value(0.5f), 0.6875f);
    EXPECT_FLOAT_EQ(s->Value(1.5f), 0.6875f);
    EXPECT_EQ(s->Value(1), 1.0f);
}

TEST(NaturalCubicSplineTest, OutsideTheSamplesIsInfinityAndTheEndsAreInside) {
    auto s = Fitted<TNaturalCubicSpline>({{1, 10}, {2, 20}, {4, 5}});
    EXPECT_EQ(s->Value(1), 10.0f);
    EXPECT_EQ(s->Value(4), 5.0f);
    EXPECT_EQ(s->Value(std::nextafter(1.0f, 0.0f)), Inf);
    EXPECT_EQ(s->Value(std::nextafter(4.0f, 5.0f)), Inf);
    EXPECT_EQ(s->Value(std::numeric_limits<float>::quiet_NaN()), Inf);
}

TEST(NaturalCubicSplineTest, KeepsTheLastIntervalAndLeavesItWhenXMovesOut) {
    auto s = Fitted<TNaturalCubicSpline>({{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}});
    EXPECT_EQ(s->LowerBracket(), 0);
    EXPECT_EQ(s->UpperBracket(), 4);
    const float at = s->Value(2.5f);
    EXPECT_EQ(s->LowerBracket(), 2);
    EXPECT_EQ(s->UpperBracket(), 3);
    EXPECT_EQ(s->Value(2.5f), at); // same answer from the kept interval
    EXPECT_FLOAT_EQ(s->Value(0.5f),
                    Fitted<TNaturalCubicSpline>({{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}})->Value(0.5f));
    EXPECT_EQ(s->LowerBracket(), 0);
    EXPECT_EQ(s->UpperBracket(), 1);
}

// A chart shared between threads is read through ValueAt: the same numbers as
// Value, and the kept interval untouched by it.
TEST(NaturalCubicSplineTest, ValueAtReadsWithoutTouchingTheKeptInterval) {
    const std::vector<TSamplePoint> points{{0, 0}, {0.3f, 2}, {1.7f, -1}, {2, 4}, {3.1f, 9}, {4, 16}, {9, 3}};
    auto shared = Fitted<TNaturalCubicSpline>(points);
    auto walked = Fitted<TNaturalCubicSpline>(points);
    shared->Value(2.5f);
    ASSERT_EQ(shared->LowerBracket(), 3);
    ASSERT_EQ(shared->UpperBracket(), 4);
    for (float x = -0.5f; x <= 9.5f; x += 0.0625f) {
        const float read = shared->ValueAt(x);
        EXPECT_EQ(shared->LowerBracket(), 3) << x;
        EXPECT_EQ(shared->UpperBracket(), 4) << x;
        EXPECT_EQ(read, Fitted<TNaturalCubicSpline>(points)->Value(x)) << x;
        // A walk through the kept intervals may differ on a knot in the last bit only.
        EXPECT_FLOAT_EQ(read, walked->Value(x)) << x;
    }
}

TEST(AkimaSplineTest, PassesThroughItsSamplesAndExtendsTheEndCubics) {
    auto s = Fitted<TAkimaSpline>({{0, 1}, {1, 3}, {2, 2}, {4, 6}, {5, 5}, {7, 9}});
    for (const auto& p : s->Points()) EXPECT_FLOAT_EQ(s->Value(p.X), p.Y) << p.X;
    ASSERT_EQ(s->Coefficients().size(), 5u);
    auto cubic = [](const TCubicSegment& c, float d) { return ((c.C3 * d + c.C2) * d + c.C1) * d + c.C0; };
    EXPECT_FLOAT_EQ(s->Value(-1), cubic(s->Coefficients().front(), -1));
    EXPECT_FLOAT_EQ(s->Value(9), cubic(s->Coefficients().back(), 9 - 5));
    // A value on an inner knot comes from the interval that ends there.
    EXPECT_FLOAT_EQ(s->Value(2), cubic(s->Coefficients()[1], 1));
}

TEST(AkimaSplineTest, StraightRunsUseTheDistanceWeightedSlope) {
    // Slopes 1, 1, 1, 2, 2: both differences around point 3 vanish.
    auto s = Fitted<TAkimaSpline>({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}});
    EXPECT_FLOAT_EQ(s->Coefficients()[2].C1, 1.0f);
    EXPECT_FLOAT_EQ(s->Coefficients()[3].C1, 1.5f);
    auto line = Fitted<TAkimaSpline>({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    for (float x : {-1.0f, 0.5f, 2.5f, 3.25f, 6.0f}) EXPECT_FLOAT_EQ(line->Value(x), x);
}

TEST(AkimaSplineTest, NeedsThreePoints) {
    auto two = Fitted<TAkimaSpline>({{0, 0}, {1, 1}});
    EXPECT_FALSE(two->Fitted());
    EXPECT_TRUE(two->Coefficients().empty());
    EXPECT_EQ(two->Value(0.5f), 0.0f);
    auto three = Fitted<TAkimaSpline>({{0, 0}, {1, 1}, {2, 4}});
    ASSERT_TRUE(three->Fitted());
    EXPECT_FLOAT_EQ(three->Value(1.5f), 2.25f); // the parabola itself
}

TEST(SplineArgumentTest, RaisesNotYetImplementedFittedOrNot) {
    auto expectMessage = [](TInterpolant& f, const char* text) {
        try {
            f.Argument(1);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    TNaturalCubicSpline ncs;
    expectMessage(ncs, "TNaturalCubicSpline.Argument() is not yet implemented");
    expectMessage(*Fitted<TNaturalCubicSpline>({{0, 0}, {1, 1}, {2, 3}}),
                  "TNaturalCubicSpline.Argument() is not yet implemented");
    TAkimaSpline akima;
    expectMessage(akima, "TAkimaSpline.Argument() is not yet implemented");
    expectMessage(*Fitted<TAkimaSpline>({{0, 0}, {1, 1}, {2, 3}}), "TAkimaSpline.Argument() is not yet implemented");
}

TEST(ExponentialFunctionTest, FitsAnExactExponential) {
    const float e = std::exp(1.0f);
    auto f = Fitted<TExponentialFunction>({{0, 1}, {1, e}, {2, e * e}});
    EXPECT_NEAR(f->A(), 0.0f, 1e-5);
    EXPECT_NEAR(f->B(), 1.0f, 1e-5);
    EXPECT_NEAR(f->Value(1), e, 1e-5);
    EXPECT_NEAR(f->Argument(e * e), 2.0f, 1e-5);
}

TEST(ExponentialFunctionTest, FlatOrNonPositiveInverses) {
    auto flat = Fitted<TExponentialFunction>({{0, 1}, {3, 1}});
    EXPECT_EQ(flat->B(), 0.0f);
    EXPECT_EQ(flat->Argument(2), Inf);
    auto f = Fitted<TExponentialFunction>({{0, 1}, {1, 10}});
    EXPECT_THROW(f->Argument(0), Error);
    try {
        f->Argument(-1.5f);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("-1.5 is not positive"), std::string::npos) << e.what();
    }
}

TEST(LinearFunctionTest, TwoPointsGiveTheLineAndItsInverse) {
    auto f = Fitted<TLinearFunction>({{10, 1}, {20, 2}});
    EXPECT_FLOAT_EQ(f->Slope(), 0.1f);
    EXPECT_NEAR(f->Intercept(), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(f->Value(15), 1.5f);
    EXPECT_FLOAT_EQ(f->Argument(1.5f), 15.0f);
    EXPECT_FLOAT_EQ(f->Argument(f->Value(17)), 17.0f);
}

TEST(LinearFunctionTest, MorePointsGiveTheRegressionLine) {
    auto collinear = Fitted<TLinearFunction>({{0, 1}, {1, 3}, {2, 5}});
    EXPECT_FLOAT_EQ(collinear->Slope(), 2.0f);
    EXPECT_FLOAT_EQ(collinear->Intercept(), 1.0f);
    // Not the polyline through (1, 1): the least-squares line y = 1/3.
    auto bent = Fitted<TLinearFunction>({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(bent->Slope(), 0.0f);
    EXPECT_FLOAT_EQ(bent->Value(1), 1.0f / 3.0f);
    EXPECT_EQ(bent->Argument(0.5f), Inf);
}

// The arithmetic of a fit that divides by zero fails loudly and leaves the
// interpolant unfitted instead of storing infinities or NaNs.
TEST(InterpolantTest, DegenerateFitsRaiseAndStayUnfitted) {
    std::vector<std::unique_ptr<TInterpolant>> cases;
    cases.push_back(std::make_unique<TLinearFunction>());
    cases.push_back(std::make_unique<TExponentialFunction>());
    cases.push_back(std::make_unique<TNaturalCubicSpline>());
    cases.push_back(std::make_unique<TAkimaSpline>());
    for (auto& f : cases) {
        SCOPED_TRACE(&f - cases.data());
        f->AddPoint(1, 1);
        f->AddPoint(1, 2);
        f->AddPoint(1, 3);
        EXPECT_THROW(f->Fit(), Error);
        EXPECT_FALSE(f->Fitted());
        EXPECT_EQ(f->Value(1), 0.0f);
    }
}
