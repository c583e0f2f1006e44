/*
 * Flattens the root dictionary of an XML property list into a map from key to text.
 * parsePropertyList drives a single forward-moving XmlCursor that readValue and skipElement share
 * by reference, so each must leave it just past the element it handled. Any malformed piece gives
 * up the whole list, not just one entry. Values stay text until number() is asked for one, so a
 * bad number costs only that key its value.
 */
#include "engine/fx/PropertyList.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

// Particle values are points, seconds, degrees and colour fractions; anything
// beyond this is damage, not design.
constexpr double kNumberLimit = 1e7;
// The element being skipped counts as level 1, so up to 63 more may be open inside it.
constexpr int kMaxNesting = 64;

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
};

// Works on a view, so the text must outlive the cursor. A failed read may leave the position
// partway through, which is why callers abandon the list instead of trying again.
class XmlCursor {
  public:
    explicit XmlCursor(std::string_view s) : s_(s) {}
    bool atEnd() const { return pos_ >= s_.size(); }

    // Whitespace, comments, declarations and processing instructions.
    bool skipMisc() {
        for (;;) {
            while (!atEnd() && isSpace(s_[pos_])) ++pos_;
            // Comments are tested before other declarations, since a comment may hold a '>' that
            // would end the plainer skip too early.
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!")) {
                if (!skipPast(">")) return false;
            } else {
                return true;
            }
        }
    }

    std::optional<Tag> readTag() {
        if (!skipMisc() || atEnd() || s_[pos_] != '<') return std::nullopt;
        size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view body = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        Tag tag;
        if (!body.empty() && body.front() == '/') {
            tag.closing = true;
            body.remove_prefix(1);
        }
        // The slash goes before the name is cut, so that "true/" gives the name "true".
        if (!body.empty() && body.back() == '/') {
            tag.selfClosing = true;
            body.remove_suffix(1);
        }
        // The name ends at the first whitespace and attributes are dropped: plist version="1.0"
        // gives "plist".
        size_t n = 0;
        while (n < body.size() && !isSpace(body[n])) ++n;
        tag.name = std::string(body.substr(0, n));
        if (tag.name.empty()) return std::nullopt;
        return tag;
    }

    // Character data up to the next tag, with entities decoded.
    std::optional<std::string> readText() {
        std::string out;
        while (!atEnd()) {
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return std::nullopt;
                continue;
            }
            if (startsWith("<![CDATA[")) {
                size_t end = s_.find("]]>", pos_);
                if (end == std::string_view::npos) return std::nullopt;
                // CDATA is copied as it stands, without decoding entities; 9 is the length of its
                // opening mark.
                out.append(s_.substr(pos_ + 9, end - pos_ - 9));
                pos_ = end + 3;
                continue;
            }
            char c = s_[pos_];
            // Stops on the '<' and not past it, because readTag expects to start there.
            if (c == '<') break;
            if (c == '&') {
                if (!decodeEntity(out)) return std::nullopt;
                continue;
            }
            out.push_back(c);
            ++pos_;
        }
        return out;
    }

  private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    bool skipPast(std::string_view p) {
        size_t end = s_.find(p, pos_);
        if (end == std::string_view::npos) return false;
        pos_ = end + p.size();
        return true;
    }
    bool decodeEntity(std::string& out) {
        size_t end = s_.find(';', pos_);
        // An ampersand, "#x10FFFF" and a semicolon put the semicolon at distance 9, so the highest
        // code point still fits the bound.
        if (end == std::string_view::npos || end - pos_ > 10) return false;
        std::string_view name = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (auto& [n, ch] : kNamed) {
            if (name == n) {
                out.push_back(ch);
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#') return false;
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits(name.substr(hex ? 2 : 1));
        char* stop = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // Leftover characters, zero and values past the last Unicode code point fail the entity,
        // and with it the list.
        if (digits.empty() || *stop != '\0' || code == 0 || code > 0x10FFFF) return false;
        appendUtf8(out, uint32_t(code));
        return true;
    }
    // Splits the code point into six-bit groups behind a lead byte that tells the length: 0xE9
    // becomes 0xC3 0xA9.
    static void appendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Skips the rest of an element whose opening tag has been read.
bool skipElement(XmlCursor& in, const std::string& name) {
    int depth = 1;
    while (depth > 0) {
        // Text is read first so that CDATA is consumed as a whole and tags inside it are not
        // counted. Inner closing tags only lower the depth; the last one alone has its name
        // compared.
        if (!in.readText()) return false;
        auto tag = in.readTag();
        if (!tag) return false;
        if (tag->selfClosing) continue;
        if (tag->closing) {
            --depth;
        } else if (++depth > kMaxNesting) {
            return false;
        }
        if (depth == 0 && tag->name != name) return false;
    }
    return true;
}

// The value element after a key: its text, or nothing when it is malformed.
std::optional<std::string> readValue(XmlCursor& in) {
    auto tag = in.readTag();
    if (!tag || tag->closing) return std::nullopt;
    if (tag->name == "true")
        return tag->selfClosing ? std::optional<std::string>("1") : std::nullopt;
    if (tag->name == "false")
        return tag->selfClosing ? std::optional<std::string>("0") : std::nullopt;
    if (tag->selfClosing) return std::string();
    // A nested container is passed over and stored as empty text, so has() finds its key while
    // number() gives the fallback.
    if (tag->name == "dict" || tag->name == "array") {
        if (!skipElement(in, tag->name)) return std::nullopt;
        return std::string();
    }
    auto text = in.readText();
    auto close = in.readTag();
    // A child element inside a scalar fails here, because the tag after the text must be the
    // matching close.
    if (!text || !close || !close->closing || close->name != tag->name) return std::nullopt;
    return text;
}

}  // namespace

std::optional<double> parseFiniteNumber(std::string_view text, double limit) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e || e - b > 400) return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    std::string s(text.substr(b, e - b));
    char* stop = nullptr;
    double v = std::strtod(s.c_str(), &stop);
    // The whole text has to be used up, so "12px" fails. A value equal to the limit still passes.
    if (stop != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > limit)
        return std::nullopt;
    return v;
}

float PropertyList::number(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto v = parseFiniteNumber(it->second, kNumberLimit);
    return v ? float(*v) : fallback;
}

// The pointer leads into the map, so a later set() of the same key changes the text it shows.
const std::string* PropertyList::text(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<PropertyList> parsePropertyList(std::string_view xml) {
    if (xml.size() > kMaxPropertyListBytes) return std::nullopt;
    xml = withoutByteOrderMark(xml);
    XmlCursor in(xml);
    auto tag = in.readTag();
    // The plist wrapper is optional: a document that starts with the dictionary itself is
    // accepted.
    if (tag && !tag->closing && tag->name == "plist") tag = in.readTag();
    if (!tag || tag->closing || tag->selfClosing || tag->name != "dict") return std::nullopt;

    PropertyList list;
    for (;;) {
        if (!in.readText()) return std::nullopt;
        auto next = in.readTag();
        if (!next) return std::nullopt;
        // readValue consumes nested dictionaries together with their closing tags, so this one
        // closes the root. Whatever follows it is not looked at.
        if (next->closing && next->name == "dict") break;
        if (next->closing || next->selfClosing || next->name != "key") return std::nullopt;
        auto key = in.readText();
        auto close = in.readTag();
        if (!key || !close || !close->closing || close->name != "key") return std::nullopt;
        auto value = readValue(in);
        if (!value) return std::nullopt;
        // For a repeated key the last value wins.
        list.set(std::move(*key), std::move(*value));
    }
    return list;
}

}  // namespace engine
