/*
 * Jobs and their results pass through two queues under one mutex: submit() fills pending_, run()
 * turns each job into an entry in finished_, and deliverFinished() empties that. Jobs and results
 * run with the mutex released, so either may call submit() without deadlock.
 */
#include "engine/base/BackgroundJobs.h"

#include <utility>

namespace engine {

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundJobs::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        // Started on first use, so that a run that never copies has no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        pending_.push_back(std::move(job));
        ++unfinished_;
    }
    wake_.notify_all();
}

void BackgroundJobs::deliverFinished() {
    std::deque<Then> done;
    {
        std::lock_guard lock(mutex_);
        done = std::exchange(finished_, {});
    }
    for (Then& then : done)
        if (then) then();
}

void BackgroundJobs::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
}

bool BackgroundJobs::outstanding() {
    std::lock_guard lock(mutex_);
    return unfinished_ > 0 || !finished_.empty();
}

void BackgroundJobs::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Stopping alone does not end the loop: jobs still queued run first.
        if (pending_.empty()) return;
        Job job = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        Then then = job ? job() : Then{};
        // Frees what the job captured while the lock is still released, and before waitIdle() can
        // return.
        job = nullptr;
        lock.lock();
        finished_.push_back(std::move(then));
        if (--unfinished_ == 0) idle_.notify_all();
    }
}

}  // namespace engine
