// Item pictures that are not there or cannot be read: the tap shows nothing
// on the face, says so once in the log, and the screen plays on.

#include <filesystem>

#include "MakeupPlayer.h"
#include "tests/support/ScratchAssets.h"

namespace fs = std::filesystem;

TEST(MakeupBadInput, AMissingOrUnreadableItemPictureShowsNothingAndIsReportedMissing) {
    GameHarness game;
    // Every shipped asset, but hair 3 gone and hair 4 not a picture.
    testsupport::ScratchAssets assets;
    for (const auto& entry : fs::directory_iterator(SHELLBRIGHT_BINARY_DIR "/assets")) {
        const std::string name = entry.path().filename().string();
        if (name != "m_use_hair_03.png" && name != "m_use_hair_04.png")
            fs::create_symlink(entry.path(), assets.root() / name);
    }
    assets.write("m_use_hair_04.png", std::string("not a picture"));

    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    engine::Sprite* hair = v.face.layer(makeup::Wearable::Hair);
    for (int item : {3, 4}) {
        SCOPED_TRACE(item);
        const int missingBefore = game.events.count("missing");
        v.face.wear(makeup::Wearable::Hair, item);
        EXPECT_EQ(hair->texture(), nullptr);
        EXPECT_EQ(HAIRNO, item);
        EXPECT_EQ(game.events.count("missing") - missingBefore, 1);
        EXPECT_EQ(game.events.count("missing", "m_use_hair_0" + std::to_string(item)), 1);
    }
    // A good picture after a bad one shows.
    v.face.wear(makeup::Wearable::Hair, 2);
    EXPECT_NE(hair->texture(), nullptr);
    game.wait(1.0);
    EXPECT_EQ(game.sceneName(), "MakeupView");
}
