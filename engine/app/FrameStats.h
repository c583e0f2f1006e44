#pragma once
// What each painted frame cost, one JSON line a frame:
//   {"scene": NAME, "cpu_us": N, "redrawn": F}
// the running scene (named as the log's `scene` events name it), the CPU time
// the frame's thread spent on the frame's tick and paint, in microseconds,
// and the fraction of the frame's pixels drawn again.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// CPU time used so far by the calling thread, in microseconds.
int64_t threadCpuMicros();

class FrameStatsWriter {
  public:
    // Nothing when the file cannot be created.
    static std::unique_ptr<FrameStatsWriter> open(const std::string& path);
    ~FrameStatsWriter();
    FrameStatsWriter(const FrameStatsWriter&) = delete;
    FrameStatsWriter& operator=(const FrameStatsWriter&) = delete;

    // Buffered: a frame's line costs no write to the disk of its own.
    void write(std::string_view scene, int64_t cpuMicros, double redrawn);

    static std::string formatLine(std::string_view scene, int64_t cpuMicros, double redrawn);

  private:
    explicit FrameStatsWriter(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

}  // namespace engine
