/*
 * Ends the process on a failed SB_ASSERT, flushing the message first since abort() need not.
 */
#include "engine/base/Check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: misuse: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
