// The photo over the makeup and the side panels as a quick child meets them:
// taps as the photo closes, panels on their way out, sparkles and the shade.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MakeupPlayer.h"
#include "engine/base/Assets.h"
#include "engine/render/Png.h"
#include "furniture/Snapshot.h"

using makeup::PaintKind;

namespace {

size_t drawIndex(const engine::Node& screen, const engine::Node* child) {
    const auto& order = screen.childrenInDrawOrder();
    return size_t(std::find(order.begin(), order.end(), child) - order.begin());
}

// The photos go to a folder of the test's own.
class PhotoFolder {
  public:
    PhotoFolder() {
        std::filesystem::create_directories(dir_);
        engine::services().writableDir = dir_.string() + "/";
    }
    ~PhotoFolder() {
        engine::waitForPendingSaves();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    std::filesystem::path dir_ = GameHarness::scratchGallery() + "_photos";
};

double meanBrightness(int snap) {
    auto bytes = engine::readFileBytes(furniture::snapshotPath(snap));
    EXPECT_TRUE(bytes) << snap;
    if (!bytes) return 0;
    auto png = engine::decodePng(*bytes);
    EXPECT_TRUE(png) << snap;
    if (!png) return 0;
    double sum = 0;
    for (size_t i = 0; i < png->rgba.size(); i += 4)
        sum += (png->rgba[i] + png->rgba[i + 1] + png->rgba[i + 2]) / 3.0;
    return sum / double(png->rgba.size() / 4);
}

// The photo taken and shown.
void takePhoto(GameHarness& game, MakeupPlayer& player) {
    game.tapNode("cameraButton");
    game.wait(1.0);
    ASSERT_NE(player.view().snapshot.photo, nullptr);
}

}  // namespace

// On the last page the photo's close button lies over the dress-up button:
// a quick second tap on it stays on the makeup, with no advert.
TEST(MakeupOverlay, ASecondTapOnThePhotosCloseStaysOnTheScreen) {
    GameHarness game;
    game.finishSavesEachFrame();
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(10);
    game.wait(1.0);
    takePhoto(game, player);
    const engine::Vec2 close = MakeupPlayer::seenAt(v.snapshot.closeButton);
    ASSERT_TRUE(v.drawer.nextButton->worldBox().contains(close)) << "the scene has moved";
    game.tap(close.x, close.y);
    game.wait(0.2);
    game.tap(close.x, close.y);
    game.wait(1.5);
    EXPECT_EQ(game.sceneName(), "MakeupView");
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 0);
}

// A camera tapped while the last photo's shade still fades out: the picture
// is as bright as the first.
TEST(MakeupOverlay, APictureTakenAsThePhotoClosesIsNotDimmed) {
    GameHarness game;
    game.finishSavesEachFrame();
    PhotoFolder folder;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    takePhoto(game, player);
    const double first = meanBrightness(1);
    player.tapOn(v.snapshot.closeButton);
    game.tapNode("cameraButton");
    game.wait(1.0);
    if (SNAP == 2) {
        EXPECT_NEAR(meanBrightness(2), first, 1.0) << "the shade is in the picture";
    }
}

// A panel sliding away to make room for its partner takes no tap: only the
// finish of the panel coming in can be picked.
TEST(MakeupOverlay, ALeavingPanelTakesNoTap) {
    struct Pair {
        int page, tool, partner, partnerPanel;
        PaintKind partnerKind;
    };
    const Pair pairs[] = {{8, 12, 14, 10, PaintKind::GlitterBlusher},
                          {8, 14, 12, 9, PaintKind::SimpleBlusher},
                          {9, 16, 18, 12, PaintKind::GlitterEyeshadow},
                          {9, 18, 16, 11, PaintKind::SimpleEyeshadow}};
    for (const Pair& c : pairs) {
        GameHarness game;
        MakeupPlayer player(game);
        player.open();
        auto& v = player.view();
        player.reach(c.page);
        player.openWith(c.partner);
        player.tapOn(player.tool(c.tool));
        player.tapOn(player.item(c.partnerPanel, 1));
        EXPECT_FALSE(v.face.picked(c.partnerKind)) << c.tool;
        EXPECT_EQ(game.events.count("effect", "item_selection.mp3"), 0) << c.tool;
    }
}

// The sparkles of a choice stay under the shade and the photo, those made
// after the first photo (over the reused one) too.
TEST(MakeupOverlay, SparklesAreDrawnUnderTheShadeAndThePhoto) {
    GameHarness game;
    game.finishSavesEachFrame();
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    auto expectUnder = [&v](const char* what) {
        std::vector<const engine::Node*> sparkles{v.touchParticle.get(), v.itemEffects[0].get(),
                                                  v.itemEffects[1].get()};
        for (const engine::Node* sparkle : sparkles) {
            if (!sparkle) continue;
            EXPECT_LT(drawIndex(v, sparkle), drawIndex(v, v.snapshot.dimOverlay)) << what;
            EXPECT_LT(drawIndex(v, sparkle), drawIndex(v, v.snapshot.photo)) << what;
        }
    };
    player.openWith(1);
    player.tapOn(player.item(1, 1));
    ASSERT_NE(v.itemEffects[0].get(), nullptr);
    takePhoto(game, player);
    expectUnder("first photo");
    player.tapOn(v.snapshot.closeButton);
    game.wait(1.0);
    player.tapOn(player.item(1, 2));
    takePhoto(game, player);
    expectUnder("reused photo");
}
