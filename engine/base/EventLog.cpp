/*
 * Passes events to whichever single sink is installed, and formats them as JSON text. Emitting
 * does not format anything: a sink that wants text calls the formatter with a time of its own
 * choosing, and strings go through the shared JSON escaping.
 */
#include "engine/base/EventLog.h"

#include <cmath>
#include <cstdio>

#include "engine/base/JsonString.h"

namespace engine {
namespace {
EventSink* gSink = nullptr;

void appendNumber(std::string& out, double v) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}

void appendValue(std::string& out, const EventValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) {
        appendJsonString(out, *s);
    } else if (auto* d = std::get_if<double>(&v)) {
        appendNumber(out, *d);
    } else if (auto* i = std::get_if<long long>(&v)) {
        // Whole numbers keep every digit, while a double is cut to six significant ones: 1234567.0
        // comes out as 1.23457e+06.
        out += std::to_string(*i);
    } else if (auto* b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (auto* list = std::get_if<std::vector<std::string>>(&v)) {
        out += '[';
        for (size_t k = 0; k < list->size(); ++k) {
            if (k) out += ',';
            appendJsonString(out, (*list)[k]);
        }
        out += ']';
    }
}
}  // namespace

void setEventSink(EventSink* sink) {
    gSink = sink;
}
EventSink* eventSink() {
    return gSink;
}

void emitEvent(std::string_view ev, std::initializer_list<EventField> fields) {
    // The span views the caller's temporary list, so a sink must copy whatever it keeps after
    // record() returns.
    if (gSink) gSink->record(ev, std::span<const EventField>(fields.begin(), fields.size()));
}

std::string formatEventJson(double t, std::string_view ev, std::span<const EventField> fields) {
    std::string out = "{\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", t);
    out += buf;
    out += ",\"ev\":";
    appendJsonString(out, ev);
    for (auto& f : fields) {
        out += ',';
        appendJsonString(out, f.key);
        out += ':';
        appendValue(out, f.value);
    }
    out += '}';
    return out;
}

}  // namespace engine
