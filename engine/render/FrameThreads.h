#pragma once
// Threads that draw one large frame together, each its own bands of rows.

#include <cstdint>
#include <functional>

namespace engine {

// Frames of fewer pixels are drawn by one thread: at 768 × 1024 the bands'
// own costs would eat most of the gain.
constexpr int64_t kLeastBandedPixels = 1536 * 1024;
constexpr int kMostFrameThreads = 4;

// The threads a large frame is drawn by, the calling one among them: the
// cores this process may run on, at most kMostFrameThreads, unless set.
int frameThreads();
// 0 goes back to the cores' count; tests compare 1 with more.
void setFrameThreads(int threads);

// Says a batch is coming soon, so that the threads are awake for it.
void alertFrameThreads();

// Runs task(0) … task(count − 1), spread over frameThreads() threads (the
// calling one among them), and returns once every one has run.
void runOnFrameThreads(int count, const std::function<void(int)>& task);

}  // namespace engine
