// What a skeleton file may cost: its frame's drawing, its parse's memory; and
// what it uses that the loader does not read, reported once a load.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FxTestSupport.h"
#include "engine/fx/SkeletonNode.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

using namespace engine;
using fxtest::FxTest;
using fxtest::RecordingRenderer;

namespace {

// `slots` slots on the root, each showing the fixture's body region over a
// whole design screen at half opacity.
std::string fullScreenSlots(int slots) {
    std::string list, skin;
    for (int i = 0; i < slots; ++i) {
        std::string n = "s" + std::to_string(i);
        // A comma goes before every entry but the first, so the joined list stays valid JSON for
        // any number of slots.
        list += std::string(i ? "," : "") + R"({"name": ")" + n +
                R"(", "bone": "root", "color": "ffffff80", "attachment": "body"})";
        // The skin files the attachment under its own slot's name, so each slot needs an entry
        // here even though all show the same region.
        skin += std::string(i ? "," : "") + R"(")" + n +
                R"(": {"body": {"width": 768, "height": 1024}})";
    }
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "slots": [)" + list +
           R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}]}";
}

using SkeletonLimits = FxTest;

TEST_F(SkeletonLimits, AFrameDrawsAtMostTheSkeletonsAreaBudget) {
    auto node =
        SkeletonNode::fromMemory(fullScreenSlots(1000), fxtest::readFixture("fx_stick.atlas"));
    ASSERT_FALSE(node->empty());
    // The root moves to the middle of the 768 × 1024 screen, so quads centred on it cover the
    // screen exactly.
    node->setPosition(384, 512);
    RecordingRenderer r;
    node->visit(r, Affine::identity());
    double covered = 0;
    // The determinant is the area one texel takes in the world, negative where y is flipped, hence
    // the absolute value. An 8 × 16 region over 768 × 1024 gives 96 × 64 = 6144 a texel, and its
    // 128 texels make up the screen's 786432.
    for (const auto& call : r.calls)
        covered += std::abs(double(call.texelToWorld.determinant())) * call.src.w * call.src.h;
    // Four screens of it, not a thousand; and the first slots do show.
    EXPECT_GE(r.calls.size(), 3u);
    EXPECT_LE(covered, kMaxSkeletonAreaPerFrame * 1.001);
    // A least area for each draw turns the area budget into a cap on the number of calls too.
    EXPECT_LE(double(r.calls.size()), kMaxSkeletonAreaPerFrame / kMinSkeletonDrawArea);
}

TEST_F(SkeletonLimits, AParseTakesAtMostItsDocumentBudgetWhateverTheFileHolds) {
    // 16 MiB of the tiniest values: eight bytes of document for every two of file.
    std::string dense = R"({"bones": [{"name": "root"}], "x": [0)";
    while (dense.size() < kMaxSkeletonJsonBytes - 16) dense += ",0";
    // The loop stops 16 bytes short of the size limit, overshooting by at most one, so with these
    // two the text still fits: it is the document's memory that gets it refused, not the file's
    // length.
    dense += "]}";
    size_t documentBytes = 0;
    EXPECT_FALSE(parseSkeletonJson(dense, 1, &documentBytes));
    EXPECT_LE(documentBytes, (48u << 20) + (64u << 10));

    // A real file is far within it.
    EXPECT_TRUE(parseSkeletonJson(fxtest::readFixture("fx_stick.json"), 1, &documentBytes));
    EXPECT_LT(documentBytes, 256u << 10);
}

TEST(SkeletonUnsupported, EachFeatureTheLoaderDoesNotReadIsReportedOnceALoad) {
    testsupport::ScratchAssets assets;
    for (const char* name : {"fx_stick.json", "fx_stick.atlas", "fx_page.png"})
        assets.write(name, fxtest::readFixture(name));
    assets.write("rich.json", std::string(R"({"skeleton": {"spine": "4.1.20"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body", "blend": "multiply"},
                {"name": "cape", "bone": "root", "attachment": "cape"}],
      "ik": [{"name": "reach", "bones": ["root"], "target": "root"}],
      "skins": [{"name": "default", "attachments": {
                   "body": {"body": {"width": 8, "height": 16}},
                   "cape": {"cape": {"type": "mesh", "uvs": [], "vertices": []},
                            "cape2": {"type": "mesh", "uvs": [], "vertices": []}}}},
                {"name": "winter", "attachments": {}}],
      "animations": {"wave": {"bones": {"root": {"shear": [{"x": 1}]}},
                              "deform": {"default": {}}}}})"));
    // The texture cache outlives a test: a page left by an earlier one could stand in for the
    // scratch copy, and the clear at the end keeps this one from later tests.
    textureCache().clear();
    testsupport::RecordingSink sink;
    // The second round shows that reports are kept per load: were they remembered for the whole
    // process, the counts after the sink is cleared would be 0.
    for (int load = 0; load < 2; ++load) {
        sink.clear();
        auto node = SkeletonNode::fromFiles("rich.json", "fx_stick.atlas");
        EXPECT_FALSE(node->empty());
        EXPECT_EQ(sink.count("missing"), 0);
        for (const char* feature :
             {"mesh attachments", "skins other than the default", "ik constraints", "shear keys",
              "deform keys", "multiply blending"})
            EXPECT_EQ(sink.count("unsupported",
                                 std::string(R"("file":"rich.json","feature":")") + feature + "\""),
                      1)
                << feature;
        // Both meshes in the cape slot count as one feature, so six features make six reports and
        // nothing else is logged as unsupported.
        EXPECT_EQ(sink.count("unsupported"), 6);
    }
    sink.clear();
    SkeletonNode::fromFiles("fx_stick.json", "fx_stick.atlas");
    EXPECT_EQ(sink.count("unsupported"), 0);
    textureCache().clear();
}

}  // namespace
