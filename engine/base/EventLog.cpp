#include "engine/base/EventLog.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
EventSink* gSink = nullptr;

void appendNumber(std::string& out, double v) {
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
        out += '"' + jsonEscape(*s) + '"';
    } else if (auto* d = std::get_if<double>(&v)) {
        appendNumber(out, *d);
    } else if (auto* i = std::get_if<long long>(&v)) {
        out += std::to_string(*i);
    } else if (auto* b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (auto* list = std::get_if<std::vector<std::string>>(&v)) {
        out += '[';
        for (size_t k = 0; k < list->size(); ++k) {
            if (k) out += ',';
            out += '"' + jsonEscape((*list)[k]) + '"';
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
    if (gSink) gSink->record(ev, std::span<const EventField>(fields.begin(), fields.size()));
}

std::string jsonEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += char(ch);
                }
        }
    }
    return out;
}

std::string formatEventJson(double t, std::string_view ev, std::span<const EventField> fields) {
    std::string out = "{\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", t);
    out += buf;
    out += ",\"ev\":\"" + jsonEscape(ev) + '"';
    for (auto& f : fields) {
        out += ",\"" + jsonEscape(f.key) + "\":";
        appendValue(out, f.value);
    }
    out += '}';
    return out;
}

}  // namespace engine
