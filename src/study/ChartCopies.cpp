#include "ChartCopies.h"

namespace tarvisco {

ChartCopies::ChartCopies(const std::filesystem::path& folder) {
    for (int i = 0; i < 5; ++i) {
        graphs_[i] = std::make_unique<TEmpiricalGraph>();
        graphs_[i]->LoadFromFile(folder.empty() ? std::string(ChartFileNames[i])
                                                : (folder / ChartFileNames[i]).string());
        for (std::int32_t k = 0; k < graphs_[i]->ComponentCount(); ++k) {
            const TEmpiricalGraphComponent* component = graphs_[i]->Component(k);
            names_[i].push_back(component ? std::optional<std::string>(component->Name) : std::nullopt);
        }
    }
}

ChartCopies::~ChartCopies() = default;

bool ChartCopies::Usable() const {
    for (const auto& graph : graphs_)
        if (!graph->IsUsable()) return false;
    return true;
}

const TEmpiricalGraph* ChartCopies::Graph(Chart chart) const { return graphs_[static_cast<int>(chart)].get(); }

const std::vector<std::optional<std::string>>& ChartCopies::ComponentNames(Chart chart) {
    return names_[static_cast<int>(chart)];
}

Reading ChartCopies::ReadValue(Chart chart, const std::string& component, double x) {
    return graphs_[static_cast<int>(chart)]->ReadValue(component, x);
}

Reading ChartCopies::ReadArgument(Chart chart, const std::string& component, double y) {
    return graphs_[static_cast<int>(chart)]->ReadArgument(component, y);
}

} // namespace tarvisco
