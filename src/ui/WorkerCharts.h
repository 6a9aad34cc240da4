#pragma once
// The charts a window's worker thread reads: the set the window had when it
// made the job (kept alive by the job, so the window may free its charts while
// the worker runs), or, while the window has none loaded, the installation
// folder's, loaded once.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "Solve.h"

namespace tarvisco {

class WorkerCharts {
public:
    ChartSetReader& For(const ChartSet& pinned, const std::filesystem::path& folder) {
        const bool complete = std::all_of(pinned.begin(), pinned.end(), [](const auto& graph) { return graph != nullptr; });
        if (complete ? (!reader_ || loadedFrom_ || set_ != pinned) : (!reader_ || loadedFrom_ != folder)) {
            set_ = complete ? pinned : LoadChartSet(folder);
            loadedFrom_ = complete ? std::nullopt : std::optional<std::filesystem::path>(folder);
            reader_ = std::make_unique<ChartSetReader>(set_);
        }
        return *reader_;
    }

private:
    std::unique_ptr<ChartSetReader> reader_;
    ChartSet set_;                                   // the one reader_ reads
    std::optional<std::filesystem::path> loadedFrom_; // set when it was loaded from a folder
};

} // namespace tarvisco
