/*
 * Saves pictures through a background worker, clears up after interrupted saves and draws scenes
 * into pictures, checking what comes out. A save takes three steps: savePngAsync hands it over and
 * logs its path, waitForPendingSaves blocks until the worker is done, and deliverFinishedSaves
 * runs the callbacks on the calling thread. The frame tests paint flat-coloured sprites and read
 * single pixels back as straight colours. The event sink and the visible size outlive a test, so a
 * test that sets one undoes it before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/EventLog.h"
#include "engine/render/PngSaver.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GoneProcess.h"

namespace engine {
namespace {

// Keeps the path of "file" events and ignores the rest. The path field must hold a std::string, or
// std::get throws.
struct RecordingSink : EventSink {
    std::vector<std::string> paths;
    void record(std::string_view ev, std::span<const EventField> fields) override {
        if (ev == "file")
            for (auto& f : fields)
                if (f.key == "path") paths.push_back(std::get<std::string>(f.value));
    }
};

TEST(PngSaver, SavesOnTheWorkerAndReportsOnTheCallersThread) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SHELLBRIGHT_BINARY_DIR) / "snapshot_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    RecordingSink sink;
    setEventSink(&sink);

    std::string good = (dir / "shot.png").string();
    // The parent directories do not exist, so this save fails and must report false.
    std::string bad = (dir / "no" / "such" / "dir.png").string();
    std::vector<std::pair<std::string, bool>> reported;
    Image picture = testing::filled(16, 8, {20, 40, 60, 200});
    savePngAsync(picture, good, [&](bool ok) { reported.emplace_back("good", ok); });
    savePngAsync(picture, bad, [&](bool ok) { reported.emplace_back("bad", ok); });
    // Detached before the worker is waited for: both paths must have been logged during the calls
    // themselves. The sink is also a local and must not stay registered after the test.
    setEventSink(nullptr);
    EXPECT_EQ(sink.paths, (std::vector<std::string>{good, bad})) << "logged when asked";

    // The files are finished after this, yet no callback has run. The callbacks hold a reference
    // to `reported`, so they have to be delivered while it still exists.
    waitForPendingSaves();
    EXPECT_TRUE(reported.empty()) << "call backs wait for the frame loop";
    deliverFinishedSaves();
    EXPECT_EQ(reported,
              (std::vector<std::pair<std::string, bool>>{{"good", true}, {"bad", false}}));
    // A callback runs once; a second delivery finds nothing left to report.
    deliverFinishedSaves();
    EXPECT_EQ(reported.size(), 2u);

    auto back = decodePng(*readFileBytes(good));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, picture.rgba);
    // The one entry is shot.png, so the failed save left nothing here either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "no temporary file left behind";
    fs::remove_all(dir);
}

// A save killed midway leaves "<path>.tmp<pid>-<n>"; the next start removes
// those of runs that are gone, and nothing else.
TEST(PngSaver, TheNextStartRemovesWhatKilledSavesLeftAndNothingElse) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SHELLBRIGHT_BINARY_DIR) / "snapshot_leftovers_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string gone = std::to_string(testsupport::goneProcessId());
    // A leftover with this process's own id counts as unfinished too, so the removal belongs at
    // the start, before this run has saves of its own.
    const std::string own = std::to_string(getpid());
    const std::vector<std::string> leftovers = {"screenshot3.png.tmp" + gone + "-1",
                                                "screenshot1.png.tmp" + own + "-2"};
    // Near misses that must survive: finished files, a live process, a name without ".png" before
    // ".tmp", letters in place of the process id, and no "-<n>" at the end.
    const std::vector<std::string> kept = {"screenshot3.png", "store.sqlite3",
                                           // pid 1 is alive: a save of another run going on
                                           "screenshot4.png.tmp1-1", "notes.tmp" + gone + "-1",
                                           "screenshot5.png.tmpab-1", "screenshot6.png.tmp" + gone};
    for (const auto& name : leftovers) std::ofstream(dir / name) << "half a pictu";
    for (const auto& name : kept) std::ofstream(dir / name) << "kept";

    std::vector<std::string> removed = removeUnfinishedSaves(dir.string());
    // Directory order is unspecified, so the result is sorted; screenshot1, the second leftover,
    // then comes first.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{(dir / leftovers[1]).string(),
                                                 (dir / leftovers[0]).string()}));
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

TEST(FrameRenderer, DrawsTheDesignSpaceOntoAnyPictureSizeWithOverlays) {
    Size saved = visibleSize();
    setVisibleSize({768, 1024});
    Scene scene;
    auto* bg = scene.addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("bg", testing::filled(768, 1024, {0, 128, 255, 255}))));
    bg->setAnchor({0, 0});
    auto* corner = scene.addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("corner", testing::filled(96, 128, {255, 0, 0, 255}))));
    corner->setAnchor({0, 0});  // bottom-left of the design space

    Image small = renderFrame(scene, 96, 128);
    // The 768 × 1024 design space shrinks by 8, so the corner sprite covers columns 0 to 11 and
    // rows 112 to 127. Picture rows count downwards, which puts the bottom-left at high y.
    EXPECT_EQ(testing::straightAt(small, 5, 125), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(testing::straightAt(small, 50, 60), (Color4B{0, 128, 255, 255}));

    // A fade overlay drawn through the same renderer, reusing the picture.
    Image frame(96, 128);
    // The same address afterwards shows that the picture's buffer was drawn into and not replaced.
    const uint8_t* pixels = frame.rgba.data();
    renderFrameInto(frame, [&](Renderer& r) {
        scene.visit(r, Affine::identity());
        // Given in design units, not picture pixels, and drawn after the scene so that it covers
        // it.
        r.fillRect({0, 0, 768, 1024}, {0, 0, 0, 255});
    });
    EXPECT_EQ(frame.rgba.data(), pixels);
    EXPECT_EQ(testing::straightAt(frame, 50, 60), (Color4B{0, 0, 0, 255}));

    scene.removeAllChildren();
    Image cleared = renderFrame(scene, 4, 4, {10, 20, 30, 255});
    EXPECT_EQ(testing::straightAt(cleared, 2, 2), (Color4B{10, 20, 30, 255}));
    setVisibleSize(saved);
}

// The window, the headless pictures and the benchmarks share this one path:
// black wherever the scene leaves the picture uncovered (whatever the reused
// picture held), and the fade's shade over the outgoing scene.
TEST(FrameRenderer, TheRunnersFrameIsBlackWhereTheSceneLeavesItUncoveredAndShadesAFade) {
    Size saved = visibleSize();
    // One design unit per picture pixel: the 48-wide patch fills the left half, leaving x = 80
    // uncovered.
    setVisibleSize({96, 128});
    SceneRunner runner;
    auto scene = std::make_unique<Scene>();
    auto* patch = scene->addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("patch", testing::filled(48, 128, {0, 200, 0, 255}))));
    patch->setAnchor({0, 0});
    runner.runFirstScene(std::move(scene));
    runner.tick(0);

    // White at first, so a pixel the runner failed to write would not pass as black.
    Image frame = testing::filled(96, 128, {255, 255, 255, 255});
    runner.paintFrame(frame);
    EXPECT_EQ(testing::straightAt(frame, 10, 60), (Color4B{0, 200, 0, 255}));
    EXPECT_EQ(testing::straightAt(frame, 80, 60), (Color4B{0, 0, 0, 255}));

    runner.replaceScene(std::make_unique<Scene>(), 1.0);
    runner.tick(0);
    // Of the 1.0 s fade the first half darkens the old scene, so 0.25 s is half shade and green
    // 200 becomes 100.
    runner.tick(0.25);  // halfway into the fade out
    runner.paintFrame(frame);
    EXPECT_EQ(testing::straightAt(frame, 10, 60), (Color4B{0, 100, 0, 255}));
    EXPECT_EQ(testing::straightAt(frame, 80, 60), (Color4B{0, 0, 0, 255}));
    runner.reset();
    setVisibleSize(saved);
}

}  // namespace
}  // namespace engine
