#pragma once
// The five charts loaded once more, owned by one reader: a worker thread reads
// its own copies, which live as long as it needs them whatever becomes of the
// global chart set (reading a chart itself changes nothing).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Solve.h"

namespace tarvisco {

class ChartCopies final : public ChartReader {
public:
    // Loads the chart documents of the folder (empty: the current folder).
    explicit ChartCopies(const std::filesystem::path& folder);
    ~ChartCopies() override;
    bool Usable() const;
    const TEmpiricalGraph* Graph(Chart chart) const;

    const std::vector<std::optional<std::string>>& ComponentNames(Chart chart) override;
    Reading ReadValue(Chart chart, const std::string& component, double x) override;
    Reading ReadArgument(Chart chart, const std::string& component, double y) override;

private:
    std::unique_ptr<TEmpiricalGraph> graphs_[5];
    std::vector<std::optional<std::string>> names_[5];
};

} // namespace tarvisco
