#pragma once
// Records events as their JSON lines without the time, and points the asset
// root at the sound fixtures.

#include <string>
#include <vector>

#include "engine/base/Assets.h"
#include "engine/base/EventLog.h"

namespace soundtest {

class EventLines : public engine::EventSink {
  public:
    EventLines() { engine::setEventSink(this); }
    ~EventLines() override { engine::setEventSink(nullptr); }
    void record(std::string_view ev, std::span<const engine::EventField> fields) override {
        std::string line = engine::formatEventJson(0, ev, fields);
        // {"t":0.0000,"ev":… → {"ev":…
        lines.push_back("{" + line.substr(line.find("\"ev\"")));
    }
    std::vector<std::string> lines;
};

inline void useSoundFixtures() {
    engine::setAssetRoot(SHELLBRIGHT_FIXTURES "/sound");
    engine::resetMissingFileCount();
}

}  // namespace soundtest
