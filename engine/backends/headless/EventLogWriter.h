#pragma once
// Writes every engine event as one JSON line, stamped with game seconds.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/EventLog.h"

namespace engine {

class EventLogWriter : public EventSink {
  public:
    // Nothing when the file cannot be created.
    static std::unique_ptr<EventLogWriter> open(const std::string& path,
                                                std::function<double()> clock);
    ~EventLogWriter() override;
    EventLogWriter(const EventLogWriter&) = delete;
    EventLogWriter& operator=(const EventLogWriter&) = delete;

    void record(std::string_view ev, std::span<const EventField> fields) override;

  private:
    EventLogWriter(std::FILE* file, std::function<double()> clock);
    std::FILE* file_;
    std::function<double()> clock_;
};

}  // namespace engine
