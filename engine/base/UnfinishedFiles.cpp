/*
 * Tells from the tail of a temporary name whether the process that wrote the file still runs.
 */
#include "engine/base/UnfinishedFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

pid_t writerOfTail(std::string_view tail) {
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

bool writerIsGone(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process; a failure with EPERM means it
    // exists, so ESRCH alone counts as gone.
    return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
}

}  // namespace engine
