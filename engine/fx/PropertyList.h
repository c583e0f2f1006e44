#pragma once
// The top-level dictionary of an XML property list, as the particle files
// carry it: each key with its scalar value as text. Nested dictionaries and
// arrays are skipped; nothing here needs them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PropertyList {
  public:
    // Numbers from <real> or <integer>; empty, missing or unreadable values
    // (and values too large to be meant) give `fallback`.
    float number(std::string_view key, float fallback = 0) const;
    // <string>, <data> and number text; <true/> reads "1", <false/> "0".
    const std::string* text(std::string_view key) const;
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Larger files are neither read nor parsed: particle values and an embedded
// picture of at most 1 MiB take a small part of it.
constexpr size_t kMaxPropertyListBytes = 16u << 20;

// Nothing for text that is not a property list with a root dictionary. A
// byte-order mark in front is skipped.
[[nodiscard]] std::optional<PropertyList> parsePropertyList(std::string_view xml);

// Reads a whole decimal number; nothing for junk, trailing characters,
// infinities or magnitudes beyond `limit`.
[[nodiscard]] std::optional<double> parseFiniteNumber(std::string_view text, double limit);

}  // namespace engine
