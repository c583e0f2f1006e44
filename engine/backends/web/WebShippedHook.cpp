// The shipped page's side of WebTestHook.h: no window.shellbright, no test
// clock, and an event log that keeps nothing. The test build links
// WebTestHook.cpp in its place.
#include "engine/backends/web/WebPage.h"
#include "engine/backends/web/WebTestHook.h"

namespace engine {
namespace {

class NoRecord final : public EventSink {
  public:
    void record(std::string_view, std::span<const EventField>) override {}
};

}  // namespace

EventSink& webEventRecord() {
    static NoRecord none;
    return none;
}

void installWebTestHook(Game&) {}

}  // namespace engine

extern "C" int sb_page_manual_clock() {
    return 0;
}
