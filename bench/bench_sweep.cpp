// The sweep engine of tarvisco-calc on the shipped installation and example:
// points per second, one worker with its CSV row, and whole sweeps on one or
// more threads.
#include <ostream>
#include <streambuf>

#include <benchmark/benchmark.h>

#include "CliInput.h"
#include "EmpiricalGraph.h"
#include "InstallationContext.h"
#include "Sweep.h"

namespace {

using namespace tarvisco;

struct Shipped {
    OpenedInstallation opened = OpenInstallation(TARVISCO_DATA_DIR, "english");
    bool charts = LoadEmpiricalGraphs(TARVISCO_DATA_DIR, nullptr);
    ~Shipped() { FreeEmpiricalGraphs(); }
};

Shipped& Shared() {
    static Shipped shipped;
    return shipped;
}

// 64 speeds × 64 loads over the example, most of them on the charts.
std::unique_ptr<cli::Sweep> ExampleSweep(benchmark::State& state, bool operatingTemperature = false) {
    if (!Shared().charts) {
        state.SkipWithError("the shipped charts do not load");
        return nullptr;
    }
    cli::SweepRequest request;
    request.file = cli::ReadInputFile(std::string(TARVISCO_DATA_DIR) + "/example.ini");
    request.axes = {cli::ParseSweepAxis("n=300:3000:64"), cli::ParseSweepAxis("F=2000:30000:64")};
    request.operatingTemperature = operatingTemperature;
    return std::make_unique<cli::Sweep>(std::move(request), Shared().opened.context);
}

// One point after another on one worker, each with its CSV row: the engine's own rate.
void BM_SweepPoint(benchmark::State& state) {
    const auto sweep = ExampleSweep(state);
    if (!sweep) return;
    const auto worker = sweep->MakeWorker();
    const std::size_t count = sweep->PointCount();
    std::size_t direct = 0;
    for (std::size_t p = 0; p < count; ++p) direct += sweep->Direct(p);
    std::size_t i = 0;
    std::string line;
    for (auto _ : state) {
        line.clear();
        sweep->Row(i++ % count, *worker, line);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("points with their CSV row; " + std::to_string(direct) + " of " + std::to_string(count) +
                   " the direct way");
}
BENCHMARK(BM_SweepPoint);

class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

// The whole 4096-point sweep into a stream that discards it, on 1 and 2 threads.
void BM_SweepRun(benchmark::State& state) {
    const auto sweep = ExampleSweep(state);
    if (!sweep) return;
    NullBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state) sweep->Run(out, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sweep->PointCount()));
    state.SetLabel("points");
}
BENCHMARK(BM_SweepRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the operating temperature: a search of some ten passes of the method per point.
void BM_SweepPointOperatingTemperature(benchmark::State& state) {
    const auto sweep = ExampleSweep(state, true);
    if (!sweep) return;
    const auto worker = sweep->MakeWorker();
    const std::size_t count = sweep->PointCount();
    std::size_t i = 0;
    std::string line;
    for (auto _ : state) {
        line.clear();
        sweep->Row(i++ % count, *worker, line);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("points with their CSV row");
}
BENCHMARK(BM_SweepPointOperatingTemperature);

// The design map of tarvisco-calc --map: 200 speeds × 200 loads over the
// example, the heat balance closed at every point, its whole CSV on one thread.
void BM_MapHeatBalance(benchmark::State& state) {
    if (!Shared().charts) {
        state.SkipWithError("the shipped charts do not load");
        return;
    }
    cli::SweepRequest request;
    request.file = cli::ReadInputFile(std::string(TARVISCO_DATA_DIR) + "/example.ini");
    request.axes = {cli::ParseSweepAxis("n=200:3000:200", "--map"), cli::ParseSweepAxis("F=1000:40000:200", "--map")};
    request.operatingTemperature = true;
    request.axisPrefix = "map.";
    cli::Sweep map(std::move(request), Shared().opened.context);
    NullBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state) map.Run(out, 1);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(map.PointCount()));
    state.SetLabel("points");
}
BENCHMARK(BM_MapHeatBalance)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace
