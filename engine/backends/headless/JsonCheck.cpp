/*
 * Validates JSON by recursive descent over a byte view, with one cursor shared by all the parsing
 * methods. Each method starts with the cursor on its first byte and leaves it just past what it
 * accepted. The first failure stores its reason and returns false, every caller passes that false
 * straight up, and the cursor stays put to give the byte in the report.
 */
#include "engine/backends/headless/JsonCheck.h"

#include <cstdint>

namespace engine {
namespace {

// Deeper than any scene tree the game builds, shallow enough for the stack.
constexpr int kMaxDepth = 400;

class Checker {
  public:
    explicit Checker(std::string_view text) : s_(text) {}

    std::string run() {
        space();
        if (!value(0)) return problem();
        space();
        // One value has been read, so whatever follows it other than white space makes the text
        // more than one document.
        if (at_ != s_.size()) {
            why_ = "text after the document";
            return problem();
        }
        return {};
    }

  private:
    std::string problem() const { return why_ + " at byte " + std::to_string(at_); }
    bool fail(const char* why) {
        why_ = why;
        return false;
    }
    bool more() const { return at_ < s_.size(); }
    // Gives 0 at the end of the text, which matches no character the grammar looks for, so callers
    // can peek without testing more() first.
    unsigned char peek() const { return more() ? static_cast<unsigned char>(s_[at_]) : 0; }
    void space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }
    bool word(std::string_view w) {
        // Only the prefix is compared: `truex` passes here and fails in the caller, which finds an
        // `x` where the text should end or a separator should stand.
        if (s_.substr(at_, w.size()) != w) return fail("unknown word");
        at_ += w.size();
        return true;
    }

    bool value(int depth) {
        // The document is at depth 0 and each member or element one deeper, so this bounds the
        // recursion through object() and array().
        if (depth > kMaxDepth) return fail("nesting too deep");
        switch (peek()) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                // Empty input and stray characters land here too, and come out as "expected a
                // value".
                return number();
        }
    }

    bool object(int depth) {
        ++at_;
        space();
        // An empty object is accepted only here, before the loop. After a comma the loop insists
        // on another member, so `{"a":1,}` is refused.
        if (peek() == '}') return ++at_, true;
        for (;;) {
            space();
            if (peek() != '"') return fail("expected a member name");
            if (!string()) return false;
            space();
            if (peek() != ':') return fail("expected ':'");
            ++at_;
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek() == '}') return ++at_, true;
            if (peek() != ',') return fail("expected ',' or '}'");
            ++at_;
        }
    }

    bool array(int depth) {
        ++at_;
        space();
        if (peek() == ']') return ++at_, true;
        for (;;) {
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek() == ']') return ++at_, true;
            if (peek() != ',') return fail("expected ',' or ']'");
            ++at_;
        }
    }

    bool digits() {
        size_t start = at_;
        while (peek() >= '0' && peek() <= '9') ++at_;
        return at_ > start;
    }

    bool number() {
        if (peek() == '-') ++at_;
        // A leading zero must stand alone: in `01` the number ends after the 0, and the 1 is then
        // refused by the caller.
        if (peek() == '0') {
            ++at_;
        } else if (!digits()) {
            return fail("expected a value");
        }
        if (peek() == '.') {
            ++at_;
            if (!digits()) return fail("a fraction without digits");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!digits()) return fail("an exponent without digits");
        }
        return true;
    }

    bool hex4() {
        for (int i = 0; i < 4; ++i, ++at_) {
            unsigned char c = peek();
            bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) return fail("a bad \\u escape");
        }
        return true;
    }

    // One UTF-8 sequence, shortest form, no surrogates, at most U+10FFFF.
    bool utf8() {
        unsigned char c = peek();
        // The lead byte tells how many continuation bytes follow. The test below drops stray
        // continuation bytes, leads that could only begin an overlong form, and leads beyond the
        // Unicode range.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
        if (c < 0xc2 || c > 0xf4) return fail("invalid UTF-8");
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For e2 82 ac
        // that is 2, then 0x82, then 0x20ac.
        uint32_t code = c & (0x3f >> extra);
        ++at_;
        for (int i = 0; i < extra; ++i, ++at_) {
            if ((peek() & 0xc0) != 0x80) return fail("invalid UTF-8");
            code = (code << 6) | (peek() & 0x3f);
        }
        // The smallest code that needs each number of extra bytes. The bytes e0 80 80 decode to 0,
        // below 0x800, and are refused as overlong.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return fail("invalid UTF-8");
        return true;
    }

    bool string() {
        ++at_;
        for (;;) {
            if (!more()) return fail("an unterminated string");
            unsigned char c = peek();
            if (c == '"') return ++at_, true;
            if (c < 0x20) return fail("a control character in a string");
            if (c >= 0x80) {
                if (!utf8()) return false;
                continue;
            }
            ++at_;
            if (c != '\\') continue;
            // If the text ends right after the backslash, peek() gives 0 and the cursor steps one
            // past the end. That is harmless because 0 is no valid escape, so the string fails
            // before anything else is read.
            c = peek();
            ++at_;
            if (c == 'u') {
                if (!hex4()) return false;
            } else if (std::string_view("\"\\/bfnrt").find(char(c)) == std::string_view::npos) {
                return fail("a bad escape");
            }
        }
    }

    // A view of the caller's text, which has to stay alive while the checker runs.
    std::string_view s_;
    size_t at_ = 0;
    std::string why_;
};

}  // namespace

std::string jsonProblem(std::string_view text) {
    return Checker(text).run();
}

}  // namespace engine
