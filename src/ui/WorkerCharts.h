#pragma once
// The charts a window's worker thread reads: the set the window had when it
// made the job (kept alive by the job, so the window may free its charts while
// the worker runs), or, while the window has none loaded, the installation
// folder's, loaded once.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "Solve.h"

namespace tarvisco {

class WorkerCharts {
public:
    ChartSetReader& For(const ChartSet& pinned, const std::filesystem::path& folder) {
        const bool complete = std::all_of(pinned.begin(), pinned.end(), [](const auto& graph) { return graph != nullptr; });
        if (complete) {
            if (!reader_ || set_ != pinned) reader_ = std::make_unique<ChartSetReader>(set_ = pinned);
        } else if (!reader_ || loaded_ != folder || set_ != loadedSet_) {
            loadedSet_ = set_ = LoadChartSet(folder);
            loaded_ = folder;
            reader_ = std::make_unique<ChartSetReader>(set_);
        }
        return *reader_;
    }

private:
    std::unique_ptr<ChartSetReader> reader_;
    ChartSet set_, loadedSet_;
    std::filesystem::path loaded_;
};

} // namespace tarvisco
