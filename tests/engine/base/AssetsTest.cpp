#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Assets.h"
#include "engine/base/EventLog.h"

namespace fs = std::filesystem;

TEST(AssetPath, NamesNeverLeaveTheAssetFolder) {
    engine::setAssetRoot("/game/assets");
    EXPECT_EQ(engine::assetPath("BG_Sound.mp3"), "/game/assets/BG_Sound.mp3");
    for (const char* bad : {"", ".", "..", "../secret", "a/b.png", "a\\b.png", "/etc/passwd"})
        EXPECT_FALSE(engine::assetPath(bad).has_value()) << bad;
}

TEST(AssetPath, AFileThatCannotBeReadIsCountedAsMissing) {
    engine::setAssetRoot("/nonexistent-asset-root");
    engine::resetMissingFileCount();
    EXPECT_FALSE(engine::readAsset("nothing.png").has_value());
    EXPECT_FALSE(engine::readAsset("../escape.png").has_value());
    EXPECT_EQ(engine::missingFileCount(), 2);
}

TEST(WriteFileAtomically, ReplacesWholeFilesAndLeavesNoTemporaryBehind) {
    fs::path dir = fs::temp_directory_path() / "shellbright-atomic-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "out.bin").string();
    ASSERT_TRUE(engine::writeFileAtomically(path, {1, 2, 3}));
    ASSERT_TRUE(engine::writeFileAtomically(path, {4, 5}));
    EXPECT_EQ(engine::readFileBytes(path), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(engine::writeFileAtomically((dir / "no-such-dir" / "x").string(), {1}));
    fs::remove_all(dir);
}
