// Readings between two l/d curves, held against the Reynolds solver at that l/d:
// an independent check of the interpolation, not of the curves themselves.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "EmpiricalGraph.h"
#include "Files.h"
#include "OperatingPoint.h"
#include "Solve.h"

namespace tarvisco {
namespace {

// A bearing of the given l/d whose So is exactly the one asked for.
BearingInputs AtSommerfeld(double ld, double So, bool between) {
    BearingInputs in;
    in.d_mm = 100;
    in.l_mm = 100 * ld;
    in.EI_um = 0, in.ES_um = 35, in.ei_um = -71, in.es_um = -36;
    in.RzH_um = in.RzL_um = 1;
    in.omega_rad_s = 100;
    in.meanIdentifier = 'O';
    in.p0_Pa = 1e5;
    in.t0_C = 40;
    in.t_C = in.tOil_C = 50;
    in.nu_m2_s = 2e-5;
    in.rhoOil_kg_m3 = 850; // ρ = 850 at t = t_oil, η = 0.017 Pa·s
    in.psiFit = 1e-3;
    in.curvesBetween = between;
    const double r = 0.05, l = in.l_mm / 1000, eta = 850 * 2e-5;
    in.F_N = So * (2 * r * l) * eta * in.omega_rad_s / (in.psiFit * in.psiFit);
    return in;
}

TEST(BetweenCurves, AgreesWithTheSolverAtAnLdBetweenTheCurves) {
    ASSERT_TRUE(LoadEmpiricalGraphs(test::DataDir(), nullptr));
    double worstBetween = 0, worstNearest = 0, worstFriction = 0;
    for (double ld : {0.45, 0.7, 1.1, 1.6}) {
        film::FilmSolver solver(ld, film::Feed::OilHole);
        for (double lambda : {0.5, 0.85}) {
            SCOPED_TRACE(testing::Message() << "l/d " << ld << ", lambda " << lambda);
            film::SolveOptions options;
            options.coefficients = false;
            options.field = false;
            const film::OperatingPoint exact = solver.AtEccentricity(lambda, options);
            const BearingSolution between = Solve(AtSommerfeld(ld, exact.sommerfeld, true), GlobalCharts());
            const BearingSolution nearest = Solve(AtSommerfeld(ld, exact.sommerfeld, false), GlobalCharts());
            ASSERT_TRUE(between.Complete() && nearest.Complete());
            EXPECT_NEAR(between.So, exact.sommerfeld, exact.sommerfeld * 1e-12);
            // A few pixels of the chart; f/ψ, taken linearly in l/d, to 3 %.
            EXPECT_NEAR(between.lambda, lambda, 0.006);
            EXPECT_NEAR(between.fPsi, exact.frictionChar, exact.frictionChar * 0.03);
            worstFriction = std::max(worstFriction, std::abs(between.fPsi / exact.frictionChar - 1));
            worstBetween = std::max(worstBetween, std::abs(between.lambda - lambda));
            worstNearest = std::max(worstNearest, std::abs(nearest.lambda - lambda));
        }
    }
    // Taking the nearest curve is what the interpolation mends.
    EXPECT_LT(worstBetween, worstNearest);
    RecordProperty("worst_lambda_between", std::to_string(worstBetween));
    RecordProperty("worst_lambda_nearest", std::to_string(worstNearest));
    std::printf("worst |lambda - solver|: between curves %.4f, nearest curve %.4f; worst f/psi %.2f %%\n", worstBetween,
                worstNearest, 100 * worstFriction);
    FreeEmpiricalGraphs();
}


// A worker's reader keeps the set it was given: the window may free its charts
// (as it does when it closes) while the worker still reads, and the readings
// are those of the global slots, curve choice and interpolation alike.
TEST(ChartSetReader, AWorkersSetOutlivesTheFreedSlotsAndReadsAsTheyDid) {
    ASSERT_TRUE(LoadEmpiricalGraphs(test::DataDir(), nullptr));
    ChartSetReader pinned(GlobalChartSet());
    std::vector<BearingSolution> before;
    for (bool between : {false, true})
        for (double ld : {0.2, 0.45, 2.1}) before.push_back(Solve(AtSommerfeld(ld, 0.8, between), GlobalCharts()));
    FreeEmpiricalGraphs();
    EXPECT_FALSE(ChartSetReader().Usable());
    ASSERT_TRUE(pinned.Usable());
    std::size_t k = 0;
    for (bool between : {false, true})
        for (double ld : {0.2, 0.45, 2.1}) {
            SCOPED_TRACE(testing::Message() << "l/d " << ld << (between ? ", between curves" : ", nearest curve"));
            const BearingSolution after = Solve(AtSommerfeld(ld, 0.8, between), pinned);
            ASSERT_TRUE(after.Complete());
            EXPECT_EQ(after.lambda, before[k].lambda);
            EXPECT_EQ(after.fPsi, before[k].fPsi);
            EXPECT_EQ(after.qz, before[k].qz);
            ++k;
        }
    ASSERT_TRUE(LoadEmpiricalGraphs(test::DataDir(), nullptr));
}

} // namespace
} // namespace tarvisco
