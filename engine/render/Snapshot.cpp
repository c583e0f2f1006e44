/*
 * Writes PNG files on a background thread and gives each result back when asked. A save goes from
 * savePngAsync into the worker's pending queue, is written by run, then waits in the finished
 * queue until deliverFinishedSaves calls its callback. One mutex guards both queues and the count
 * of unfinished saves, and is let go while a file is written. removeUnfinishedSaves clears
 * temporary files of dead processes and has to run before the first save, since it also takes
 * files with its own pid.
 */
#include "engine/render/Snapshot.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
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
        // The thread exists only once something was submitted, and joining one that never started
        // would throw.
        if (thread_.joinable()) thread_.join();
    }

    void submit(SaveJob job) {
        {
            std::lock_guard lock(mutex_);
            // Started by the first job, under the lock, so two callers cannot both start a thread.
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            pending_.push_back(std::move(job));
            ++unfinished_;
        }
        wake_.notify_all();
    }

    std::deque<SaveJob> takeFinished() {
        std::lock_guard lock(mutex_);
        // Emptied under the lock but walked by the caller without it, so a callback may itself
        // submit a save.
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
            job.ok = savePng(job.image, job.path);
            // Frees the pixels here, so results that wait for delivery hold no pictures.
            job.image = Image{};
            lock.lock();
            finished_.push_back(std::move(job));
            if (--unfinished_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<SaveJob> pending_, finished_;
    // Jobs not yet in finished_, counting the one being written, which is in neither queue; an
    // empty pending_ alone would not mean idle.
    size_t unfinished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// savePng writes "<path>.tmp<pid>-<n>" and renames it when whole: the
// writer's pid, or 0 when `name` is not such a file of a PNG.
pid_t writerOfUnfinishedPng(std::string_view name) {
    constexpr std::string_view kMark = ".png.tmp";
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view tail = name.substr(mark + kMark.size());
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return 0;
    // In "shot.png.tmp4711-3" the tail is "4711-3", dash is 4 and the result is 4711.
    long pid = 0;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return 0;
        if (i < dash) {
            pid = pid * 10 + (c - '0');
            // Tested after each digit, so a long run of digits cannot overflow pid.
            if (pid > 1L << 30) return 0;
        }
    }
    return pid_t(pid);
}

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

std::vector<std::string> removeUnfinishedSaves(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = writerOfUnfinishedPng(it->path().filename().string());
        // Leaves before the test below, where a pid of 0 would make kill ask about the whole
        // process group.
        if (writer <= 0) continue;
        // At start no save of this run has begun, so its own pid (the same
        // every run in a container) is a killed run's too.
        if (writer != getpid() && !(kill(writer, 0) != 0 && errno == ESRCH)) continue;
        // Kept apart from ec, so one file that cannot be removed does not end the walk.
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            removed.push_back(it->path().string());
            emitEvent("leftover", {{"path", it->path().string()}});
        }
    }
    return removed;
}

}  // namespace engine
