// The whole shipped table (the values the charts are drawn from, at 50 lambda
// per curve) against the closed-form approximations of the design method and
// the analytic limits: agreement where the approximations hold, and the
// physical orderings everywhere.
#include "Limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace chartlimits;

namespace {

struct Row {
    double lambda, so, fpsi, qz, qpO, qpM, attitude; // attitude in rad
};

struct Curve {
    double ld;
    std::vector<Row> rows;
};

std::vector<Curve> readTable() {
    std::map<double, Curve> byRatio;
    std::ifstream in(CHART_TABLE);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string cell;
        std::vector<double> v;
        while (std::getline(s, cell, ',')) v.push_back(std::stod(cell));
        if (v.size() != 8) continue;
        Curve& c = byRatio[v[0]];
        c.ld = v[0];
        c.rows.push_back({v[1], v[2], v[3], v[4], v[5], v[6], v[7] * pi / 180});
    }
    std::vector<Curve> out;
    for (auto& [ld, c] : byRatio) out.push_back(c);
    return out;
}

// Sommerfeld number and attitude angle fitted to finite-bearing tables for l/d up to 1.
double fittedSommerfeld(double bd, double e) {
    const double a1 = 1.1642 - 1.9456 * bd + 7.1161 * bd * bd - 10.1073 * std::pow(bd, 3) + 5.0141 * std::pow(bd, 4);
    const double a2 =
        -1.000026 - 0.023634 * bd - 0.4215 * bd * bd - 0.038817 * std::pow(bd, 3) - 0.090551 * std::pow(bd, 4);
    return shortBearingSommerfeld(bd, e) * a1 * (e - 1) / (a2 + e);
}

double fittedAttitude(double bd, double e) {
    const double a3 = 1.152624 - 0.104565 * bd, a4 = -2.5905 + 0.798745 * bd, a5 = 8.73393 - 2.3291 * bd,
                 a6 = -13.3414 + 3.424337 * bd, a7 = 6.6294 - 1.591732 * bd;
    return std::atan(pi * std::sqrt(1 - e * e) / (2 * e)) *
           (a3 + a4 * e + a5 * e * e + a6 * e * e * e + a7 * std::pow(e, 4));
}

double holeFlowClosedForm(double ld, double film) {
    const double dl = 0.1 / ld; // hole diameter 0.1 d over the bearing length
    const double qL = 1.204 + 0.368 * dl - 1.046 * dl * dl + 1.942 * dl * dl * dl;
    return 8 * pi / 48 * std::pow(film, 3) / (std::log(1 / dl) * qL);
}

class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        curves = readTable();
        ASSERT_GE(curves.size(), 7u) << CHART_TABLE;
    }
    std::vector<Curve> curves;
};

} // namespace

TEST_F(ShippedTable, AgreesWithTheClosedFormsWhereTheyHold) {
    // The fit claims -3 % .. +7 % of its source tables and is weakest between
    // the tabulated ratios: here -6 % .. +11 % (the largest at l/d 0.75, while
    // the solver meets the classic l/d = 1 table within 1.2 %). f/psi follows So.
    for (const Curve& c : curves) {
        if (c.ld > 1.0) continue; // the fit diverges above l/d = 1
        for (const Row& r : c.rows) {
            SCOPED_TRACE(std::to_string(c.ld) + " " + std::to_string(r.lambda));
            const double so = fittedSommerfeld(c.ld, r.lambda);
            EXPECT_GT(r.so / so, 0.93);
            EXPECT_LT(r.so / so, 1.115);
            const double fpsi = pi / (so * std::sqrt(1 - r.lambda * r.lambda)) +
                                0.5 * r.lambda * std::sin(fittedAttitude(c.ld, r.lambda));
            EXPECT_GT(r.fpsi / fpsi, 0.90);
            EXPECT_LT(r.fpsi / fpsi, 1.065);
            // the attitude fit holds from lambda 0.1 on; below it the small-eccentricity test takes over
            if (r.lambda >= 0.1) {
                EXPECT_NEAR(r.attitude, fittedAttitude(c.ld, r.lambda), 5 * pi / 180);
            }
        }
    }
}

TEST_F(ShippedTable, HoleFlowFollowsTheClosedFormWithTheFilmAtTheHole) {
    // The hole sits opposite the load, in the film 1 + lambda cos(attitude). The
    // closed form scales all of the flow with that film; the flow also spreads
    // into thinner film, most in long bearings at high lambda (down to -18 % at
    // l/d 2 and lambda 0.99).
    for (const Curve& c : curves) {
        for (const Row& r : c.rows) {
            SCOPED_TRACE(std::to_string(c.ld) + " " + std::to_string(r.lambda));
            const double ratio = r.qpO / holeFlowClosedForm(c.ld, 1 + r.lambda * std::cos(r.attitude));
            EXPECT_GT(ratio, 0.81);
            EXPECT_LT(ratio, 1.13);
        }
    }
}

TEST_F(ShippedTable, StaysBetweenTheLimitsAndInOrder) {
    std::map<double, double> longLimit; // every curve has the same lambdas
    for (const Row& r : curves.front().rows) longLimit[r.lambda] = longBearing(r.lambda, 2000).sommerfeld;
    for (size_t k = 0; k < curves.size(); ++k) {
        const Curve& c = curves[k];
        ASSERT_EQ(c.rows.size(), 60u);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Row& r = c.rows[i];
            SCOPED_TRACE(std::to_string(c.ld) + " " + std::to_string(r.lambda));
            // a finite bearing carries less than either limit and leaks less than the short bearing
            ASSERT_TRUE(longLimit.count(r.lambda));
            EXPECT_LT(r.so, longLimit[r.lambda]);
            EXPECT_LT(r.so, shortBearingSommerfeld(c.ld, r.lambda));
            EXPECT_LT(r.qz, 2 * r.lambda * c.ld);
            EXPECT_GT(r.qz, 0.0);
            if (i > 0) {
                const Row& p = c.rows[i - 1];
                EXPECT_GT(r.so, p.so);
                EXPECT_LT(r.fpsi, p.fpsi);
                EXPECT_GT(r.qz, p.qz);
                EXPECT_GT(r.qpO, p.qpO);
                EXPECT_GT(r.qpM, p.qpM);
            }
            if (k > 0) {
                // longer bearings carry more and leak more at the same lambda; the
                // supply pressure drives less flow through their longer lands
                const Row& shorter = curves[k - 1].rows[i];
                EXPECT_GT(r.so, shorter.so);
                EXPECT_LT(r.fpsi, shorter.fpsi);
                EXPECT_GT(r.qz, shorter.qz);
                EXPECT_LT(r.qpO, shorter.qpO);
                EXPECT_LT(r.qpM, shorter.qpM);
            }
        }
    }
}

TEST_F(ShippedTable, SmallEccentricityIsTheLinearLimitBetweenShortAndLong) {
    // As lambda -> 0 the pressure grows in proportion to lambda with a fixed
    // shape: So/lambda and q_z/lambda level off, and the attitude settles
    // between the short bearing's 90 degrees and the long bearing's. The long
    // bearing's own limit: its film ruptures where tan(theta) = theta, at
    // 257.45 degrees, and its attitude is 70.9 degrees.
    const LongBearing tiny = longBearing(1e-4);
    EXPECT_NEAR(tiny.rupture * 180 / pi, 257.45, 0.1);
    EXPECT_NEAR(tiny.attitude * 180 / pi, 70.9, 0.1);
    const LongBearing longLimit = longBearing(curves.front().rows.front().lambda);
    double lastAttitude = pi / 2;
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.ld);
        const Row &first = c.rows[0], &second = c.rows[1]; // lambda 0.01 and 0.0266
        // levelled off to half a percent over a step of 2.7 in lambda
        EXPECT_NEAR((first.so / first.lambda) / (second.so / second.lambda), 1.0, 0.005);
        EXPECT_NEAR((first.qz / first.lambda) / (second.qz / second.lambda), 1.0, 0.005);
        EXPECT_LT(first.attitude, shortBearingAttitude(first.lambda));
        EXPECT_GT(first.attitude, longLimit.attitude);
        // longer bearings come closer to the long bearing's attitude
        EXPECT_LT(first.attitude, lastAttitude);
        lastAttitude = first.attitude;
    }
}
