#include "engine/backends/web/WebStore.h"

#include <rapidjson/document.h>

#include <cstdlib>

#include "engine/base/JsonString.h"
#include "engine/services/CachedStore.h"

extern "C" {
// The item's text, malloc'ed, or null when there is none or no storage.
char* sb_store_read(const char* item);
// Replaces the item; false when the browser refused the write.
int sb_store_write(const char* item, const char* text);
}

namespace engine {
namespace {

// Whatever does not read as an object of whole numbers is left out, so that
// a damaged item starts a fresh store instead of stopping the game.
std::map<std::string, int> parseValues(const char* text) {
    std::map<std::string, int> values;
    rapidjson::Document doc;
    doc.Parse(text);
    if (doc.HasParseError() || !doc.IsObject()) return values;
    // Through a const view: rapidjson's mutable iterators compare ambiguously in C++20.
    const rapidjson::Value& root = doc;
    for (auto m = root.MemberBegin(); m != root.MemberEnd(); ++m)
        if (m->value.IsInt()) values[m->name.GetString()] = m->value.GetInt();
    return values;
}

class WebStore final : public CachedStore {
  public:
    explicit WebStore(std::string item) : item_(std::move(item)) {
        if (char* text = sb_store_read(item_.c_str())) {
            load(parseValues(text));
            std::free(text);
        }
    }

  protected:
    bool persist(const std::map<std::string, int>& values, const std::set<std::string>&) override {
        std::string json = "{";
        for (const auto& [key, value] : values) {
            if (json.size() > 1) json += ',';
            appendJsonString(json, key);
            json += ':' + std::to_string(value);
        }
        json += '}';
        return sb_store_write(item_.c_str(), json.c_str()) != 0;
    }

  private:
    std::string item_;
};

}  // namespace

std::unique_ptr<KeyValueStore> openWebStore(const std::string& itemName) {
    return std::make_unique<WebStore>(itemName);
}

}  // namespace engine
