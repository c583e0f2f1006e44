#include "engine/backends/web/WebTestHook.h"

#include <emscripten.h>

#include <deque>
#include <map>
#include <sstream>
#include <string>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessDriver.h"
#include "engine/backends/headless/SceneDump.h"
#include "engine/base/JsonString.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"

extern "C" void sb_test_install();

namespace engine {
namespace {

class EventRecord final : public EventSink {
  public:
    // A long session must not grow without end; a test reads far fewer.
    static constexpr size_t kKept = 50000;

    void record(std::string_view ev, std::span<const EventField> fields) override {
        lines_.push_back(formatEventJson(sceneRunner().gameTime(), ev, fields));
        if (lines_.size() > kKept) {
            lines_.pop_front();
            ++dropped_;
        }
    }

    // Lines from the `from`th event on (counted since the page loaded), one a line.
    std::string since(size_t from) const {
        std::string out;
        for (size_t i = from > dropped_ ? from - dropped_ : 0; i < lines_.size(); ++i) {
            out += lines_[i];
            out += '\n';
        }
        return out;
    }

  private:
    std::deque<std::string> lines_;
    size_t dropped_ = 0;
};

EventRecord gRecord;
Game* gGame = nullptr;
std::string gReply;
// request()'s replies by number, as JSON, until the page asks for them.
std::map<int, std::string> gHttpReplies;
int gLastRequest = 0;

const char* reply(std::string text) {
    gReply = std::move(text);
    return gReply.c_str();
}

}  // namespace

EventSink& webEventRecord() {
    return gRecord;
}

void installWebTestHook(Game& game) {
    gGame = &game;
    sb_test_install();
}

}  // namespace engine

// window.shellbright's calls into the game, from WebTestHook.js. Each reply
// is valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE double sb_test_time() {
    return engine::sceneRunner().gameTime();
}

EMSCRIPTEN_KEEPALIVE const char* sb_test_dump() {
    return engine::reply(engine::dumpRunningSceneJson());
}

EMSCRIPTEN_KEEPALIVE const char* sb_test_events(int from) {
    return engine::reply(engine::gRecord.since(size_t(std::max(0, from))));
}

// Plays a headless script on the page's game, on the virtual clock, and
// answers what the driver would print: documents, then any errors.
EMSCRIPTEN_KEEPALIVE const char* sb_test_play(const char* script) {
    if (!engine::gGame) return "";
    engine::HeadlessDriver driver(*engine::gGame, engine::sceneRunner());
    std::istringstream in(script);
    std::ostringstream out, err;
    driver.play(in, out, err, false);
    return engine::reply(out.str() + err.str());
}

EMSCRIPTEN_KEEPALIVE const char* sb_test_globals() {
    return engine::reply(engine::gGame ? engine::gGame->globalsJson() : "null");
}

// A GET through the game's HTTP client, answered in the frame loop as the
// game's own requests are; returns the number that sb_test_reply takes.
EMSCRIPTEN_KEEPALIVE int sb_test_request(const char* url) {
    engine::HttpClient* http = engine::services().http;
    if (!http) return 0;
    const int id = ++engine::gLastRequest;
    http->send({engine::HttpRequest::Method::Get, url, {}, {}},
               [id](const engine::HttpReply& reply) {
                   std::string json = "{\"success\":";
                   json += reply.success ? "true" : "false";
                   json += ",\"status\":" + std::to_string(reply.status);
                   json += ",\"bytes\":" + std::to_string(reply.body.size()) + "}";
                   engine::gHttpReplies[id] = json;
               });
    return id;
}

// The reply to request number `id` as JSON, once; "" while it is on its way.
EMSCRIPTEN_KEEPALIVE const char* sb_test_reply(int id) {
    auto it = engine::gHttpReplies.find(id);
    if (it == engine::gHttpReplies.end()) return "";
    std::string json = std::move(it->second);
    engine::gHttpReplies.erase(it);
    return engine::reply(std::move(json));
}

EMSCRIPTEN_KEEPALIVE const char* sb_test_store() {
    std::string out = "{";
    if (engine::KeyValueStore* store = engine::services().store) {
        for (const auto& [key, value] : store->entries()) {
            if (out.size() > 1) out += ',';
            engine::appendJsonString(out, key);
            out += ':' + value;
        }
    }
    return engine::reply(out + "}");
}
}
