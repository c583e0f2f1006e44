#pragma once
// A file written under a temporary name that ends in "<pid>-<n>" (the writer's
// process and its count) and renamed when whole: a kill midway leaves it
// behind, and the next start tells a killed run's file from a live writer's.

#include <sys/types.h>

#include <string_view>

namespace engine {

// The pid of a "<pid>-<n>" tail, or 0 when `tail` is not one.
pid_t writerOfTail(std::string_view tail);
// The writer has ended. At start nothing of this run is being written yet,
// so its own pid (a container gives the same one every run) counts as ended.
bool writerIsGone(pid_t pid);

}  // namespace engine
