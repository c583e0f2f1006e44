/*
 * Reads the calling thread's CPU clock and writes frame costs as JSON lines to a file that the
 * writer owns from open() until its destructor.
 */
#include "engine/app/FrameStats.h"

#include <time.h>

#include <cmath>

#include "engine/base/JsonString.h"

namespace engine {

int64_t threadCpuMicros() {
    timespec ts{};
    // A failed reading gives 0 instead of an error.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::unique_ptr<FrameStatsWriter> FrameStatsWriter::open(const std::string& path) {
    // Mode "w" empties an existing file.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return nullptr;
    return std::unique_ptr<FrameStatsWriter>(new FrameStatsWriter(file));
}

FrameStatsWriter::~FrameStatsWriter() {
    // Closing also flushes the lines still buffered.
    std::fclose(file_);
}

std::string FrameStatsWriter::formatLine(std::string_view scene, int64_t cpuMicros,
                                         double redrawn) {
    std::string line = "{\"scene\": ";
    appendJsonString(line, scene);
    line += ", \"cpu_us\": " + std::to_string(cpuMicros < 0 ? 0 : cpuMicros);
    // Four places tell a tile apart on the largest window.
    char fraction[32];
    // Clamped to 0 to 1, so 1.7 is written as 1.0000; a value that is not finite counts as fully
    // redrawn.
    std::snprintf(fraction, sizeof fraction, "%.4f",
                  std::isfinite(redrawn) ? std::fmin(std::fmax(redrawn, 0.0), 1.0) : 1.0);
    line += ", \"redrawn\": ";
    line += fraction;
    line += "}\n";
    return line;
}

void FrameStatsWriter::write(std::string_view scene, int64_t cpuMicros, double redrawn) {
    const std::string line = formatLine(scene, cpuMicros, redrawn);
    std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace engine
