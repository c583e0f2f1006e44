// How many strokes a scribbling child needs for each spa step. Plays the spa
// on the headless engine, step by step, with random scribbles over the face
// (the tool's working point kept on the face, one move a frame) and, for the
// steps with single targets, strokes aimed at the next target with a child's
// jitter. Two scribblers: long sweeps (60 moves of 10 to 40 units) and short
// fussy ones (90 moves of at most 14 units, a random walk). Prints the median
// and worst of 20 trials for each.
//   spa_scribbles [trials]
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "BenchAssets.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessSound.h"
#include "engine/base/Assets.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "spa/SpaView.h"

using engine::Vec2;

namespace {

using K = spa::StepKind;
spa::StepKind kindOf(int step) {
    return spa::kToolSteps[size_t(step)].kind;
}

// How a child scribbles over the face: moves per stroke and their lengths.
struct ScribbleModel {
    const char* name;
    int moves;
    float shortest, longest;
    // How far the heading may turn between two moves (radians, either way).
    float turn;
    // Where a stroke starts: near the middle of the face, or anywhere on it.
    bool startAnywhere;
};
constexpr auto kModels = std::to_array<ScribbleModel>({
    {"sweeps: 60 moves of 10-40 units", 60, 10, 40, 1.2f, false},
    {"short strokes: 90 moves of at most 14 units, a random walk", 90, 2, 14, 1.2f, true},
});

constexpr int kGiveUpAfter = 40;
// The face as the child sees it: the ellipse the coverage markers fill.
constexpr Vec2 kFaceCentre{372, 462};
constexpr Vec2 kFaceRadii{128, 152};

bool onFace(Vec2 p) {
    float x = (p.x - kFaceCentre.x) / kFaceRadii.x, y = (p.y - kFaceCentre.y) / kFaceRadii.y;
    return x * x + y * y <= 1;
}

class Scribbler {
  public:
    Scribbler(unsigned seed, const ScribbleModel& model) : rng_(seed), model_(model) {
        engine::randomSource().reseed(seed);
        engine::sceneRunner().runFirstScene(spa::SpaView::scene());
        wait(1.5);
    }

    spa::SpaView& view() const {
        return *dynamic_cast<spa::SpaView*>(
            engine::sceneRunner().runningScene()->children().front().get());
    }

    // Strokes until the current step is done; kGiveUpAfter + 1 when it never is.
    int playStep(int step) {
        auto& v = view();
        int strokes = 0;
        while (!v.stepDone[size_t(step)] && strokes <= kGiveUpAfter) {
            ++strokes;
            stroke(step);
            if (kindOf(step) == K::Cheeks) wait(6.5);  // the clock after the second patch
        }
        return strokes;
    }
    void next() {
        tapAt(seen(view().pages.nextArrow()));
        wait(1.1);
    }
    // How many single targets a step has; 0 for the steps played over the face.
    static int targets(int step) {
        switch (kindOf(step)) {
            case K::Pop:
            case K::Cream:
                return spa::kPimples;
            case K::EyePads:
                return spa::kEyes;
            case K::Cheeks:
                return spa::kCheeks;
            case K::Tweezers:
                return spa::kStrayHairs;
            default:
                return 0;
        }
    }

  private:
    void wait(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine::sceneRunner().tick(1.0 / 60);
    }
    Vec2 window(Vec2 layer) const { return view().toWorldSpace(layer); }
    Vec2 seen(const engine::Node* n) const {
        engine::Rect box = n->worldBox();
        return {box.midX(), box.midY()};
    }
    void down(Vec2 w) {
        engine::sceneRunner().input().touchDown(w);
        wait(1.0 / 60);
    }
    void moveTo(Vec2 layer) {
        engine::sceneRunner().input().touchMove(window(layer));
        wait(1.0 / 60);
        finger_ = layer;
    }
    void up() {
        engine::sceneRunner().input().touchUp(window(finger_));
        wait(1.0 / 60);
    }
    void tapAt(Vec2 w) {
        down(w);
        engine::sceneRunner().input().touchUp(w);
        wait(1.0 / 60);
    }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    // Where the tool works relative to the finger, as the child sees it.
    static Vec2 workOffset(int step) {
        if (kindOf(step) == K::Scrub) return spa::kScrubStampOffset;
        return spa::kToolSteps[size_t(step)].colliderOffset;
    }

    void glideTo(Vec2 to, int moves) {
        Vec2 from = finger_;
        for (int k = 1; k <= moves; ++k) moveTo(from + (to - from) * (float(k) / float(moves)));
    }

    void stroke(int step) {
        auto& v = view();
        const spa::ToolStep& row = spa::kToolSteps[size_t(step)];
        engine::Sprite* grip = v.trayTools[size_t(row.trayTool)];
        if (kindOf(step) == K::EyePads) grip = v.eyePadIcons[size_t(nextEyeMark())];
        if (kindOf(step) == K::Cheeks)
            grip = v.cheekIcons[v.cheekIcons[1]->opacity() == 255 ? 1 : 2];
        Vec2 start = seen(grip);
        down(start);
        finger_ = v.toNodeSpace(start);
        const Vec2 offset = workOffset(step);
        if (targets(step) > 0) {
            // Aimed: to the next target, a little off as a child's aim is, then a wiggle.
            Vec2 target = nextTarget(step) + Vec2{uniform(-12, 12), uniform(-12, 12)};
            glideTo(target - offset, 20);
            for (int k = 0; k < 10; ++k)
                moveTo(target - offset + Vec2{uniform(-8, 8), uniform(-8, 8)});
        } else {
            // Scribbled: zigzags of the working point all over the face.
            Vec2 at{kFaceCentre.x + uniform(-60, 60), kFaceCentre.y + uniform(-60, 60)};
            while (model_.startAnywhere) {
                at = {kFaceCentre.x + uniform(-kFaceRadii.x, kFaceRadii.x),
                      kFaceCentre.y + uniform(-kFaceRadii.y, kFaceRadii.y)};
                if (onFace(at)) break;
            }
            glideTo(at - offset, 10);
            float heading = uniform(0, 6.2832f);
            for (int k = 0; k < model_.moves; ++k) {
                heading += uniform(-model_.turn, model_.turn);
                float len = uniform(model_.shortest, model_.longest);
                Vec2 to = at + Vec2{std::cos(heading) * len, std::sin(heading) * len};
                if (!onFace(to)) {
                    // Turn back towards the middle, as a hand does at the edge.
                    heading = std::atan2(kFaceCentre.y - at.y, kFaceCentre.x - at.x) +
                              uniform(-0.8f, 0.8f);
                    to = at + Vec2{std::cos(heading) * len, std::sin(heading) * len};
                }
                at = to;
                moveTo(at - offset);
            }
        }
        up();
        wait(1.0);
    }

    int nextEyeMark() const { return view().eyeMasks[1]->opacity() == 255 ? 1 : 2; }

    Vec2 nextTarget(int step) const {
        auto& v = view();
        switch (kindOf(step)) {
            case K::Pop:
            case K::Cream: {
                const int wanted = kindOf(step) == K::Pop ? 255 : 253;
                for (int i = 1; i <= spa::kPimples; ++i)
                    if (v.pimples[size_t(i)]->opacity() == wanted)
                        return v.pimples[size_t(i)]->position();
                break;
            }
            case K::EyePads:
                return v.eyeMasks[size_t(nextEyeMark())]->position();
            case K::Tweezers:
                for (int i = 1; i <= spa::kStrayHairs; ++i)
                    if (v.strayHairs[size_t(i)]->opacity() == 255)
                        return v.strayHairs[size_t(i)]->position();
                break;
            case K::Cheeks:
                return v.cheekMarks[v.cheekMarks[1]->opacity() == 0 ? 1 : 2]->position();
            default:
                break;
        }
        return kFaceCentre;
    }

    std::mt19937 rng_;
    ScribbleModel model_;
    Vec2 finger_;
};

const char* kStepNames[spa::kSteps] = {"scrub",    "shower",  "towel",    "steam",   "pop",
                                       "cream",    "pads",    "tweezers", "scrub 2", "cheeks",
                                       "shower 2", "towel 2", "powder",   "spray"};

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    bench::useAssets();
    engine::setVisibleSize({768, 1024});
    auto sound = engine::makeHeadlessSoundPlayer();
    engine::services().sound = sound.get();

    for (const ScribbleModel& model : kModels) {
        std::vector<std::vector<int>> strokes(spa::kSteps);
        for (int t = 0; t < trials; ++t) {
            core::resetGameState();
            engine::sceneRunner().reset();
            Scribbler child(unsigned(1000 + t), model);
            for (int step = 0; step < spa::kSteps; ++step) {
                int n = child.playStep(step);
                strokes[size_t(step)].push_back(n);
                if (!child.view().stepDone[size_t(step)]) {
                    // Never done: the rest of this trial cannot be played.
                    for (int rest = step + 1; rest < spa::kSteps; ++rest)
                        strokes[size_t(rest)].push_back(kGiveUpAfter + 1);
                    break;
                }
                if (step + 1 < spa::kSteps) child.next();
            }
        }
        engine::sceneRunner().reset();

        std::printf("%s, %d trials\n", model.name, trials);
        std::printf("%-9s %8s %8s %7s %12s\n", "step", "median", "worst", "targets", "per target");
        for (int step = 0; step < spa::kSteps; ++step) {
            auto v = strokes[size_t(step)];
            std::sort(v.begin(), v.end());
            const double median =
                v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
            const int n = Scribbler::targets(step);
            std::printf("%-9s %8.1f %8d %7d", kStepNames[step], median, v.back(), n);
            if (n > 0) {
                std::printf(" %12.1f\n", median / n);
            } else {
                std::printf(" %12s\n", "-");
            }
        }
        std::printf("\n");
    }
    return 0;
}
