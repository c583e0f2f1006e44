#include "engine/render/FrameThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

int coresGiven() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int gThreads = 0;  // 0: not set

// Workers that wait for a batch of tasks, take them one at a time with the
// calling thread, and go when the program ends.
class Workers {
  public:
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void run(int helpers, int count, const std::function<void(int)>& task) {
        std::unique_lock lock(mutex_);
        while (int(threads_.size()) < helpers) {
            const int index = int(threads_.size());
            threads_.emplace_back([this, index] { serve(index); });
        }
        helpers_ = helpers;
        task_ = &task;
        count_ = count;
        next_ = 0;
        left_ = count;
        ++batch_;
        lock.unlock();
        wake_.notify_all();
        work();
        lock.lock();
        done_.wait(lock, [this] { return left_ == 0; });
        task_ = nullptr;
    }

  private:
    // Workers past the batch's count of helpers sit it out.
    void serve(int index) {
        uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
            if (stopping_) return;
            seen = batch_;
            if (index >= helpers_) continue;
            lock.unlock();
            work();
            lock.lock();
        }
    }

    // Takes tasks of the current batch until none is left.
    void work() {
        std::unique_lock lock(mutex_);
        while (task_ && next_ < count_) {
            const int n = next_++;
            const std::function<void(int)>* task = task_;
            lock.unlock();
            (*task)(n);
            lock.lock();
            if (--left_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* task_ = nullptr;
    int helpers_ = 0, count_ = 0, next_ = 0, left_ = 0;
    uint64_t batch_ = 0;
    bool stopping_ = false;
};

Workers& workers() {
    static Workers pool;
    return pool;
}

}  // namespace

int frameThreads() {
    static const int cores = std::min(coresGiven(), kMostFrameThreads);
    return gThreads > 0 ? gThreads : cores;
}

void setFrameThreads(int threads) {
    gThreads = std::clamp(threads, 0, kMostFrameThreads);
}

void runOnFrameThreads(int count, const std::function<void(int)>& task) {
    const int threads = std::min(frameThreads(), count);
    if (threads <= 1) {
        for (int n = 0; n < count; ++n) task(n);
        return;
    }
    workers().run(threads - 1, count, task);
}

}  // namespace engine
