#include "engine/render/Snapshot.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/EventLog.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

// savePng writes "<path>.tmp<pid>-<n>" and renames it when whole: the
// writer's pid, or 0 when `name` is not such a file of a PNG.
pid_t writerOfUnfinishedPng(std::string_view name) {
    constexpr std::string_view kMark = ".png.tmp";
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view tail = name.substr(mark + kMark.size());
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return 0;
    long pid = 0;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return 0;
        if (i < dash) {
            pid = pid * 10 + (c - '0');
            if (pid > 1L << 30) return 0;
        }
    }
    return pid_t(pid);
}

// The saves' own worker, apart from the gallery's copies.
BackgroundJobs& saves() {
    static BackgroundJobs instance;
    return instance;
}

}  // namespace

void savePngAsync(Image image, std::string path, std::function<void(bool ok)> done) {
    emitEvent("file", {{"path", path}});
    saves().submit([image = std::move(image), path = std::move(path),
                    done = std::move(done)]() mutable -> BackgroundJobs::Then {
        const bool ok = savePng(image, path);
        return [done = std::move(done), ok] {
            if (done) done(ok);
        };
    });
}

void deliverFinishedSaves() {
    saves().deliverFinished();
}

void waitForPendingSaves() {
    saves().waitIdle();
}

std::vector<std::string> removeUnfinishedSaves(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = writerOfUnfinishedPng(it->path().filename().string());
        if (writer <= 0) continue;
        // At start no save of this run has begun, so its own pid (the same
        // every run in a container) is a killed run's too.
        if (writer != getpid() && !(kill(writer, 0) != 0 && errno == ESRCH)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            removed.push_back(it->path().string());
            emitEvent("leftover", {{"path", it->path().string()}});
        }
    }
    return removed;
}

}  // namespace engine
