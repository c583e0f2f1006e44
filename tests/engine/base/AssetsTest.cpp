/*
 * Checks how asset names become paths, how unreadable files are reported and how files are
 * replaced on disk. The asset root and the missing-file count are shared across the process, so
 * tests set the root and reset the count before relying on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Assets.h"
#include "engine/base/EventLog.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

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
    EXPECT_FALSE(engine::readAsset("nothing.png", 1024).has_value());
    // A refused name counts as missing just like an absent file, hence 2 below.
    EXPECT_FALSE(engine::readAsset("../escape.png", 1024).has_value());
    EXPECT_EQ(engine::missingFileCount(), 2);
}

TEST(AssetPath, NamesWithANulByteAreRefused) {
    engine::setAssetRoot("/game/assets");
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes in the string; a plain literal would end at the first one.
    for (std::string bad : {"\0"s, "a.png\0"s, "\0a.png"s, "a\0/../b.png"s})
        EXPECT_FALSE(engine::assetPath(bad).has_value()) << bad.size();
}

TEST(ReadAsset, WhatCannotBeReadIsMissingNeverAnAbort) {
    testsupport::ScratchAssets assets;
    const fs::path& root = assets.root();
    // A folder named like a picture: its path exists, but it has no bytes to read.
    fs::create_directories(root / "folder.png");
    assets.write("empty.png", std::vector<uint8_t>{});
    engine::resetMissingFileCount();
    testsupport::RecordingSink sink;
    using namespace std::string_literals;
    // Names that reach the folder itself or a folder inside it.
    for (std::string name : {"folder.png"s, "\0"s, "\0folder.png"s, "empty.png\0x"s}) {
        // Cleared for each name so that the count of 1 below belongs to that name alone.
        sink.clear();
        EXPECT_FALSE(engine::readAsset(name, 1024).has_value()) << name;
        EXPECT_EQ(sink.count("missing"), 1) << name;
    }
    EXPECT_EQ(engine::missingFileCount(), 4);
    EXPECT_FALSE(engine::readFileBytes(root.string()));
    EXPECT_FALSE(engine::readFileBytes((root / "empty.png").string() + "\0"s + "x"));
    // An empty file is present, so it gives an empty vector and not a missing result.
    EXPECT_EQ(engine::readAsset("empty.png", 1024), std::vector<uint8_t>{});
}

TEST(WriteFileAtomically, ReplacesWholeFilesAndLeavesNoTemporaryBehind) {
    fs::path dir = fs::temp_directory_path() / "shellbright-atomic-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "out.bin").string();
    ASSERT_TRUE(engine::writeFileAtomically(path, {1, 2, 3}));
    // Shorter than the first write, so bytes left over from it would show up as a third element.
    ASSERT_TRUE(engine::writeFileAtomically(path, {4, 5}));
    EXPECT_EQ(engine::readFileBytes(path), (std::vector<uint8_t>{4, 5}));
    // One entry in the folder means only out.bin is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(engine::writeFileAtomically((dir / "no-such-dir" / "x").string(), {1}));
    fs::remove_all(dir);
}
