// Textures decoded elsewhere (the page's workers), on a job list these tests
// run by hand, so that every step is on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Assets.h"
#include "engine/base/BackgroundJobs.h"
#include "engine/fx/FrameStep.h"
#include "engine/render/Png.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

namespace engine {
namespace {

constexpr Color4B kRed{200, 0, 0, 255};
constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

struct HandJobs {
    std::vector<std::function<void()>> jobs;
    TextureCache::JobRunner runner() {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    void runAll() {
        for (auto& job : std::exchange(jobs, {})) job();
    }
};

// A PNG whose header reads well and whose pixel data is damaged.
std::vector<uint8_t> damagedPastItsHeader(int w, int h) {
    std::vector<uint8_t> bytes = encodePng(testing::filled(w, h, kRed));
    const std::string idat = "IDAT";
    auto at = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end());
    EXPECT_NE(at, bytes.end());
    for (auto p = at + 4; p < std::min(at + 12, bytes.end() - 12); ++p) *p = 0xff;
    return bytes;
}

// A scene of one sprite showing `texture` from the bottom left, over the whole 8 x 8 frame.
std::unique_ptr<Scene> sceneShowing(TexturePtr texture) {
    auto scene = std::make_unique<Scene>();
    auto* sprite = scene->addChild(std::make_unique<Sprite>(std::move(texture)));
    sprite->setAnchor({0, 0});
    return scene;
}

Color4B frameCentre(SceneRunner& runner) {
    Image frame(8, 8);
    runner.paintFrame(frame);
    return testing::straightAt(frame, 4, 4);
}

class TextureDecoding : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = visibleSize();
        setVisibleSize({8, 8});
        resetMissingFileCount();
        assets.write("red.png", encodePng(testing::filled(8, 8, kRed)));
        assets.write("green.png", encodePng(testing::filled(8, 8, kGreen)));
        cache().clear();
        cache().decodeElsewhere(jobs.runner());
    }
    void TearDown() override {
        runner.reset();
        cache().decodeElsewhere(nullptr);
        cache().clear();
        setVisibleSize(saved_);
    }
    static TextureCache& cache() { return textureCache(); }
    // Ticks `seconds` of 1/60 s frames.
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) runner.tick(1.0 / 60);
    }

    testsupport::ScratchAssets assets;
    HandJobs jobs;
    SceneRunner runner;
    Size saved_;
};

TEST_F(TextureDecoding, APendingTextureIsSizedAtOnceLeftOutOfFramesAndDrawnOnceItArrives) {
    TexturePtr red = cache().get("red.png");
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->pending());
    EXPECT_EQ(red->width(), 8);
    EXPECT_EQ(red->height(), 8);
    EXPECT_EQ(cache().get("red.png"), red);
    EXPECT_EQ(cache().decodesPending(), 1u);
    Sprite sprite(red);
    EXPECT_EQ(sprite.contentSize().width, 8);

    auto scene = sceneShowing(red);
    Image frame = renderFrame(*scene, 8, 8);  // what a render target or snapshot sees
    EXPECT_EQ(testing::straightAt(frame, 4, 4), kRed) << "a pixel reader waits for its pixels";

    TexturePtr green = cache().get("green.png");
    // Over the red one: a frame asks each draw what it covers before drawing
    // any, and must not wait for the pending one then either.
    auto window = [&] {
        Image f(8, 8);
        renderFrameInto(
            f,
            [&](Renderer& r) {
                sceneShowing(red)->visit(r, Affine::identity());
                sceneShowing(green)->visit(r, Affine::identity());
            },
            kBlack, PendingTextures::Skip);
        return testing::straightAt(f, 4, 4);
    };
    EXPECT_EQ(window(), kRed);
    jobs.runAll();
    cache().deliverDecoded();
    EXPECT_FALSE(green->pending());
    EXPECT_EQ(window(), kGreen);
    EXPECT_EQ(cache().decodesPending(), 0u);
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(TextureDecoding, AFileDamagedPastItsHeaderIsReportedOnceAndShowsNothing) {
    assets.write("damaged.png", damagedPastItsHeader(6, 4));
    testsupport::RecordingSink sink;
    TexturePtr damaged = cache().get("damaged.png");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->width(), 6);
    jobs.runAll();
    cache().deliverDecoded();
    cache().deliverDecoded();
    EXPECT_FALSE(damaged->pending());
    EXPECT_EQ(damaged->image().width, 6);
    EXPECT_EQ(damaged->image().height, 4);
    EXPECT_TRUE(damaged->opaqueBounds().empty());
    EXPECT_FALSE(cache().get("damaged.png"));
    EXPECT_EQ(sink.count("missing", "damaged.png"), 1);

    // A file that is no PNG at all fails at once, as when decoding here.
    assets.write("text.png", std::string("not a picture"));
    EXPECT_FALSE(cache().get("text.png"));
    EXPECT_FALSE(cache().get("absent.png"));
    EXPECT_FALSE(cache().get("text.png"));
    EXPECT_EQ(sink.count("missing"), 3);
    EXPECT_EQ(missingFileCount(), 3);
}

TEST_F(TextureDecoding, ATextureReleasedWhilePendingHoldsNothingUpAndIsNotDecoded) {
    const uint64_t before = cache().decodeMark();
    cache().get("red.png");  // dropped at once
    cache().releaseUnused();
    EXPECT_FALSE(cache().contains("red.png"));
    EXPECT_FALSE(cache().decodedThrough(cache().decodeMark()));
    cache().deliverDecoded();
    EXPECT_TRUE(cache().decodedThrough(cache().decodeMark()));
    EXPECT_GT(cache().decodeMark(), before);
    jobs.runAll();  // its job finds nobody waiting and decodes nothing

    TexturePtr again = cache().get("red.png");
    EXPECT_TRUE(again->pending());
    jobs.runAll();
    cache().deliverDecoded();
    EXPECT_EQ(testing::straightAt(again->image(), 0, 0), kRed);
}

TEST_F(TextureDecoding, ANewSceneWaitsBehindItsFadeUntilItsTexturesArrive) {
    runner.runFirstScene(sceneShowing(cache().put("shown", testing::filled(8, 8, kGreen))));
    int ticks = 0;
    auto next = sceneShowing(cache().get("red.png"));
    next->runAction(frameStep([&](double) { ++ticks; }));
    runner.replaceScene(std::move(next), 1.0);
    runner.tick(1.0 / 60);
    EXPECT_TRUE(runner.holdingForTextures());

    run(1.5);  // well past the fade's end
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(runner.inTransition());
    EXPECT_EQ(frameCentre(runner), kBlack) << "held on the black middle of the fade";

    jobs.runAll();
    runner.tick(1.0 / 60);
    EXPECT_FALSE(runner.holdingForTextures());
    EXPECT_EQ(ticks, 1);
    run(0.5);
    EXPECT_FALSE(runner.inTransition());
    EXPECT_EQ(frameCentre(runner), kRed);
}

TEST_F(TextureDecoding, AHeldSceneStartsAnywayAfterTheLongestWait) {
    int ticks = 0;
    auto first = sceneShowing(cache().get("red.png"));
    first->runAction(frameStep([&](double) { ++ticks; }));
    runner.runFirstScene(std::move(first));
    EXPECT_TRUE(runner.holdingForTextures());
    run(SceneRunner::kMaxTextureWait - 0.1);
    EXPECT_EQ(ticks, 0);
    run(0.2);
    EXPECT_FALSE(runner.holdingForTextures());
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(frameCentre(runner), kBlack) << "its pictures show when they come";
    jobs.runAll();
    EXPECT_EQ(frameCentre(runner), kRed);
}

TEST_F(TextureDecoding, WithoutAFadeTheOldSceneStaysOnScreenWhileTheNewOneWaits) {
    runner.runFirstScene(sceneShowing(cache().put("shown", testing::filled(8, 8, kGreen))));
    runner.tick(1.0 / 60);
    runner.replaceScene(sceneShowing(cache().get("red.png")), 0);
    run(0.5);
    EXPECT_TRUE(runner.holdingForTextures());
    EXPECT_EQ(frameCentre(runner), kGreen);
    jobs.runAll();
    runner.tick(1.0 / 60);
    EXPECT_FALSE(runner.inTransition());
    EXPECT_EQ(frameCentre(runner), kRed);
}

// Real worker threads racing the UI thread: whoever decodes a picture, its
// texture gets its own pixels, once.
TEST_F(TextureDecoding, OnWorkerThreadsEveryTextureGetsItsOwnPixels) {
    constexpr int kPictures = 24;
    for (int i = 0; i < kPictures; ++i)
        assets.write("p" + std::to_string(i) + ".png",
                     encodePng(testing::filled(3 + i, 2, {uint8_t(i * 10), 0, 0, 255})));
    {
        BackgroundJobs workers;
        cache().decodeElsewhere([&](std::function<void()> job) {
            workers.submit([job = std::move(job)] {
                job();
                return BackgroundJobs::Then{};
            });
        });
        std::vector<TexturePtr> textures;
        for (int i = 0; i < kPictures; ++i)
            textures.push_back(cache().get("p" + std::to_string(i) + ".png"));
        // Every other one is read at once, the rest arrive through the frame loop.
        for (int i = 0; i < kPictures; i += 2)
            EXPECT_EQ(testing::straightAt(textures[size_t(i)]->image(), 2, 1).r, i * 10);
        cache().finishDecodes();
        EXPECT_EQ(cache().decodesPending(), 0u);
        for (int i = 0; i < kPictures; ++i) {
            EXPECT_FALSE(textures[size_t(i)]->pending());
            EXPECT_EQ(textures[size_t(i)]->width(), 3 + i);
            EXPECT_EQ(testing::straightAt(textures[size_t(i)]->image(), 2 + i, 1).r, i * 10);
        }
        cache().decodeElsewhere(nullptr);
    }
    EXPECT_EQ(missingFileCount(), 0);
}

// The synchronous policy, as headless runs and the desktop have it: a scene
// is never held and no texture is ever pending.
// A scene held for its pictures, or showing one still on its way, keeps the
// window ticking: the picture shows in the first frame after it arrives.
TEST_F(TextureDecoding, NoRestWhilePicturesAreOnTheirWay) {
    const double inf = std::numeric_limits<double>::infinity();
    runner.runFirstScene(sceneShowing(cache().get("red.png")));
    EXPECT_TRUE(runner.holdingForTextures());
    EXPECT_EQ(runner.restingFor(), 0);
    jobs.runAll();
    run(1.0 / 60);
    EXPECT_FALSE(runner.holdingForTextures());
    EXPECT_EQ(runner.restingFor(), inf);

    runner.runningScene()->addChild(std::make_unique<Sprite>(cache().get("green.png")));
    EXPECT_EQ(runner.restingFor(), 0);
    jobs.runAll();
    EXPECT_EQ(runner.restingFor(), 0) << "decoded, not yet taken in";
    run(1.0 / 60);
    EXPECT_EQ(runner.restingFor(), inf);
}

TEST(TextureDecodingAtOnce, NothingIsPendingAndNoSceneIsHeld) {
    testsupport::ScratchAssets assets;
    assets.write("red.png", encodePng(testing::filled(2, 2, kRed)));
    textureCache().clear();
    TexturePtr red = textureCache().get("red.png");
    EXPECT_FALSE(red->pending());
    SceneRunner runner;
    runner.runFirstScene(sceneShowing(red));
    EXPECT_FALSE(runner.holdingForTextures());
    runner.reset();
    textureCache().clear();
}

}  // namespace
}  // namespace engine
