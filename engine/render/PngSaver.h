#pragma once
// Saving pictures without stalling the frame: encoding and writing happen on
// one worker thread, and the result is reported back on the UI thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Records a `file` event now; the file appears complete under `path` (written
// under a temporary name, then renamed). `done` runs in deliverFinishedSaves().
void savePngAsync(Image image, std::string path, std::function<void(bool ok)> done = {});
// Runs the call backs of finished saves; the frame loop calls it every frame.
void deliverFinishedSaves();
// Blocks until every requested save has been written (or has failed).
void waitForPendingSaves();
// A save is under way or its call back waits for deliverFinishedSaves().
bool savesOutstanding();
// Removes the temporary files that saves into `dir` killed midway left, each
// a `leftover` event, and returns their paths. For the start, before any save.
std::vector<std::string> removeUnfinishedSaves(const std::string& dir);

}  // namespace engine
