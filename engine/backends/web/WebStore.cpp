#include "engine/backends/web/WebStore.h"

#include <emscripten.h>
#include <rapidjson/document.h>

#include <cstdlib>

#include "engine/base/EventLog.h"
#include "engine/base/JsonString.h"
#include "engine/services/CachedStore.h"

extern "C" {
// The record's text as the page read it (or the older page's local storage
// item of that name), malloc'ed, or null when there is none.
char* sb_store_read(const char* item);
// False when the browser refuses storage.
int sb_store_available();
// Starts replacing the record; false when it cannot even start. The end of
// the transaction comes later, through sb_store_committed.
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

class WebStore;
// The one open store, for the transactions' ends.
WebStore* gStore = nullptr;

class WebStore final : public CachedStore {
  public:
    explicit WebStore(std::string item)
        : item_(std::move(item)), available_(sb_store_available() != 0) {
        if (char* text = sb_store_read(item_.c_str())) {
            load(parseValues(text));
            std::free(text);
        }
    }
    ~WebStore() override {
        if (gStore == this) gStore = nullptr;
    }
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;

    bool keepsProgress() const override {
        return available_ && !commitFailed_ && CachedStore::keepsProgress();
    }

    void committed(bool ok) {
        commitFailed_ = !ok;
        emitEvent("store", {{"op", ok ? "committed" : "commit_failed"}});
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
    bool available_;
    bool commitFailed_ = false;
};

}  // namespace

std::unique_ptr<KeyValueStore> openWebStore(const std::string& itemName) {
    auto store = std::make_unique<WebStore>(itemName);
    gStore = store.get();
    return store;
}

}  // namespace engine

// The end of a write's transaction, from WebStore.js; a store closed meanwhile hears nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void sb_store_committed(int ok) {
    if (engine::gStore) engine::gStore->committed(ok != 0);
}
