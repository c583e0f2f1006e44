// Golden pictures of the fixture effects at fixed times, drawn by the
// software renderer. To write them afresh after a deliberate change, run
//   SHELLBRIGHT_UPDATE_GOLDENS=1 ./test_engine_fx --gtest_filter='FxGolden*'
// and look at the new tests/fixtures/fx/golden_*.png before committing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FxTestSupport.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/render/Png.h"
#include "engine/render/SoftwareRenderer.h"

using namespace engine;

namespace {

// The goldens on disk have this size too, so changing it means writing them afresh.
constexpr int kSize = 96;
constexpr int kTolerance = 2;  // per channel, for rounding between builds

// The goldens contain this colour wherever an effect leaves the picture uncovered, so changing it
// alters them all.
Image backdrop() {
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = 16, p[1] = 24, p[2] = 48, p[3] = 255;
        }
    }
    return image;
}

// Draws `node` (and its children) with world y up onto a 96 × 96 picture.
Image render(Node& node) {
    Image image = backdrop();
    // Turns world y up into rows that count down: (x, y) goes to (x, 96 - y), so a node at (48,
    // 24) is drawn around row 72.
    SoftwareRenderer renderer(image, Affine{1, 0, 0, -1, 0, float(kSize)});
    node.visit(renderer, Affine::identity());
    return image;
}

// With the variable starting with 1, the picture becomes the golden and nothing is compared. An
// ASSERT that fails leaves only this function; the calling test goes on.
void expectMatchesGolden(const Image& actual, const std::string& name) {
    std::string golden = fxtest::fixtureDir() + "/golden_" + name + ".png";
    if (const char* update = std::getenv("SHELLBRIGHT_UPDATE_GOLDENS"); update && *update == '1') {
        ASSERT_TRUE(savePng(actual, golden));
        return;
    }
    auto bytes = readFileBytes(golden);
    ASSERT_TRUE(bytes) << golden << " is missing; see the top of this file";
    auto expected = decodePng(*bytes);
    ASSERT_TRUE(expected);
    // The loop below uses one index for both pictures, so their sizes must agree before it starts.
    ASSERT_EQ(expected->width, actual.width);
    ASSERT_EQ(expected->height, actual.height);
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < actual.rgba.size(); ++i) {
        int d = std::abs(int(actual.rgba[i]) - int(expected->rgba[i]));
        worst = std::max(worst, d);
        // Counts channels and not pixels: a difference of 2 passes, and a pixel off by 3 in red,
        // green and blue counts three times.
        if (d > kTolerance) ++differing;
    }
    if (differing > 0) {
        EXPECT_TRUE(
            savePng(actual, std::string(SHELLBRIGHT_BINARY_DIR) + "/actual_" + name + ".png"));
    }
    EXPECT_EQ(differing, 0u) << name << ": worst channel difference " << worst
                             << "; the picture drawn is in the build folder as actual_" << name
                             << ".png";
}

void run(ParticleEmitter& e, double seconds) {
    // Rounds to whole frames of 1/60 s: 0.75 s gives int(45.5) = 45 steps.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) e.advance(1.0 / 60);
}

}  // namespace

class FxGolden : public fxtest::FxTest {};

TEST_F(FxGolden, SparkleAfterThreeQuartersOfASecond) {
    Node root;
    auto* e = root.addChild(ParticleEmitter::fromFile("fx_sparkle.plist"));
    // A fixed seed makes the random particles repeat from run to run; it has to be set before the
    // first advance.
    e->setSeed(5);
    e->setPosition(48, 24);
    run(*e, 0.75);
    expectMatchesGolden(render(root), "sparkle_0750ms");
}

TEST_F(FxGolden, SwirlAfterOneSecond) {
    Node root;
    auto* e = root.addChild(ParticleEmitter::fromFile("fx_swirl.plist"));
    e->setSeed(5);
    e->setPosition(48, 48);
    run(*e, 1.0);
    expectMatchesGolden(render(root), "swirl_1000ms");
}

TEST_F(FxGolden, SkeletonAtRestAndMidWave) {
    struct Case {
        double t;
        const char* name;
    } cases[] = {{0, "stick_0000ms"}, {0.5, "stick_0500ms"}};
    for (auto& c : cases) {
        Node root;
        auto* s = root.addChild(SkeletonNode::fromFiles("fx_stick.json", "fx_stick.atlas"));
        ASSERT_TRUE(s->setAnimation(0, "wave", true));
        s->setPosition(28, 16);
        // The pose is set straight from the time and not by stepping, so no rounding to frames
        // enters into it.
        s->skeleton().setTime(c.t);
        expectMatchesGolden(render(root), c.name);
    }
    // SetUp put this count at zero, so a fixture file that was not found shows up here.
    EXPECT_EQ(missingFileCount(), 0);
}
