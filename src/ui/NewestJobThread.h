#pragma once
// One thread working on the newest job of a window: a job submitted while it
// works replaces any still waiting, and a long job may ask whether a newer one
// has come (Superseded) to stop early. The result goes to deliver on this
// thread; the window takes it over to its own.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvisco {

template <class Job, class Result>
class NewestJobThread {
public:
    using Work = std::function<std::shared_ptr<const Result>(const Job&)>;
    using Deliver = std::function<void(std::shared_ptr<const Result>)>;

    NewestJobThread(Work work, Deliver deliver)
        : work_(std::move(work)), deliver_(std::move(deliver)), thread_([this] { Loop(); }) {}
    ~NewestJobThread() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    NewestJobThread(const NewestJobThread&) = delete;
    NewestJobThread& operator=(const NewestJobThread&) = delete;

    void Submit(Job job) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            latest_ = job.id;
            pending_ = std::move(job);
        }
        wake_.notify_one();
    }
    // A newer job came after the one of id, or the thread is stopping.
    bool Superseded(decltype(Job::id) id) {
        std::lock_guard<std::mutex> hold(mutex_);
        return stop_ || latest_ != id;
    }

private:
    void Loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> hold(mutex_);
                wake_.wait(hold, [this] { return stop_ || pending_; });
                if (stop_) return;
                job = std::move(*pending_);
                pending_.reset();
            }
            deliver_(work_(job));
        }
    }

    Work work_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    decltype(Job::id) latest_{};
    bool stop_ = false;
    std::thread thread_; // last: starts when everything above is ready
};

} // namespace tarvisco
