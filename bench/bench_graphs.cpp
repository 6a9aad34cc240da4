// Chart loading and reading on a generated chart of realistic size: 1200 x 900
// pixels, a grid, axis labels as dark blocks and eight anti-aliased curves.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include "EmpiricalGraph.h"

using namespace tarvisco;

namespace {

constexpr int Width = 1200;
constexpr int Height = 900;
constexpr int Curves = 8;

struct Chart {
    std::string path;
    std::vector<unsigned char> zlib;
    std::uint64_t hexBytes = 0;
    std::unique_ptr<TEmpiricalGraph> graph;
};

std::uint16_t Wide(int v) { return static_cast<std::uint16_t>(v * 257); }

// Curve k in row coordinates at column c (columns 100..1100 span the axis).
double CurveRow(int k, int c) {
    const double t = (c - 100) / 1000.0;
    return 820.0 - 700.0 * std::pow(t, 0.4 + 0.25 * k);
}

void Put(std::vector<unsigned char>& raw, int c, int r, int red, int green, int blue) {
    if (c < 0 || r < 0 || c >= Width || r >= Height) return;
    unsigned char* p = raw.data() + (std::size_t(r) * Width + c) * 8;
    for (int v : {red, green, blue, 255}) {
        const std::uint16_t w = Wide(v);
        *p++ = static_cast<unsigned char>(w & 0xFF);
        *p++ = static_cast<unsigned char>(w >> 8);
    }
}

const int Palette[Curves][3] = {{255, 0, 0},   {0, 160, 0},   {0, 0, 255},   {200, 120, 0},
                                {160, 0, 160}, {0, 150, 150}, {120, 60, 20}, {255, 0, 128}};

Chart& TheChart() {
    static Chart chart = [] {
        Chart ch;
        std::vector<unsigned char> raw(std::size_t(Width) * Height * 8);
        for (int r = 0; r < Height; ++r)
            for (int c = 0; c < Width; ++c) Put(raw, c, r, 255, 255, 255);
        // Grid every 50 pixels, axis frame, and label blocks in dark grey.
        for (int r = 100; r <= 820; r += 20)
            for (int c = 100; c <= 1100; ++c) Put(raw, c, r, r % 100 == 0 ? 140 : 210, 210, 210);
        for (int c = 100; c <= 1100; c += 25)
            for (int r = 100; r <= 820; ++r) Put(raw, c, r, c % 100 == 0 ? 140 : 210, 210, 210);
        for (int label = 0; label < 30; ++label)
            for (int r = 0; r < 12; ++r)
                for (int c = 0; c < 40; ++c)
                    if ((r * 7 + c * 3 + label) % 5 < 3)
                        Put(raw, 20 + (label % 10) * 110 + c, 840 + (label / 10) * 16 + r, 30, 30, 30);
        // Curves three pixels thick with blended edge pixels, as a renderer leaves them.
        for (int k = 0; k < Curves; ++k) {
            const int* col = Palette[k];
            for (int c = 100; c <= 1100; ++c) {
                const double y = CurveRow(k, c);
                const int centre = int(std::lround(y));
                for (int r = centre - 1; r <= centre + 1; ++r) Put(raw, c, r, col[0], col[1], col[2]);
                const double frac = y - std::floor(y);
                const int level = int(frac * 8) * 32;
                auto blend = [&](int v, int a) { return (v * a + 255 * (255 - a)) / 255; };
                Put(raw, c, centre - 2, blend(col[0], 255 - level), blend(col[1], 255 - level),
                    blend(col[2], 255 - level));
                Put(raw, c, centre + 2, blend(col[0], level), blend(col[1], level), blend(col[2], level));
            }
        }
        uLongf size = compressBound(uLong(raw.size()));
        ch.zlib.resize(size);
        compress2(ch.zlib.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION);
        ch.zlib.resize(size);

        std::string xml = "<?xml version=\"1.0\"?>\n<empirical-graph name=\"bench\">\n"
                          "<markers horizontal-interpolation=\"LINEAR\" vertical-interpolation=\"EXPONENTIAL\">\n";
        for (int i = 0; i <= 10; ++i)
            xml += "<marker value=\"" + std::to_string(i / 10.0) + "\" position=\"" + std::to_string(100 + 100 * i) +
                   ",820\" orientation=\"vertical\"/>\n";
        for (int i = 0; i <= 4; ++i)
            xml += "<marker value=\"" + std::to_string(std::pow(10.0, i - 2)) + "\" position=\"100," +
                   std::to_string(820 - 180 * i) + "\" orientation=\"horizontal\"/>\n";
        xml += "</markers>\n<components>\n";
        static const char digits[] = "0123456789ABCDEF";
        for (int k = 0; k < Curves; ++k) {
            std::string colour = "#";
            for (int v : Palette[k]) (colour += digits[v >> 4]) += digits[v & 15];
            xml +=
                "<component name=\"" + std::to_string(0.25 * (k + 1)).substr(0, 4) + "\" value=\"" + colour + "\"/>\n";
        }
        xml +=
            "</components>\n<bitmap width=\"" + std::to_string(Width) + "\" height=\"" + std::to_string(Height) + "\">";
        std::string hex;
        hex.reserve(ch.zlib.size() * 2);
        for (unsigned char b : ch.zlib) (hex += digits[b >> 4]) += digits[b & 15];
        ch.hexBytes = hex.size();
        xml += hex + "</bitmap>\n</empirical-graph>\n";

        ch.path =
            (std::filesystem::temp_directory_path() / ("bench-graph-" + std::to_string(::getpid()) + ".egg")).string();
        std::ofstream(ch.path, std::ios::binary) << xml;
        ch.graph = std::make_unique<TEmpiricalGraph>();
        ch.graph->LoadFromFile(ch.path);
        std::atexit([] { std::filesystem::remove(TheChart().path); });
        return ch;
    }();
    return chart;
}

void BM_LoadChart(benchmark::State& state) {
    Chart& ch = TheChart();
    for (auto _ : state) {
        TEmpiricalGraph g;
        g.LoadFromFile(ch.path);
        benchmark::DoNotOptimize(g.IsUsable());
    }
    state.counters["zlib_bytes"] = double(ch.zlib.size());
    state.counters["hex_chars"] = double(ch.hexBytes);
}
BENCHMARK(BM_LoadChart)->Unit(benchmark::kMillisecond);

// The floor for loading: zlib alone inflating the same bytes into the pixels.
void BM_InflateAlone(benchmark::State& state) {
    Chart& ch = TheChart();
    std::vector<unsigned char> out(std::size_t(Width) * Height * 8);
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, ch.zlib.data(), uLong(ch.zlib.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_InflateAlone)->Unit(benchmark::kMillisecond);

void BM_ReadValue(benchmark::State& state) {
    TEmpiricalGraph& g = *TheChart().graph;
    const double xs[] = {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95};
    for (double x : xs)
        if (g.ReadValue("1.00", x).status != ReadingStatus::Ok) return state.SkipWithError("the curve was not read");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.Value("1.00", xs[i]));
        i = (i + 1) % 7;
    }
}
BENCHMARK(BM_ReadValue);

void BM_ReadArgument(benchmark::State& state) {
    TEmpiricalGraph& g = *TheChart().graph;
    const double ys[] = {0.02, 0.1, 0.5, 2.0, 8.0, 40.0};
    for (double y : ys)
        if (g.ReadArgument("1.00", y).status != ReadingStatus::Ok) return state.SkipWithError("the curve was not read");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.Argument("1.00", ys[i]));
        i = (i + 1) % 6;
    }
}
BENCHMARK(BM_ReadArgument);

} // namespace

namespace {

// The shipped charts loaded as a run loads them: decoded with no cache folder
// at all (HOME and XDG_CACHE_HOME unset), and read back from a cache folder
// that already holds them.
void LoadShipped(benchmark::State& state, bool cached) {
    const std::string path = std::string(TARVISCO_DATA_DIR) + "/" + ChartFileNames[state.range(0)];
    const std::filesystem::path cacheHome =
        std::filesystem::temp_directory_path() / ("bench-chart-cache-" + std::to_string(::getpid()));
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::unsetenv("HOME");
    if (cached)
        ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
    {
        TEmpiricalGraph warm; // fills the cache for the cached runs
        warm.LoadFromFile(path);
    }
    for (auto _ : state) {
        TEmpiricalGraph g;
        g.LoadFromFile(path);
        benchmark::DoNotOptimize(g.IsUsable());
    }
    state.SetLabel(ChartFileNames[state.range(0)]);
    ::unsetenv("XDG_CACHE_HOME");
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    std::filesystem::remove_all(cacheHome);
}

void BM_LoadShippedChartDecoded(benchmark::State& state) { LoadShipped(state, false); }
void BM_LoadShippedChartCached(benchmark::State& state) { LoadShipped(state, true); }
BENCHMARK(BM_LoadShippedChartDecoded)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShippedChartCached)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
