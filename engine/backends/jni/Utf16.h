#pragma once
// UTF-8 ⇄ UTF-16 for handing strings to the JVM. The JVM's own "UTF-8" entry
// points take a modified encoding that garbles characters beyond the Basic
// Multilingual Plane, so strings cross as UTF-16. Malformed input becomes
// U+FFFD instead of being passed on.

#include <string>
#include <string_view>

namespace engine {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace engine
