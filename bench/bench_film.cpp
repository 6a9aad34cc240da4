// The film at one operating point on the chart grid: lambda given with the
// eight coefficients, and So given (lambda found on the solver's own So).
// A fresh solver per iteration: nothing carried over from the last point.
#include "OperatingPoint.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FilmAtEccentricityWithCoefficients(benchmark::State& state) {
    const double ld = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        tarvisco::film::FilmSolver solver(ld, tarvisco::film::Feed::OilHole);
        benchmark::DoNotOptimize(solver.AtEccentricity(0.6));
    }
}
BENCHMARK(BM_FilmAtEccentricityWithCoefficients)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FilmAtSommerfeldWithCoefficients(benchmark::State& state) {
    const double ld = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        tarvisco::film::FilmSolver solver(ld, tarvisco::film::Feed::OilHole);
        benchmark::DoNotOptimize(solver.AtSommerfeld(1.0));
    }
}
BENCHMARK(BM_FilmAtSommerfeldWithCoefficients)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// A second point on a solver kept from the first: the warm start of a sweep.
void BM_FilmNeighbouringPoint(benchmark::State& state) {
    tarvisco::film::FilmSolver solver(1.0, tarvisco::film::Feed::OilHole);
    solver.AtEccentricity(0.6);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver.AtEccentricity(flip ? 0.6 : 0.62));
        flip = !flip;
    }
}
BENCHMARK(BM_FilmNeighbouringPoint)->Unit(benchmark::kMillisecond);

} // namespace
