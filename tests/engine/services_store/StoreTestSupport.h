#pragma once
// A fresh directory per test, and a sink that keeps the events it is given.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/EventLog.h"
#include "tests/support/RecordingSink.h"

namespace storetest {

inline std::filesystem::path scratchRoot() {
    return std::filesystem::path(testing::TempDir()) /
           ("shellbright_store_" + std::to_string(getpid()));
}

// Removes every scratch directory of this process when the tests end.
inline const struct ScratchCleanup {
    ~ScratchCleanup() {
        std::error_code ec;
        std::filesystem::remove_all(scratchRoot(), ec);
    }
} scratchCleanup;

inline std::filesystem::path freshDir(const std::string& tag) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag;
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = scratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

using RecordingSink = testsupport::RecordingSink;

}  // namespace storetest
