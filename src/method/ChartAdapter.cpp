#include "Solve.h"

#include <cmath>

#include "Numbers.h"

namespace tarvisco {

TEmpiricalGraph* ChartSlot(Chart chart) {
    switch (chart) {
    case Chart::LambdaSo: return LambdaSoGraph.get();
    case Chart::LambdaFPsi: return LambdaFPsiGraph.get();
    case Chart::LambdaQz: return LambdaQzGraph.get();
    case Chart::LambdaQpO: return LambdaQpOGraph.get();
    case Chart::LambdaQpM: return LambdaQpMGraph.get();
    }
    return nullptr;
}

namespace {

class GlobalChartReader final : public ChartReader {
public:
    const std::vector<std::optional<std::string>>& ComponentNames(Chart chart) override {
        // The names are read anew each time: the slots may be loaded or freed between calculations.
        std::vector<std::optional<std::string>>& names = names_[static_cast<int>(chart)];
        names.clear();
        TEmpiricalGraph* graph = ChartSlot(chart);
        if (!graph) return names;
        for (std::int32_t i = 0; i < graph->ComponentCount(); ++i) {
            const TEmpiricalGraphComponent* component = graph->Component(i);
            names.push_back(component ? std::optional<std::string>(component->Name) : std::nullopt);
        }
        return names;
    }
    // The same choice as SelectGraphComponent, with each name's number read
    // once for as long as the chart keeps the same curves.
    std::optional<std::string> NearestCurve(Chart chart, double x) override {
        TEmpiricalGraph* graph = ChartSlot(chart);
        if (!graph) return std::nullopt;
        Curves& curves = curves_[static_cast<int>(chart)];
        if (!curves.Matches(*graph)) curves.Read(*graph);
        const Curves::Curve* chosen = nullptr;
        double best = 1e308;
        for (const Curves::Curve& curve : curves.list) {
            if (!curve.number) continue;
            const double distance = std::abs(*curve.number - x);
            if (distance < best) {
                best = distance;
                chosen = &curve;
            }
        }
        if (!chosen) return std::nullopt;
        return chosen->name;
    }
    Reading ReadValue(Chart chart, const std::string& component, double x) override {
        TEmpiricalGraph* graph = ChartSlot(chart);
        return graph ? graph->ReadValue(component, x) : Reading{};
    }
    Reading ReadArgument(Chart chart, const std::string& component, double y) override {
        TEmpiricalGraph* graph = ChartSlot(chart);
        return graph ? graph->ReadArgument(component, y) : Reading{};
    }

private:
    struct Curves {
        struct Curve {
            bool present = false;
            std::string name;
            std::optional<double> number;
        };
        const TEmpiricalGraph* graph = nullptr;
        std::vector<Curve> list;

        bool Matches(const TEmpiricalGraph& g) const {
            if (graph != &g || static_cast<std::size_t>(g.ComponentCount()) != list.size()) return false;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const TEmpiricalGraphComponent* component = g.Component(static_cast<std::int32_t>(i));
                if ((component != nullptr) != list[i].present) return false;
                if (component && component->Name != list[i].name) return false;
            }
            return true;
        }
        void Read(const TEmpiricalGraph& g) {
            graph = &g;
            list.clear();
            for (std::int32_t i = 0; i < g.ComponentCount(); ++i) {
                const TEmpiricalGraphComponent* component = g.Component(i);
                Curve curve;
                if (component) {
                    curve.present = true;
                    curve.name = component->Name;
                    curve.number = ParseStrictNumber(component->Name);
                }
                list.push_back(std::move(curve));
            }
        }
    };

    std::vector<std::optional<std::string>> names_[5];
    Curves curves_[5];
};

} // namespace

ChartReader& GlobalCharts() {
    static GlobalChartReader reader;
    return reader;
}

std::unique_ptr<ChartReader> NewSlotChartReader() { return std::make_unique<GlobalChartReader>(); }

} // namespace tarvisco
