// The one bracketed root finder: how it ends on a smooth root, on a step of a
// staircase, when the function fails and when its evaluations run out.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "RootFinder.h"

namespace tarvisco {
namespace {

TEST(FindRoot, EndsAsItSaysWithTheBracketItKept) {
    const auto cubic = [](double x) -> std::optional<double> { return x * x * x - 2; };
    const auto within = [](double tolerance) { return [tolerance](double f) { return std::abs(f) <= tolerance; }; };
    const double root = std::cbrt(2.0);

    // Smooth: accepted near the root, in few passes (Illinois keeps it superlinear).
    const RootFound smooth = FindRoot(cubic, Bracket{0, 3, -2, 25}, RootSearch{1e-12, 100, false}, within(1e-12));
    EXPECT_EQ(smooth.why, RootFound::Why::Converged);
    EXPECT_NEAR(smooth.x, root, 1e-12);
    EXPECT_LT(smooth.passes, 20);

    // Nothing accepted: the bracket narrows to the width around the root and keeps its sign change.
    const RootFound narrow =
        FindRoot(cubic, Bracket{0, 3, -2, 25}, RootSearch{1e-9, 200, true}, [](double) { return false; });
    EXPECT_EQ(narrow.why, RootFound::Why::Narrow);
    EXPECT_LE(narrow.bracket.hi - narrow.bracket.lo, 1e-9);
    EXPECT_LE(narrow.bracket.lo, root);
    EXPECT_GE(narrow.bracket.hi, root);
    EXPECT_LE(narrow.bracket.fLo, 0); // an exact zero on the way counts to the low end
    EXPECT_GT(narrow.bracket.fHi, 0);

    // A staircase, as a chart read pixel by pixel: no value is ever accepted, and
    // the bracket closes on the step with the true values on both sides.
    const auto stairs = [](double x) -> std::optional<double> { return std::floor(x * 100) / 100 - 0.4567; };
    const RootFound step = FindRoot(stairs, Bracket{0, 1, -0.4567, 0.5433}, RootSearch{1e-9, 200, true},
                                    [](double f) { return f == 0; });
    EXPECT_EQ(step.why, RootFound::Why::Narrow);
    EXPECT_NEAR(step.bracket.lo, 0.46, 1e-9);
    EXPECT_NEAR(step.bracket.fLo, 0.45 - 0.4567, 1e-12);
    EXPECT_NEAR(step.bracket.fHi, 0.46 - 0.4567, 1e-12);

    // The function fails on the way, or the evaluations run out: said, with the last bracket.
    int calls = 0;
    const auto failing = [&](double x) -> std::optional<double> {
        if (++calls == 3) return std::nullopt;
        return x - 0.3;
    };
    const RootFound failed =
        FindRoot(failing, Bracket{0, 1, -0.3, 0.7}, RootSearch{0, 100, true}, [](double) { return false; });
    EXPECT_EQ(failed.why, RootFound::Why::Failed);
    EXPECT_EQ(failed.passes, 3);
    const RootFound spent = FindRoot(cubic, Bracket{0, 3, -2, 25}, RootSearch{0, 4, false}, within(0));
    EXPECT_EQ(spent.why, RootFound::Why::Passes);
    EXPECT_EQ(spent.passes, 4);
}

} // namespace
} // namespace tarvisco
