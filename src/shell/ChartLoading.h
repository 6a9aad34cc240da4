#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "EmpiricalGraph.h"

namespace tarvisco {

// The five charts read on a thread of their own while the windows are built.
// Nothing outside sees a chart until Install: the chart set is either as it
// was or holds all five files' outcomes, never some of them.
class BackgroundChartLoad {
public:
    explicit BackgroundChartLoad(std::filesystem::path folder);
    ~BackgroundChartLoad(); // waits for the thread
    BackgroundChartLoad(const BackgroundChartLoad&) = delete;
    BackgroundChartLoad& operator=(const BackgroundChartLoad&) = delete;

    static constexpr int Charts = 5;
    // Waits until more than `seen` charts are read or the load has ended, at
    // most `timeout`; returns how many charts are read so far.
    int WaitPast(int seen, std::chrono::milliseconds timeout);
    // Waits at most `timeout` for the load to end; true when it has.
    bool WaitFinished(std::chrono::milliseconds timeout);
    // Waits for the end and moves the charts into the chart set; true when all
    // five are usable. An error raised while reading travels out of here, the
    // charts read before it installed, as a load on this thread would leave them.
    bool Install();

private:
    void Run(const std::filesystem::path& folder);

    std::mutex mutex_;
    std::condition_variable changed_;
    int read_ = 0;
    bool finished_ = false;
    std::exception_ptr error_;
    std::unique_ptr<TEmpiricalGraph> graphs_[Charts];
    std::thread thread_;
};

} // namespace tarvisco
