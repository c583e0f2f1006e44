#include "engine/render/Snapshot.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/EventLog.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

struct SaveJob {
    Image image;
    std::string path;
    std::function<void(bool)> done;
    bool ok = false;
};

class SaveWorker {
  public:
    ~SaveWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void submit(SaveJob job) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            pending_.push_back(std::move(job));
            ++unfinished_;
        }
        wake_.notify_all();
    }

    std::deque<SaveJob> takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return unfinished_ == 0; });
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // Saves still queued at shutdown are written before the thread ends.
            if (pending_.empty()) return;
            SaveJob job = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            job.ok = savePng(job.image, job.path, PngEncoding::Quick);
            job.image = Image{};
            lock.lock();
            finished_.push_back(std::move(job));
            if (--unfinished_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<SaveJob> pending_, finished_;
    size_t unfinished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

SaveWorker& worker() {
    static SaveWorker instance;
    return instance;
}

}  // namespace

void savePngAsync(Image image, std::string path, std::function<void(bool ok)> done) {
    emitEvent("file", {{"path", path}});
    worker().submit({std::move(image), std::move(path), std::move(done)});
}

void deliverFinishedSaves() {
    for (auto& job : worker().takeFinished())
        if (job.done) job.done(job.ok);
}

void waitForPendingSaves() {
    worker().waitIdle();
}

}  // namespace engine
