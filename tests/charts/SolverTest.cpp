// The Reynolds solver against what is known exactly: the short- and
// long-bearing limits, the exact flow of a full circumferential groove, and
// its own grid convergence.
#include "Limits.h"
#include "ReynoldsSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <stdexcept>
#include <vector>

using namespace tarvisco::film;
using namespace chartlimits;

namespace {

HydroResult solveAt(double ld, GridSize grid, double e) {
    HydroSolver solver(ld, grid);
    solver.Solve(0.3); // a start in the usual sweep order
    return solver.Solve(e);
}

} // namespace

TEST(HydroSolver, ApproachesTheShortBearingLimit) {
    for (double e : {0.2, 0.5, 0.8}) {
        SCOPED_TRACE(e);
        const HydroResult narrow = solveAt(0.025, {240, 32}, e);
        const HydroResult wider = solveAt(0.1, {240, 32}, e);
        EXPECT_NEAR(narrow.sommerfeld / shortBearingSommerfeld(0.025, e), 1.0, 0.005);
        // the finite bearing carries less than the limit, and closer to it the narrower it is
        EXPECT_LT(wider.sommerfeld / shortBearingSommerfeld(0.1, e),
                  narrow.sommerfeld / shortBearingSommerfeld(0.025, e));
        EXPECT_NEAR(narrow.attitude, shortBearingAttitude(e), 0.2 * pi / 180);
        // side leakage of the short bearing: the Couette flow difference between widest and narrowest gap
        EXPECT_NEAR(narrow.sideFlow / (2 * e * 0.025), 1.0, 0.005);
    }
}

TEST(HydroSolver, ApproachesTheLongBearingLimit) {
    // End losses fall like 1/(l/d): extrapolating from l/d 4 and 8 removes them.
    for (double e : {0.2, 0.5, 0.8}) {
        SCOPED_TRACE(e);
        const LongBearing limit = longBearing(e);
        const HydroResult four = solveAt(4, {240, 32}, e);
        const HydroResult eight = solveAt(8, {240, 64}, e);
        EXPECT_LT(four.sommerfeld, eight.sommerfeld);
        EXPECT_LT(eight.sommerfeld, limit.sommerfeld);
        EXPECT_NEAR((2 * eight.sommerfeld - four.sommerfeld) / limit.sommerfeld, 1.0, 0.002);
        EXPECT_NEAR(eight.cavitationStart, limit.rupture, 2.0 * pi / 180);
        EXPECT_NEAR(eight.attitude, limit.attitude, 1.5 * pi / 180);
    }
}

TEST(HydroSolver, MeetsBothLimitsAtTheEndsOfTheCharts) {
    // At lambda 0.99 the film is thin over about sqrt(2 (1 - lambda)) = 0.14 rad
    // around the narrowest gap: the short bearing must be short against that. At
    // 0.01 the pressure spreads over most of the circumference and the ends reach
    // further in: the long bearing is extrapolated from l/d 8 and 16 there.
    struct Case {
        double e, shortLd, longLd;
    };
    for (const Case c : {Case{0.01, 0.025, 8}, Case{0.99, 0.005, 4}}) {
        SCOPED_TRACE(c.e);
        const HydroResult narrow = solveAt(c.shortLd, {240, 32}, c.e);
        EXPECT_NEAR(narrow.sommerfeld / shortBearingSommerfeld(c.shortLd, c.e), 1.0, 0.005);
        EXPECT_NEAR(narrow.attitude, shortBearingAttitude(c.e), 0.3 * pi / 180);
        EXPECT_NEAR(narrow.sideFlow / (2 * c.e * c.shortLd), 1.0, 0.005);
        const LongBearing limit = longBearing(c.e);
        const int axial = static_cast<int>(8 * c.longLd);
        const HydroResult shorter = solveAt(c.longLd, {240, axial}, c.e);
        const HydroResult longer = solveAt(2 * c.longLd, {240, 2 * axial}, c.e);
        EXPECT_LT(longer.sommerfeld, limit.sommerfeld);
        EXPECT_NEAR((2 * longer.sommerfeld - shorter.sommerfeld) / limit.sommerfeld, 1.0, 0.002);
        EXPECT_NEAR(longer.attitude, limit.attitude, 1.5 * pi / 180);
    }
}

TEST(HydroSolver, AgreesWithTheClassicFiniteBearingTableAtLengthEqualToDiameter) {
    // Published finite-difference results for l/d = 1 with the Reynolds condition
    // (three significant digits): S = 1/(2 pi So), attitude, (r/c) f, the
    // total inflow Q/(r c N l) and the side-leakage share Q_s/Q.
    struct Entry {
        double e, s, attitudeDeg, friction, inflow, sideShare;
    };
    const Entry table[] = {
        {0.1, 1.33, 79.5, 26.4, 3.37, 0.150},    {0.2, 0.631, 74.02, 12.8, 3.59, 0.280},
        {0.6, 0.121, 50.58, 3.22, 4.33, 0.680},  {0.8, 0.0446, 36.24, 1.70, 4.62, 0.842},
        {0.9, 0.0188, 26.45, 1.05, 4.74, 0.919}, {0.97, 0.00474, 15.47, 0.514, 4.82, 0.973},
    };
    HydroSolver solver(1.0, {240, 32});
    for (const Entry& t : table) {
        SCOPED_TRACE(t.e);
        const HydroResult r = solver.Solve(t.e);
        EXPECT_NEAR(r.sommerfeld * 2 * pi * t.s, 1.0, 0.012);
        EXPECT_NEAR(r.attitude * 180 / pi, t.attitudeDeg, 0.3);
        EXPECT_NEAR(r.frictionChar / t.friction, 1.0, 0.01);
        // Q_s = (Q_s/Q)(Q/(r c N l)) r c N l, and r c N l = r^3 psi omega (2 l/d) / (2 pi)
        EXPECT_NEAR(r.sideFlow / (t.sideShare * t.inflow / pi), 1.0, 0.01);
    }
}

TEST(HydroSolver, PressureNeverNegativeAndCavityInTheDivergentGap) {
    HydroSolver solver(1.0, {120, 16});
    solver.Solve(0.3);
    const HydroResult r = solver.Solve(0.8);
    const std::vector<double> theta = solver.MidPlaneTheta(), p = solver.MidPlanePressure();
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i], 0.0);
        if (theta[i] > r.cavitationStart + 1e-9 && theta[i] < 2 * pi) {
            EXPECT_EQ(p[i], 0.0) << theta[i];
        }
    }
    EXPECT_GT(r.cavitationStart, pi);
    EXPECT_GT(r.peakPressure, 0.0);
}

TEST(HydroSolver, HalvingTheGridChangesTheCharacteristicsByLessThanHalfAPercent) {
    struct Case {
        double ld, e;
    };
    for (const Case c : {Case{0.25, 0.95}, Case{2.0, 0.5}, Case{0.5, 0.99}, Case{1.0, 0.01}}) {
        SCOPED_TRACE(std::to_string(c.ld) + " " + std::to_string(c.e));
        const GridSize grid{240, 32};
        HydroSolver coarseSolver(c.ld, grid), fineSolver(c.ld, grid.Doubled());
        const HydroResult coarse = coarseSolver.Solve(c.e), fine = fineSolver.Solve(c.e);
        EXPECT_NEAR(coarse.sommerfeld / fine.sommerfeld, 1.0, 0.005);
        EXPECT_NEAR(coarse.frictionChar / fine.frictionChar, 1.0, 0.005);
        EXPECT_NEAR(coarse.sideFlow / fine.sideFlow, 1.0, 0.005);
        const double feed = OppositeLoadTheta(fine);
        for (SupplyFeature f : {OilHoleFeature(), AxialGrooveFeature()}) {
            SupplySolver a(c.ld, f, grid), b(c.ld, f, grid.Doubled());
            EXPECT_NEAR(a.Solve(c.e, feed) / b.Solve(c.e, feed), 1.0, 0.005);
        }
    }
}

TEST(SupplySolver, FullCircumferentialGrooveGivesTheExactFlow) {
    // P falls linearly from the groove edge to the rim all round:
    // q_p = (pi/3)(1 + 1.5 e^2) d / (l - b)
    struct Case {
        double ld, e;
    };
    for (const Case c : {Case{0.5, 0.0}, Case{0.5, 0.6}, Case{2.0, 0.9}}) {
        SCOPED_TRACE(c.ld + c.e);
        const SupplyFeature groove{SupplyKind::CircumferentialGroove, 0, 0.25};
        SupplySolver solver(c.ld, groove, {120, 24});
        const double exact = pi / 3 * (1 + 1.5 * c.e * c.e) / (c.ld * (1 - 0.25));
        EXPECT_NEAR(solver.Solve(c.e, 1.0) / exact, 1.0, 0.003);
    }
}

TEST(SupplySolver, ConcentricHoleGivesTheExactSmallHoleFlow) {
    // A small hole in a strip of width l with P = 0 on both edges (the
    // circumference is long against l here): q_p = (pi/6) / ln(4 l / (pi d_L)).
    for (double ld : {0.5, 1.0}) {
        SCOPED_TRACE(ld);
        SupplySolver solver(ld, OilHoleFeature(), {240, 32});
        const double exact = pi / 6 / std::log(4 * ld / (pi * 0.1));
        EXPECT_NEAR(solver.Solve(0.0, 0.0) / exact, 1.0, 0.01);
    }
}

TEST(SupplySolver, OilHoleAtTheWidestGapAgreesWithTheClosedForm) {
    // The design standard's hole formula with film c(1 + e) at the hole is a
    // fit: it lies 5 to 10 % below the exact concentric flow at these l/d.
    for (double ld : {0.5, 1.0}) {
        for (double e : {0.2, 0.6, 0.9}) {
            SCOPED_TRACE(ld * 10 + e);
            const double dl = 0.1 / ld;
            const double qL = 1.204 + 0.368 * dl - 1.046 * dl * dl + 1.942 * dl * dl * dl;
            const double closed = 8 * pi / 48 * std::pow(1 + e, 3) / (std::log(1 / dl) * qL);
            SupplySolver solver(ld, OilHoleFeature(), {240, 32});
            EXPECT_NEAR(solver.Solve(e, 0.0) / closed, 1.04, 0.05);
        }
    }
}

TEST(SupplySolver, FlowGrowsWithTheFilmAtTheFeature) {
    SupplySolver solver(1.0, AxialGrooveFeature(), {120, 16});
    const double wide = solver.Solve(0.7, 0.0), side = solver.Solve(0.7, pi / 2), narrow = solver.Solve(0.7, pi);
    EXPECT_GT(wide, side);
    EXPECT_GT(side, narrow);
    EXPECT_NEAR(solver.Solve(0.0, 0.0), solver.Solve(0.0, 2.0), 1e-9);
}

TEST(Solvers, RejectMeaninglessInput) {
    EXPECT_THROW(HydroSolver(0.0, {120, 16}), std::invalid_argument);
    EXPECT_THROW(HydroSolver(1.0, {4, 16}), std::invalid_argument);
    HydroSolver hydro(1.0, {120, 16});
    for (double e : {0.0, 1.0, -0.1, std::nan("")}) EXPECT_THROW(hydro.Solve(e), std::invalid_argument) << e;
    SupplySolver supply(1.0, OilHoleFeature(), {120, 16});
    EXPECT_THROW(supply.Solve(1.0, 0.0), std::invalid_argument);
    EXPECT_THROW(SupplySolver(1.0, OilHoleFeature(), {15, 16}), std::invalid_argument); // needs a node on the feature centre
}
