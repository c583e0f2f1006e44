#pragma once
// One worker thread for file work that must not hold up the frame. A job runs
// on the worker and returns what is to happen on the UI thread afterwards;
// that runs in deliverFinished(), which the frame loop calls.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class BackgroundJobs {
  public:
    using Then = std::function<void()>;
    using Job = std::function<Then()>;

    BackgroundJobs() = default;
    // Finishes every job still queued, then ends the thread.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Jobs run one after another, in the order submitted.
    void submit(Job job);
    // Runs, on the calling thread, what finished jobs returned.
    void deliverFinished();
    // Blocks until every submitted job has run.
    void waitIdle();
    // A job is queued or running, or what one returned waits for deliverFinished().
    bool outstanding();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> pending_;
    std::deque<Then> finished_;
    size_t unfinished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
