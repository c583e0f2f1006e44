// UTF-8 to UTF-16 and back: the result is always valid UTF-8, and valid
// input comes back unchanged.

#include <cstdio>

#include "engine/backends/jni/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/Utf8Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    const std::string back = engine::utf16ToUtf8(engine::utf8ToUtf16(text));
    if (!fuzzsupport::isValidUtf8(back)) {
        std::fprintf(stderr, "the round trip made invalid UTF-8\n");
        std::abort();
    }
    if (fuzzsupport::isValidUtf8(text) && back != text) {
        std::fprintf(stderr, "valid UTF-8 changed on the round trip\n");
        std::abort();
    }
    return 0;
}
