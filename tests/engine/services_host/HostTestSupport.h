#pragma once
// Event capture and the record left by the stand-in opener script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/EventLog.h"
#include "tests/support/RecordingSink.h"

namespace hosttest {

using RecordingSink = testsupport::RecordingSink;

// The opener script appends its arguments, one a line, to a file named in
// its environment; this points it at a fresh file per test.
class ArgsRecord {
  public:
    ArgsRecord() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(testing::TempDir()) /
                ("shellbright_args_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::remove(path_);
        setenv("SHELLBRIGHT_RECORD_ARGS", path_.c_str(), 1);
    }
    ~ArgsRecord() { std::filesystem::remove(path_); }
    ArgsRecord(const ArgsRecord&) = delete;
    ArgsRecord& operator=(const ArgsRecord&) = delete;

    static std::string program() { return SHELLBRIGHT_FIXTURES "/services/record-args.sh"; }

    // The lines written so far, waiting (boundedly) until there are `count`:
    // the opener runs as a real process of its own.
    std::vector<std::string> waitForLines(size_t count) const {
        std::vector<std::string> lines;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            lines.clear();
            std::ifstream in(path_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return lines;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace hosttest
