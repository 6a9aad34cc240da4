#include "ChartLoading.h"

#include <utility>

namespace tarvisco {

BackgroundChartLoad::BackgroundChartLoad(std::filesystem::path folder)
    : thread_([this, folder = std::move(folder)] { Run(folder); }) {}

BackgroundChartLoad::~BackgroundChartLoad() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundChartLoad::Run(const std::filesystem::path& folder) {
    std::exception_ptr error;
    for (int i = 0; i < Charts && !error; ++i) {
        std::unique_ptr<TEmpiricalGraph> graph;
        try {
            graph = std::make_unique<TEmpiricalGraph>();
            graph->LoadFromFile(folder.empty() ? std::string(ChartFileNames[i]) : (folder / ChartFileNames[i]).string());
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            graphs_[i] = std::move(graph);
            if (!error) ++read_;
        }
        changed_.notify_all();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        error_ = error;
        finished_ = true;
    }
    changed_.notify_all();
}

int BackgroundChartLoad::WaitPast(int seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return read_ > seen || finished_; });
    return read_;
}

bool BackgroundChartLoad::WaitFinished(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return finished_; });
}

bool BackgroundChartLoad::Install() {
    if (thread_.joinable()) thread_.join();
    std::shared_ptr<TEmpiricalGraph>* const slots[Charts] = {&LambdaSoGraph, &LambdaFPsiGraph, &LambdaQzGraph,
                                                             &LambdaQpOGraph, &LambdaQpMGraph};
    bool usable = true;
    for (int i = 0; i < Charts; ++i) {
        if (graphs_[i]) *slots[i] = std::move(graphs_[i]);
        usable = usable && *slots[i] && (*slots[i])->IsUsable();
    }
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return usable;
}

} // namespace tarvisco
