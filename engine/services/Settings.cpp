/*
 * Reads configuration text line by line and applies each pair to a Settings value through the
 * kKeys table. A row ties a key's name to a function that checks the value and stores it, so
 * loadSettingsFile() handles no key specially. The first bad line ends the load with a message in
 * place of any settings.
 */
#include "engine/services/Settings.h"

#include <array>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/JsonString.h"
#include "engine/base/Utf8.h"
#include "engine/services/WebAddress.h"

namespace engine {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

// Also drops the '\r' that getline leaves on lines ending in CRLF. The casts are needed because
// isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "org/example/Host": Java identifiers joined by single slashes.
bool isClassPath(std::string_view v) {
    if (v.empty() || v.front() == '/' || v.back() == '/' || v.find("//") != std::string_view::npos)
        return false;
    for (unsigned char ch : v)
        if (!std::isalnum(ch) && ch != '_' && ch != '$' && ch != '/') return false;
    return true;
}

bool isOptionalWebAddress(std::string_view v) {
    return v.empty() || isWebAddress(v);
}

bool isAbsoluteFolder(std::string_view v) {
    return !v.empty() && v.front() == '/';
}

// Sets a text field after checking its value.
template <std::string Settings::*Field, bool (*Valid)(std::string_view)>
bool setText(Settings& s, std::string_view v) {
    if (!Valid(v)) return false;
    s.*Field = std::string(v);
    return true;
}

bool setPromoServer(Settings& s, std::string_view v) {
    while (v.ends_with('/')) v.remove_suffix(1);
    return setText<&Settings::promoServer, isOptionalWebAddress>(s, v);
}

bool setGate(Settings& s, std::string_view v) {
    if (v != "on" && v != "off") return false;
    s.grownUpsGate = v == "on";
    return true;
}

struct Key {
    std::string_view name;
    // False when the value does not fit; `s` is then left as it was.
    bool (*apply)(Settings& s, std::string_view value);
    // Completes the error message "`name` must be …", so it is worded as a noun phrase or a
    // choice.
    std::string_view expected;
};

// The address keys accept an empty value; host_class and gallery_root refuse one.
const std::array<Key, 6> kKeys{{
    {"host_class", setText<&Settings::hostClass, isClassPath>, "a slash-separated class path"},
    {"store_url", setText<&Settings::storeUrl, isOptionalWebAddress>,
     "an http or https address, or nothing"},
    {"promo_server", setPromoServer, "an http or https address, or nothing"},
    {"probe_url", setText<&Settings::probeUrl, isOptionalWebAddress>,
     "an http or https address, or nothing"},
    {"grown_ups_gate", setGate, "on or off"},
    {"gallery_root", setText<&Settings::galleryRoot, isAbsoluteFolder>, "an absolute folder"},
}};

}  // namespace

Settings defaultSettings() {
    // The host class is the game's to name (Game::hostActivity).
    Settings s;
    s.promoServer = "http://127.0.0.1:9";
    s.probeUrl = "http://127.0.0.1:9/";
    return s;
}

std::string gameStorePage(const Settings& settings, std::string_view query) {
    // Without this check the query alone would be returned and pass for a page.
    if (settings.storeUrl.empty()) return {};
    return settings.storeUrl + std::string(query);
}

std::variant<Settings, std::string> loadSettingsFile(const std::string& path, Settings base) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "config " + path + ": cannot be read";
    // One byte more than allowed tells a full file from an oversized one: 65536 bytes pass, 65537
    // are refused.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case; only
    // badbit means a read error.
    if (in.bad()) return "config " + path + ": cannot be read";
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxFileBytes) return "config " + path + ": larger than 64 KiB";
    text = std::string(withoutByteOrderMark(text));

    // Holds views of the names in kKeys, not of `raw`, which the next getline overwrites.
    std::set<std::string_view> seen;
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string where = "config " + path + ":" + std::to_string(number) + ": ";
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first '=', so a value ending in "?id=1" keeps its own.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return where + "expected `key = value`";
        const std::string_view name = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        const Key* key = nullptr;
        for (const Key& k : kKeys)
            if (k.name == name) key = &k;
        // An unknown name can hold any bytes and is escaped; the later messages print names that
        // matched the table.
        if (!key) return where + "unknown key `" + escapedForMessage(name) + "`";
        if (!seen.insert(key->name).second)
            return where + "`" + std::string(name) + "` is set twice";
        // `base` is this function's own copy, so values applied before a failing line never reach
        // the caller.
        if (!key->apply(base, value))
            return where + "`" + std::string(name) + "` must be " + std::string(key->expected);
    }
    return base;
}

}  // namespace engine
