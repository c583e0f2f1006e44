#pragma once
// Two channels for what goes wrong. A programmer's misuse of the engine (a
// node added under two parents, a handle used after its node has gone, a
// table row that cannot be right) stops a debug build at once with the place
// and the condition; a release build does not test it. Player input, outside
// files and the network are never asserted on: they fail with a value
// (optional, bool) that the caller checks, marked [[nodiscard]].

#if defined(NDEBUG)
// Not evaluated, but still compiled, so that what it names stays in use.
#define SB_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define SB_ASSERT(condition)                             \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::engine::assertFailed(#condition, __FILE__, __LINE__))
#endif

namespace engine {

// Prints "file:line: misuse: condition" on stderr and aborts.
[[noreturn]] void assertFailed(const char* condition, const char* file, int line);

}  // namespace engine
