#pragma once
// The design method as one pure function of its inputs and the chart set.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EmpiricalGraph.h"
#include "Model.h"

namespace tarvisco {

// The chart set as the method reads it.
class ChartReader {
public:
    virtual ~ChartReader() = default;
    // Names of the chart's curves in the chart's order; nullopt for a curve
    // that is absent. Empty when the chart slot is empty.
    virtual const std::vector<std::optional<std::string>>& ComponentNames(Chart chart) = 0;
    // The curve whose numeric name lies nearest to x (SelectGraphComponent of
    // ComponentNames); a reader may keep the names' numbers between calls.
    virtual std::optional<std::string> NearestCurve(Chart chart, double x);
    // Ordinate of the named curve at abscissa x.
    virtual Reading ReadValue(Chart chart, const std::string& component, double x) = 0;
    // Abscissa at which the named curve reaches ordinate y.
    virtual Reading ReadArgument(Chart chart, const std::string& component, double y) = 0;
};

// The global slot of a chart (null when empty).
TEmpiricalGraph* ChartSlot(Chart chart);

// The five charts in Chart order, each kept alive by whoever holds the set.
using ChartSet = std::array<std::shared_ptr<const TEmpiricalGraph>, 5>;
// The global slots as they stand; taken on the thread that loads and frees them.
ChartSet GlobalChartSet();
// The chart documents of a folder (empty: the current folder), loaded anew.
ChartSet LoadChartSet(const std::filesystem::path& folder);

// The one chart reader: of the global slots as they stand at each reading, or
// of a set of its own, which lives as long as the reader whatever becomes of the
// slots (a worker thread's). Reading a chart changes nothing in it, so threads
// may share the charts; each thread keeps a reader of its own for the curve choice.
class ChartSetReader final : public ChartReader {
public:
    ChartSetReader() = default;
    explicit ChartSetReader(ChartSet set) : set_(std::move(set)), own_(true) {}

    const TEmpiricalGraph* Graph(Chart chart) const;
    // Every chart present and usable.
    bool Usable() const;

    const std::vector<std::optional<std::string>>& ComponentNames(Chart chart) override;
    std::optional<std::string> NearestCurve(Chart chart, double x) override;
    Reading ReadValue(Chart chart, const std::string& component, double x) override;
    Reading ReadArgument(Chart chart, const std::string& component, double y) override;

private:
    struct Curve {
        bool present = false;
        std::string name;
        std::optional<double> number;
    };
    // The curves of one chart with their names' numbers, read again only when
    // the chart or its curves change.
    struct Curves {
        const TEmpiricalGraph* graph = nullptr;
        std::vector<Curve> list;
        std::vector<std::optional<std::string>> names;
        bool Matches(const TEmpiricalGraph& g) const;
        void Read(const TEmpiricalGraph& g);
    };
    const Curves* CurvesOf(Chart chart);

    ChartSet set_;
    bool own_ = false;
    Curves curves_[5];
    std::vector<std::optional<std::string>> none_;
};

// Reads the five global chart slots (LambdaSoGraph ... LambdaQpMGraph).
ChartReader& GlobalCharts();
// A reader of the same slots with its own curve choice, for a thread of its own.
std::unique_ptr<ChartReader> NewSlotChartReader();

// The curve whose numeric name lies nearest to x (the first of equally near ones).
std::optional<std::string> SelectGraphComponent(const std::vector<std::optional<std::string>>& names, double x);

// One run of the method: every formula, constant and threshold lives here.
// Stops at the first step that cannot go on and says why in the solution.
BearingSolution Solve(const BearingInputs& inputs, ChartReader& charts);

// The span of l/d that a chart's curves cover, by their numeric names.
struct CurveSpan {
    Chart chart;
    double low = 0;
    double high = 0;
};
// How far beyond its curves a chart is still read with its nearest curve.
inline constexpr double CurveSpanMargin = 0.10;
// The first chart the method reads for this bearing (by its lubrication mean)
// whose curves an l/d lies more than CurveSpanMargin outside of; nullopt when
// every such chart covers it (or has no numbered curve to judge by).
std::optional<CurveSpan> LengthRatioOffCharts(double ld, char meanIdentifier, ChartReader& charts);

// The two curves whose numeric l/d enclose ld, and how far ld lies from the lower one
// (0 … 1); outside the curves' span, or on a curve, that curve alone (weight 0).
// None when the chart has no numbered curve.
struct CurvesAround {
    std::string below, above;
    double weight = 0;
};
std::optional<CurvesAround> CurvesAroundLengthRatio(ChartReader& charts, Chart chart, double ld);

// The q_p chart for a lubrication mean's identifier ('M' or 'O').
Chart FlowChartFor(char meanIdentifier);

} // namespace tarvisco
