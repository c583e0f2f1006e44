#pragma once
// The engine's record of what the player would see and hear outside the
// picture: scene changes, sounds, host calls, requests, store writes, saved
// files and missing assets. The headless backend writes it as JSON lines; the
// desktop backend keeps no sink. Emitting with no sink costs nothing.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<std::string, double, long long, bool, std::vector<std::string>>;

struct EventField {
    std::string key;
    EventValue value;
    EventField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    EventField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    EventField(std::string k, double v) : key(std::move(k)), value(v) {}
    EventField(std::string k, float v) : key(std::move(k)), value(double(v)) {}
    EventField(std::string k, int v) : key(std::move(k)), value((long long)v) {}
    EventField(std::string k, long long v) : key(std::move(k)), value(v) {}
    EventField(std::string k, unsigned v) : key(std::move(k)), value((long long)v) {}
    EventField(std::string k, bool v) : key(std::move(k)), value(v) {}
    EventField(std::string k, std::vector<std::string> v)
        : key(std::move(k)), value(std::move(v)) {}
};

class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void record(std::string_view ev, std::span<const EventField> fields) = 0;
};

// The sink is not owned; pass nullptr to stop recording.
void setEventSink(EventSink* sink);
EventSink* eventSink();
void emitEvent(std::string_view ev, std::initializer_list<EventField> fields);

// One JSON line: {"t":…,"ev":…, fields…}. Shared by the log writer and tests.
std::string formatEventJson(double t, std::string_view ev, std::span<const EventField> fields);

}  // namespace engine
