#include "engine/render/FrameThreads.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The cores this process may run on (taskset and containers give fewer than
// the machine has); the browser has no such call.
int coresGiven() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int gThreads = 0;  // 0: not set

// Workers that wait for a batch of tasks, take them one at a time with the
// calling thread, and go when the program ends. Woken from sleep a worker
// may come a millisecond late on a busy machine, a third of a large frame:
// told that a frame is coming, it waits awake for a while instead.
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

    void alert(int helpers) {
        {
            std::lock_guard lock(mutex_);
            grow(helpers);
            ++alerts_;
        }
        wake_.notify_all();
    }

    void run(int helpers, int count, const std::function<void(int)>& task) {
        {
            std::lock_guard lock(mutex_);
            grow(helpers);
            helpers_ = helpers;
            task_ = &task;
            count_ = count;
            left_ = count;
            next_ = 0;
            ++batch_;
        }
        wake_.notify_all();
        work();
        for (auto until = Clock::now() + kAwake; left_ > 0 && Clock::now() < until;)
            std::this_thread::yield();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return left_ == 0; });
        task_ = nullptr;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kAwake = std::chrono::milliseconds(4);

    void grow(int helpers) {
        while (int(threads_.size()) < helpers) {
            const int index = int(threads_.size());
            threads_.emplace_back([this, index] { serve(index); });
        }
    }

    // Workers past the batch's count of helpers sit it out.
    void serve(int index) {
        uint64_t seen = 0, alerted = 0;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || batch_ != seen || alerts_ != alerted; });
                if (stopping_) return;
                alerted = alerts_;
            }
            for (auto until = Clock::now() + kAwake; batch_ == seen && Clock::now() < until;)
                std::this_thread::yield();
            if (batch_ == seen) continue;
            seen = batch_;
            if (index < helpers_) work();
        }
    }

    // Takes tasks of the current batch until none is left.
    void work() {
        const std::function<void(int)>* task = task_;
        const int count = count_;
        for (int n = next_++; n < count; n = next_++) {
            (*task)(n);
            if (--left_ == 0) {
                std::lock_guard lock(mutex_);
                done_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    std::atomic<const std::function<void(int)>*> task_{nullptr};
    std::atomic<int> helpers_{0}, count_{0}, next_{0}, left_{0};
    std::atomic<uint64_t> batch_{0};
    uint64_t alerts_ = 0;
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

void alertFrameThreads() {
    if (frameThreads() > 1) workers().alert(frameThreads() - 1);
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
