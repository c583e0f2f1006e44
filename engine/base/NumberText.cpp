#include "engine/base/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
// The fewest significant digits that read back as the same number. %g picks
// plain or exponent notation by other rules than to_chars, so the text may
// differ, but never the number it reads as.
template <class T, class Read>
void appendFewestDigits(std::string& out, T v, int maxDigits, Read read) {
    char buf[40];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (read(buf) == v) break;
    }
    out += buf;
}
#else
template <class T>
void appendToChars(std::string& out, T v) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}
#endif

}  // namespace

void appendShortest(std::string& out, float v) {
#if defined(__EMSCRIPTEN__)
    appendFewestDigits(out, v, 9, [](const char* s) { return std::strtof(s, nullptr); });
#else
    appendToChars(out, v);
#endif
}

void appendShortest(std::string& out, double v) {
#if defined(__EMSCRIPTEN__)
    appendFewestDigits(out, v, 17, [](const char* s) { return std::strtod(s, nullptr); });
#else
    appendToChars(out, v);
#endif
}

bool parseDecimal(std::string_view word, double& out) {
#if defined(__EMSCRIPTEN__)
    // strtod also takes what from_chars refuses: leading space, '+' and hex.
    if (word.empty() || word.front() == ' ' || word.front() == '\t' || word.front() == '+' ||
        word.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string text(word);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
#else
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
#endif
}

}  // namespace engine
