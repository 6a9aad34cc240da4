// What the analysis window computes after each calculation, on the shipped
// example and charts: the speed study of 60 points with the outlet temperature
// solved at each (goal: under 50 ms), the load study, and the film of the
// film tab (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include "ChartCopies.h"
#include "CliInput.h"
#include "FilmView.h"
#include "InstallationContext.h"
#include "Study.h"

namespace {

using namespace tarvisco;

struct Example {
    OpenedInstallation shipped = OpenInstallation(TARVISCO_DATA_DIR);
    ChartCopies charts{TARVISCO_DATA_DIR};
    BearingInputs inputs;
    BearingSolution solution;
    Example() {
        cli::IniInputSource source(cli::ReadInputFile(std::string(TARVISCO_DATA_DIR) + "/example.ini").Texts(),
                                   shipped.context);
        inputs = ReadInputs(source, shipped.context).inputs;
        solution = Solve(inputs, charts);
    }
};

Example& Shipped() {
    static Example example;
    return example;
}

void SpeedStudy60(benchmark::State& state) {
    Example& e = Shipped();
    if (!e.solution.Complete()) state.SkipWithError("the example does not compute");
    for (auto _ : state) benchmark::DoNotOptimize(SpeedStudy(e.inputs, e.charts, {0.2, 3.0, 60}));
}
BENCHMARK(SpeedStudy60)->Unit(benchmark::kMillisecond);

void LoadStudy60(benchmark::State& state) {
    Example& e = Shipped();
    for (auto _ : state) benchmark::DoNotOptimize(LoadStudy(e.inputs, e.charts, {0.2, 3.0, 60}));
}
BENCHMARK(LoadStudy60)->Unit(benchmark::kMillisecond);

void FilmTab(benchmark::State& state) {
    Example& e = Shipped();
    for (auto _ : state) benchmark::DoNotOptimize(SolveFilm(e.inputs, e.solution));
}
BENCHMARK(FilmTab)->Unit(benchmark::kMillisecond);

} // namespace
