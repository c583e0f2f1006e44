#pragma once
// The one writer of JSON strings, for the event log, the scene dump and the
// game state.

#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a JSON string, quotes included. Well-formed UTF-8 is kept
// as it is; each byte that is not part of it is written as \ufffd, so the
// result is valid JSON whatever the bytes.
void appendJsonString(std::string& out, std::string_view text);
// `text` escaped as the log writes it (without the quotes), for messages that
// echo outside input: no terminal escape or other control byte gets through.
std::string escapedForMessage(std::string_view text);

}  // namespace engine
