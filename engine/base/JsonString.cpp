/*
 * Writes text as JSON strings, stepping through it one code point at a time with decodeUtf8(),
 * which moves the index on even when it fails, so the loop ends whatever the bytes.
 */
#include "engine/base/JsonString.h"

#include <cstdio>

#include "engine/base/Utf8.h"

namespace engine {

void appendJsonString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const auto cp = decodeUtf8(text, at);
        if (!cp) {
            out += "\\ufffd";
        } else if (*cp == '"') {
            out += "\\\"";
        } else if (*cp == '\\') {
            out += "\\\\";
        } else if (*cp == '\n') {
            out += "\\n";
        } else if (*cp == '\r') {
            out += "\\r";
        } else if (*cp == '\t') {
            out += "\\t";
        } else if (*cp < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(*cp));
            out += buf;
        } else {
            // Copies the original bytes rather than encoding cp again: two of them for é.
            out.append(text.substr(start, at - start));
        }
    }
    out += '"';
}

std::string escapedForMessage(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    // Drops the two quotes, which are there even for empty text.
    return out.substr(1, out.size() - 2);
}

}  // namespace engine
