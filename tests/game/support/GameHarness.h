#pragma once
// Plays the game's screens on the headless engine's virtual clock: real
// assets, headless sound and host (its gallery in a scratch folder), a store
// in memory (or one a test keeps across "restarts"), and every event
// recorded for assertions. The grown-ups' gate is off: the screens' tests
// check what reaches the host, and the gate's own tests switch it on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessSound.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/base/Assets.h"
#include "engine/base/EventLog.h"
#include "engine/render/PngSaver.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Gallery.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "engine/ui/GrownUpsGate.h"
#include "platform/GateArt.h"
#include "platform/HostMethodTable.h"
#include "tests/support/RecordingSink.h"

using testsupport::RecordingSink;

class GameHarness {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    static std::string scratchGallery() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? info->name() : "none";
        std::replace(test.begin(), test.end(), '/', '_');
        return (std::filesystem::path(testing::TempDir()) /
                ("shellbright_gallery_" + std::to_string(getpid()) + "_" + test))
            .string();
    }

    explicit GameHarness(engine::KeyValueStore* keptStore = nullptr) {
        core::resetGameState();
        engine::sceneRunner().reset();
        engine::setVisibleSize({768, 1024});
        engine::setAssetRoot(SHELLBRIGHT_BINARY_DIR "/assets");
        engine::resetMissingFileCount();
        engine::randomSource().reseed(7);
        if (!keptStore) ownStore = engine::makeMemoryStore();
        sound = engine::makeHeadlessSoundPlayer();
        host = engine::makeHeadlessHostCalls(platform::kHostMethods, gallery);
        urls = engine::makeHeadlessUrlOpener();
        auto& s = engine::services();
        s = {};
        s.store = keptStore ? keptStore : ownStore.get();
        s.sound = sound.get();
        s.host = host.get();
        s.urls = urls.get();
        s.writableDir = "/tmp/shellbright-test/";
        s.settings = engine::defaultSettings();
        s.settings.hostClass = "org/shellbright/Host";
        // No promotion server unless a test starts one.
        s.settings.promoServer.clear();
        s.settings.probeUrl.clear();
        s.settings.grownUpsGate = false;
        engine::grownUpsGate().reset();
        engine::grownUpsGate().setArt(platform::kGateArt);
        engine::sceneRunner().clearFrameHooks();
        engine::sceneRunner().addFrameHook([] {
            if (auto* client = engine::services().http) client->deliverReplies();
        });
        // Gallery copies finish in the frame that asked, as in the headless app.
        engine::sceneRunner().addFrameHook([] {
            engine::waitForPendingCopies();
            engine::deliverFinishedCopies();
        });
    }
    ~GameHarness() {
        engine::waitForPendingCopies();
        engine::deliverFinishedCopies();
        engine::grownUpsGate().reset();
        engine::sceneRunner().reset();
        engine::sceneRunner().clearFrameHooks();
        if (http) http->shutdown();
        engine::services() = {};
        engine::textureCache().releaseUnused();
        std::error_code ec;
        std::filesystem::remove_all(gallery, ec);
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Snapshots save as the headless app has them: done in the frame that
    // asked, their call backs run before the frame ends.
    void finishSavesEachFrame() {
        engine::sceneRunner().addFrameHook([] {
            engine::waitForPendingSaves();
            engine::deliverFinishedSaves();
        });
    }

    void useHttp(std::unique_ptr<engine::HttpClient> client) {
        http = std::move(client);
        engine::services().http = http.get();
    }

    void run(std::unique_ptr<engine::Scene> scene) {
        engine::sceneRunner().runFirstScene(std::move(scene));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::sceneRunner().tick(kFrame);
    }
    void wait(double seconds) { frames(int(seconds * 60 + 0.5)); }
    void tap(float x, float y) {
        engine::sceneRunner().input().touchDown({x, y});
        frames();
        engine::sceneRunner().input().touchUp({x, y});
        frames();
    }
    // One frame after each, as the headless driver plays them.
    void down(float x, float y) {
        engine::sceneRunner().input().touchDown({x, y});
        frames();
    }
    void move(float x, float y) {
        engine::sceneRunner().input().touchMove({x, y});
        frames();
    }
    void up(float x, float y) {
        engine::sceneRunner().input().touchUp({x, y});
        frames();
    }
    // Down, one move a frame along the line (at least one), up.
    void drag(float x1, float y1, float x2, float y2, double seconds) {
        down(x1, y1);
        int moves = std::max(1, int(seconds * 60 + 0.5));
        for (int k = 1; k <= moves; ++k) {
            float t = float(k) / float(moves);
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        up(x2, y2);
    }
    void backKey() {
        engine::sceneRunner().input().keyReleased(engine::Key::Back);
        frames();
    }
    engine::Scene* scene() const { return engine::sceneRunner().runningScene(); }
    std::string sceneName() const { return scene() ? scene()->name() : ""; }
    // The screen layer of the running scene.
    template <class T>
    T* screen() const {
        if (!scene() || scene()->children().empty()) return nullptr;
        return dynamic_cast<T*>(scene()->children().front().get());
    }
    engine::Node* find(const std::string& name) const {
        return scene() ? scene()->findByName(name) : nullptr;
    }
    // Where the player sees a node's centre, for tapping it.
    engine::Vec2 centreOf(const std::string& name) const {
        engine::Node* n = find(name);
        EXPECT_NE(n, nullptr) << name;
        if (!n) return {};
        engine::Rect box = n->worldBox();
        return {box.midX(), box.midY()};
    }
    void tapNode(const std::string& name) {
        auto c = centreOf(name);
        tap(c.x, c.y);
    }

    // Declared first: the host calls are made with it.
    const std::string gallery = scratchGallery();
    RecordingSink events;
    std::unique_ptr<engine::KeyValueStore> ownStore;
    std::unique_ptr<engine::SoundPlayer> sound;
    std::unique_ptr<engine::HostCalls> host;
    std::unique_ptr<engine::UrlOpener> urls;
    std::unique_ptr<engine::HttpClient> http;
};
