#pragma once
// Records every engine event as its JSON line (with time 0), for tests that
// assert what the player would have heard or what was asked of the host.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EventLog.h"

namespace testsupport {

struct RecordedEvent {
    std::string ev;
    std::string json;  // the whole line, for substring checks
};

class RecordingSink : public engine::EventSink {
  public:
    // Installs itself as the event sink for its lifetime.
    RecordingSink() { engine::setEventSink(this); }
    ~RecordingSink() override { engine::setEventSink(nullptr); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    void record(std::string_view ev, std::span<const engine::EventField> fields) override {
        std::string line = engine::formatEventJson(0, ev, fields);
        events.push_back({std::string(ev), line});
        lines.push_back(std::move(line));
    }
    // Events of this kind whose line contains `needle`.
    int count(const std::string& ev, const std::string& needle = "") const {
        int n = 0;
        for (auto& e : events)
            if (e.ev == ev && e.json.find(needle) != std::string::npos) ++n;
        return n;
    }
    void clear() {
        events.clear();
        lines.clear();
    }

    std::vector<RecordedEvent> events;
    std::vector<std::string> lines;
};

}  // namespace testsupport
