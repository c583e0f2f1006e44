#pragma once
// An asset folder of a test's own, set as the asset root for its lifetime,
// for files whose bytes the test writes or changes. One per test and process,
// as suites run in parallel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Assets.h"

namespace testsupport {

class ScratchAssets {
  public:
    ScratchAssets()
        : root_(std::filesystem::temp_directory_path() /
                ("shellbright-assets-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::setAssetRoot(root_.string());
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(engine::writeFileAtomically((root_ / name).string(), bytes)) << name;
    }
    void write(const std::string& name, const std::string& text) const {
        write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

  private:
    std::filesystem::path root_;
};

}  // namespace testsupport
