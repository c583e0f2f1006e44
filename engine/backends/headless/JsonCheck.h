#pragma once
// A strict check that a text is one JSON document in valid UTF-8, for the
// monkey to catch a dump or state document that a reader would refuse. It
// builds nothing, so it is cheap enough to run every few events.

#include <string>
#include <string_view>

namespace engine {

// Empty when `text` is valid JSON; otherwise what is wrong and at which byte.
std::string jsonProblem(std::string_view text);

}  // namespace engine
