#include "engine/backends/headless/EventLogWriter.h"

namespace engine {

std::unique_ptr<EventLogWriter> EventLogWriter::open(const std::string& path,
                                                     std::function<double()> clock) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return nullptr;
    return std::unique_ptr<EventLogWriter>(new EventLogWriter(file, std::move(clock)));
}

EventLogWriter::EventLogWriter(std::FILE* file, std::function<double()> clock)
    : file_(file), clock_(std::move(clock)) {}

EventLogWriter::~EventLogWriter() {
    std::fclose(file_);
}

void EventLogWriter::record(std::string_view ev, std::span<const EventField> fields) {
    std::string line = formatEventJson(clock_ ? clock_() : 0.0, ev, fields);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // A test reads the log while the driver still runs, and a crash keeps what came before.
    std::fflush(file_);
}

}  // namespace engine
