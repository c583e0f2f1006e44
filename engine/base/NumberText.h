#pragma once
// Numbers as text and back with the fewest digits that read back exactly,
// in one place, because the browser build's C++ library has no to_chars or
// from_chars for floating point and needs a stand-in there.

#include <string>
#include <string_view>

namespace engine {

// Appends the shortest decimal text that reads back as exactly `v`; finite values only.
void appendShortest(std::string& out, float v);
void appendShortest(std::string& out, double v);

// The whole of `word` as a number, with from_chars' rules (no leading
// space or '+'); false when any of it is left over.
bool parseDecimal(std::string_view word, double& out);

}  // namespace engine
