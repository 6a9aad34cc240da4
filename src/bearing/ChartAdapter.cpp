#include "Compute.h"

namespace tarvisco {

namespace {

TEmpiricalGraph* Slot(Chart chart) {
    switch (chart) {
    case Chart::LambdaSo: return LambdaSoGraph.get();
    case Chart::LambdaFPsi: return LambdaFPsiGraph.get();
    case Chart::LambdaQz: return LambdaQzGraph.get();
    case Chart::LambdaQpO: return LambdaQpOGraph.get();
    case Chart::LambdaQpM: return LambdaQpMGraph.get();
    }
    return nullptr;
}

class GlobalChartReader final : public ChartReader {
public:
    std::vector<std::optional<std::string>> ComponentNames(Chart chart) override {
        std::vector<std::optional<std::string>> names;
        TEmpiricalGraph* graph = Slot(chart);
        if (!graph) return names;
        for (std::int32_t i = 0; i < graph->ComponentCount(); ++i) {
            const TEmpiricalGraphComponent* component = graph->Component(i);
            names.push_back(component ? std::optional<std::string>(component->Name) : std::nullopt);
        }
        return names;
    }
    Reading ReadValue(Chart chart, const std::string& component, double x) override {
        TEmpiricalGraph* graph = Slot(chart);
        return graph ? graph->ReadValue(component, x) : Reading{};
    }
    Reading ReadArgument(Chart chart, const std::string& component, double y) override {
        TEmpiricalGraph* graph = Slot(chart);
        return graph ? graph->ReadArgument(component, y) : Reading{};
    }
};

} // namespace

ChartReader& GlobalCharts() {
    static GlobalChartReader reader;
    return reader;
}

} // namespace tarvisco
