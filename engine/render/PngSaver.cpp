/*
 * Encodes and writes pictures on a background worker and clears away temporary files left by
 * writers that have died. A save travels as a job owning its image, path and callback; the worker
 * runs savePng and hands back a closure carrying the result, which deliverFinishedSaves runs
 * later. All the save functions share the one job queue behind saves(). The cleanup goes by file
 * names alone and doesn't touch that queue.
 */
#include "engine/render/PngSaver.h"

#include <filesystem>
#include <utility>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/EventLog.h"
#include "engine/base/UnfinishedFiles.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

// savePng writes "<path>.tmp<pid>-<n>" and renames it when whole: the
// writer's pid, or 0 when `name` is not such a file of a PNG.
pid_t writerOfUnfinishedPng(std::string_view name) {
    // For "a.png.tmp123-4" the mark is found at 1 and "123-4" goes on to writerOfTail. A name that
    // starts with the mark has no picture name before it and gives 0.
    constexpr std::string_view kMark = ".png.tmp";
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    return writerOfTail(name.substr(mark + kMark.size()));
}

// The saves' own worker, apart from the gallery's copies.
BackgroundJobs& saves() {
    static BackgroundJobs instance;
    return instance;
}

}  // namespace

void savePngAsync(Image image, std::string path, std::function<void(bool ok)> done) {
    emitEvent("file", {{"path", path}});
    // The event above must come first, since path is moved from here. The job is mutable so that
    // done can be moved on into the closure it returns.
    saves().submit([image = std::move(image), path = std::move(path),
                    done = std::move(done)]() mutable -> BackgroundJobs::Then {
        const bool ok = savePng(image, path, PngEncoding::Quick);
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

bool savesOutstanding() {
    return saves().outstanding();
}

std::vector<std::string> removeUnfinishedSaves(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = writerOfUnfinishedPng(it->path().filename().string());
        if (writer <= 0) continue;
        if (!writerIsGone(writer)) continue;
        // Kept apart from ec, so that one file that can't be removed is skipped without ending the
        // walk.
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            removed.push_back(it->path().string());
            emitEvent("leftover", {{"path", it->path().string()}});
        }
    }
    return removed;
}

}  // namespace engine
