// UTF-16 (the input's bytes in pairs, little end first) to UTF-8 and back:
// the UTF-8 is always valid, and UTF-16 without lone surrogates comes back unchanged.

#include <cstdio>

#include "engine/backends/jni/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/Utf8Check.h"

namespace {

bool wellFormed(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
            if (i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string utf8 = engine::utf16ToUtf8(units);
    if (!fuzzsupport::isValidUtf8(utf8)) {
        std::fprintf(stderr, "UTF-16 became invalid UTF-8\n");
        std::abort();
    }
    if (wellFormed(units) && engine::utf8ToUtf16(utf8) != units) {
        std::fprintf(stderr, "well-formed UTF-16 changed on the round trip\n");
        std::abort();
    }
    return 0;
}
