// Cost of a whole frame of every screen at a moment the child sees it, beside
// the floor of copying one frame.
//   taskset -c 3 bench_screens
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "BenchFrames.h"
#include "core/GameState.h"
#include "core/GameStore.h"
#include "dressup/DressupView.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Assets.h"
#include "engine/render/PixelScale.h"
#include "engine/render/PngSaver.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "makeup/MakeupLayout.h"
#include "makeup/MakeupView.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"
#include "shell/LoadingScreen.h"
#include "show/ShowView.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

void tick(int frames) {
    for (int i = 0; i < frames; ++i) sceneRunner().tick(kFrame);
}
void wait(double seconds) {
    tick(int(seconds * 60 + 0.5));
}

// A fresh game as a first start has it: a store in memory, a seeded random
// source, saves written to a scratch folder, nothing left of the last screen.
struct Game {
    Game() {
        bench::useAssets();
#include "engine/render/PixelScale.h"
        core::resetGameState();
#include "engine/render/TextureCache.h"
        sceneRunner().reset();
        sceneRunner().clearFrameHooks();
        setVisibleSize({768, 1024});
        resetMissingFileCount();
        randomSource().reseed(7);
        std::filesystem::create_directories(dir);
        services() = {};
        services().store = store.get();
        services().writableDir = dir.string() + "/";
        I5Height = 85;  // as every start sets it
        core::runStartupCheck();
    }
    ~Game() {
        waitForPendingSaves();
        deliverFinishedSaves();
        sceneRunner().reset();
        sceneRunner().clearFrameHooks();
        services() = {};
        std::filesystem::remove_all(dir);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    template <class View>
    View* run(std::unique_ptr<Scene> scene) {
        sceneRunner().runFirstScene(std::move(scene));
        return screen<View>();
    }
    template <class View>
    static View* screen() {
        Scene* s = sceneRunner().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<View*>(s->children().front().get());
    }
    // Snapshots finish in the frame that asked, as the headless app has them.
    static void finishSavesEachFrame() {
        sceneRunner().addFrameHook([] {
            waitForPendingSaves();
            deliverFinishedSaves();
        });
    }

    std::unique_ptr<KeyValueStore> store = makeMemoryStore();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "shellbright_bench_screens";
};

// Touches in window points, one frame after each as the headless driver plays them.
struct Finger {
    explicit Finger(const Node& screenLayer) : layer(screenLayer) {}
    static Vec2 seenAt(const Node* n) {
        Rect box = n->worldBox();
        return {box.midX(), box.midY()};
    }
    void downOn(const Node* n) {
        Vec2 p = seenAt(n);
        sceneRunner().input().touchDown(p);
        tick(1);
        at = layer.toNodeSpace(p);
    }
    void tapOn(const Node* n) {
        downOn(n);
        lift();
    }
    void moveTo(Vec2 layerPoint) {
        sceneRunner().input().touchMove(layer.toWorldSpace(layerPoint));
        tick(1);
        at = layerPoint;
    }
    // Moves about `step` layer units apart.
    void strokeTo(Vec2 layerPoint, float step) {
        Vec2 from = at, d = layerPoint - from;
        int n = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / step)));
        for (int k = 1; k <= n; ++k) moveTo(from + d * (float(k) / float(n)));
    }
    void lift() {
        sceneRunner().input().touchUp(layer.toWorldSpace(at));
        tick(1);
    }
    const Node& layer;
    Vec2 at;
};

bool filesMissing(benchmark::State& state) {
    if (missingFileCount() == 0) return false;
    state.SkipWithError("a file is missing");
    return true;
}

// Checks the moment still holds after the timing, so that a run that drifted
// out of it (a timer, a scene change) reports no figure.
void expectStill(benchmark::State& state, bool holds, const char* what) {
    if (!holds) state.SkipWithError(what);
}

void MemcpyFrame(benchmark::State& state) {
    const Image frame = bench::scaledFrame();
    std::vector<uint8_t> from(frame.rgba.size(), 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

// Two seconds into the animation; its timer to the next screen is stopped,
// so that every frame is the loading screen's.
void LoadingFrame(benchmark::State& state) {
    Game game;
    auto* view = game.run<shell::LoadingScreen>(shell::LoadingScreen::scene());
    wait(2.0);
    if (!view) return state.SkipWithError("no loading screen");
    view->cancelAllTimers();
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
    expectStill(state, Game::screen<shell::LoadingScreen>() == view, "left the loading screen");
}

// Ten seconds in: the buttons grown, the girl blinking, the fish swimming.
void TitleFrame(benchmark::State& state) {
    Game game;
    auto* view = game.run<shell::HelloWorld>(shell::HelloWorld::scene());
    wait(10.0);
    if (!view || view->playButton->scaleX() < 1) return state.SkipWithError("title not ready");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
}

// The activity selection with its gift button flown in.
shell::LevelScreen* openLevelScreen(benchmark::State& state) {
    auto* view = Game::screen<shell::LevelScreen>();
    wait(3.0 + 2.6 + 0.5);
    if (!view || !view->gift.giftButton || view->gift.giftButton->opacity() != 255) {
        state.SkipWithError("gift button not in");
        return nullptr;
    }
    return view;
}

void LevelFrame(benchmark::State& state) {
    Game game;
    game.run<shell::LevelScreen>(shell::LevelScreen::scene());
    if (!openLevelScreen(state) || filesMissing(state)) return;
    bench::timeFrames(state, __func__);
}

// The gift button tapped: the backdrop, the panel grown, the closed box.
void GiftPopupFrame(benchmark::State& state) {
    Game game;
    auto* view = game.run<shell::LevelScreen>(shell::LevelScreen::scene());
    if (!openLevelScreen(state)) return;
    Finger(*view).tapOn(view->gift.giftButton);
    wait(1.0);
    if (!view->gift.popupOpen()) return state.SkipWithError("popup not open");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
    expectStill(state, view->gift.popupOpen(), "popup closed");
}

spa::SpaView* openSpa(Game& game) {
    auto* view = game.run<spa::SpaView>(spa::SpaView::scene());
    wait(1.5);
    return view;
}

// The scrub held over the face, a third of its markers rubbed; the finger
// rests, so every frame draws the cover with the tool in hand.
void SpaScrubFrame(benchmark::State& state) {
    Game game;
    auto* view = openSpa(game);
    if (!view) return state.SkipWithError("no spa");
    Finger finger(*view);
    finger.downOn(view->trayTools[2]);
    // The scrub works up and to the left of the finger.
    for (size_t i = 0; i < spa::kCoverageMarkerAt.size() / 3; ++i)
        finger.strokeTo(spa::kCoverageMarkerAt[i] + Vec2{70, -100}, 30);
    int rubbed = 0;
    for (int i = 1; i <= spa::kCoverageMarkers; ++i)
        rubbed += view->coverageMarkers[size_t(i)]->opacity() != 255;
    if (!view->tools.holding(0) || view->stepDone[0] || rubbed == 0)
        return state.SkipWithError("scrub not under way");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
    expectStill(state, view->tools.holding(0) && !view->stepDone[0], "scrub let go");
}

// Both cheek patches on: the shade down and the clock shown, ticking. The
// earlier steps are passed by their arrow, not played. The clock's four
// seconds are held open by stopping what would park it and drop the patches.
void SpaClockFrame(benchmark::State& state) {
    Game game;
    auto* view = openSpa(game);
    if (!view) return state.SkipWithError("no spa");
    Finger finger(*view);
    while (view->stepIndex() < 9) {
        const int step = view->stepIndex();
        view->pages.setNextLit(true);
        finger.tapOn(view->pages.nextArrow());
        wait(1.1);
        if (view->stepIndex() == step) return state.SkipWithError("tray did not turn");
    }
    for (int cheek = 1; cheek <= spa::kCheeks; ++cheek) {
        finger.downOn(view->findByName(core::numbered("cheekIcons", cheek)));
        finger.strokeTo(spa::nth(spa::kCheekSpots, cheek), 20);
        finger.lift();
        wait(1.0);
    }
    wait(1.2);  // the clock has come down
    if (!view->clock || !view->inputLocked) return state.SkipWithError("clock not started");
    view->trayTools[12]->stopAllActions();
    for (int cheek = 1; cheek <= spa::kCheeks; ++cheek)
        view->cheekMarks[size_t(cheek)]->stopAllActions();
    const Vec2 shown = view->at(spa::kClockShown.x, spa::kClockShown.y);
    auto clockShown = [&] {
        Vec2 d = view->clock->position() - shown;
        return std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f && view->dimOverlay() &&
               view->dimOverlay()->opacity() == 255;
    };
    if (!clockShown()) return state.SkipWithError("clock not shown");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
    expectStill(state, clockShown(), "clock went away");
}

// Late in a play: a layer of every kind and every accessory on, the blusher
// panel in and a colour chosen from it (the cover shown, the touch sparkle).
void MakeupFrame(benchmark::State& state) {
    Game game;
    auto* view = game.run<makeup::MakeupView>(makeup::MakeupView::scene());
    wait(1.8);
    if (!view) return state.SkipWithError("no makeup");
    for (int k = 0; k < makeup::kPaintKinds; ++k)
        view->face.layer(makeup::PaintKind(k), 2)->setVisible(true);
    for (int w = 0; w < int(makeup::Wearable::Count); ++w) view->face.wear(makeup::Wearable(w), 2);
    const int row = 9;  // simple blusher
    view->sidePanels[row]->setPosition(view->at(makeup::kPanelShownAt.x, makeup::kPanelShownAt.y));
    wait(0.5);
    view->event(*view->itemButtons[row][3], TouchPhase::Ended);
    wait(0.3);
    if (!view->face.picked(makeup::PaintKind::SimpleBlusher))
        return state.SkipWithError("no colour picked");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
}

// The earrings' panel open and a new earring every 20 frames, so that the
// touch sparkle and both earring sparkles stay alive.
void DressupFrame(benchmark::State& state) {
    Game game;
    auto* view = game.run<dressup::DressupView>(dressup::DressupView::scene());
    if (!view) return state.SkipWithError("no dress-up");
    view->event(*view->mainButtons[6], TouchPhase::Ended);
    wait(70.0 / 60);
    sceneRunner().addFrameHook([view, n = 0]() mutable {
        if (n++ % 20 == 0) view->event(*view->itemButtons[6][1 + (n / 20) % 2], TouchPhase::Ended);
    });
    tick(2);
    if (!view->itemParticle.get()) return state.SkipWithError("no item sparkle");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
}

// Dressed in every layer, in camera mode, the roll stepped in to level 3.
show::ShowView* openShowAtZoom3(Game& game) {
    for (int* n :
         {&EYEBALLNO, &HAIRNO, &HAIRBANDNO, &EARRINGNO, &NECKLASHNO, &EYEBROWNO, &EYELINERNO,
          &EYELASHESNO, &EYESHADOWNO, &BLUSHERNO, &LIPSNO, &TOPNO, &BRACLATENO, &BOTTOMNO})
        *n = 2;
    eyeshadowtype = blushertype = lipstype = 2;
    auto* view = game.run<show::ShowView>(show::ShowView::scene());
    tick(1);
    if (!view) return nullptr;
    view->enterCameraMode();
    wait(40.0 / 60);
    for (int step = 0; step < 3; ++step) {
        view->zoomStep(true);
        wait(0.5);
    }
    return view->zoomLevel == 3 ? view : nullptr;
}

void ShowZoom3Frame(benchmark::State& state) {
    Game game;
    if (!openShowAtZoom3(game)) return state.SkipWithError("not at level 3");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
}

// The shutter tapped at level 3 and the photo settled in its frame over the
// dimmed stage.
void PhotoFrame(benchmark::State& state) {
    Game game;
    Game::finishSavesEachFrame();
    auto* view = openShowAtZoom3(game);
    if (!view) return state.SkipWithError("not at level 3");
    Finger(*view).tapOn(view->shutterButton);
    wait(2.0);
    auto& shot = view->snapshot;
    if (!shot.photo || !shot.photo->visible() || !shot.shareOffered() ||
        view->dimOverlay->opacity() != 255)
        return state.SkipWithError("photo not shown");
    if (filesMissing(state)) return;
    bench::timeFrames(state, __func__);
    expectStill(state, shot.photo->visible(), "photo closed");
}

}  // namespace

BENCHMARK(MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(GiftPopupFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SpaScrubFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SpaClockFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeupFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DressupFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowZoom3Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(PhotoFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
