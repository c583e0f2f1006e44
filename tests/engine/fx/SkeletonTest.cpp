/*
 * Loads skeletons from fixture files and from inline JSON, and checks the pose they take at given
 * times, the files that must be refused, and what a node draws. Parsing gives constant
 * SkeletonData; a Skeleton poses it once an animation is chosen and a time set; a SkeletonNode
 * adds an atlas, advances the time by its own action and hands quads to a renderer. Expected
 * places are in world units with y upwards. Drawing is checked on recorded calls, except in the
 * last test, which paints real pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FxTestSupport.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/render/SoftwareRenderer.h"

using namespace engine;
using fxtest::FxTest;
using fxtest::RecordingRenderer;

namespace {

std::shared_ptr<const SkeletonData> load(const std::string& json, float scale = 1) {
    auto data = parseSkeletonJson(json, scale);
    return data ? std::make_shared<const SkeletonData>(std::move(*data)) : nullptr;
}

void expectAt(const Skeleton& s, const char* bone, Vec2 want) {
    Vec2 got = s.boneWorldPosition(bone);
    EXPECT_NEAR(got.x, want.x, 1e-3) << bone << " at " << s.time();
    EXPECT_NEAR(got.y, want.y, 1e-3) << bone << " at " << s.time();
}

// The same two-bone skeleton with a turning parent, in the forms of 3.7 and 4.1.
constexpr const char* kOlder = R"({"skeleton": {"spine": "3.7.94"},
  "bones": [{"name": "root", "rotation": 90}, {"name": "tip", "parent": "root", "x": 10}],
  "slots": [{"name": "s", "bone": "tip", "attachment": "a"}],
  "skins": {"default": {"s": {"a": {"width": 2, "height": 2}}}},
  "animations": {"turn": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0},
                                                        {"time": 1, "angle": 270}]}}}}})";
// Besides the version, three things differ from the older form: the skins are a list of named
// entries, not an object keyed by name; a rotate key holds "value" in place of "angle"; and the
// first key leaves out its time, which then means 0.
constexpr const char* kNewer = R"({"skeleton": {"spine": "4.1.20"},
  "bones": [{"name": "root", "rotation": 90}, {"name": "tip", "parent": "root", "x": 10}],
  "slots": [{"name": "s", "bone": "tip", "attachment": "a"}],
  "skins": [{"name": "default", "attachments": {"s": {"a": {"width": 2, "height": 2}}}}],
  "animations": {"turn": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 1, "value": 270}]}}}}})";

}  // namespace

class SkeletonTest : public FxTest {};

TEST_F(SkeletonTest, ReadsBonesSlotsAndTheDefaultSkin) {
    auto data = load(fxtest::readFixture("fx_stick.json"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->versionMajor, 3);
    EXPECT_EQ(data->versionMinor, 8);
    ASSERT_EQ(data->bones.size(), 4u);
    // Parents are indices into the same list, and a parent must come before its child, so a bone's
    // parent index is below its own.
    EXPECT_EQ(data->bones[3].parent, 1);
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].name, "arm");
    const RegionAttachmentData* arm = data->attachment(1, "arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->path, "arm");
    EXPECT_FLOAT_EQ(arm->y, -12);
    EXPECT_FLOAT_EQ(data->animations.at("wave").duration, 1.0f);
}

TEST_F(SkeletonTest, PosesBonesAtFixedTimes) {
    Skeleton s(load(fxtest::readFixture("fx_stick.json")));
    ASSERT_TRUE(s.setAnimation("wave", true));
    struct Case {
        double t;
        Vec2 body, head;
        float armRotation, headScale;
        bool headShown;
    } cases[] = {
        {0.0, {0, 20}, {0, 44}, -30, 1, true},
        {0.25, {10, 20}, {10, 44}, 0, 1, true},  // mid-key; the stepped scale holds
        {0.5, {20, 20}, {20, 44}, 30, 1.5f, true},
        {0.75, {30, 20}, {30, 44}, 0, 1.25f, false},  // the head's attachment is taken away
        {1.25, {10, 20}, {10, 44}, 0, 1, true},       // wrapped round to 0.25
        {3.5, {20, 20}, {20, 44}, 30, 1.5f, true},
    };
    // Each case sets an absolute time, so none depends on the one before. The body slides from x 0
    // to 40 over the second: 0.25 gives 10, and 3.5 wraps to 0.5 and gives 20. The head's scale
    // jumps to 1.5 at 0.5, then runs back towards 1 and is 1.25 at 0.75.
    for (auto& c : cases) {
        s.setTime(c.t);
        expectAt(s, "body", c.body);
        expectAt(s, "head", c.head);
        expectAt(s, "arm", c.body + Vec2{6, 12});
        EXPECT_NEAR(s.boneWorldRotation("arm"), c.armRotation, 1e-3) << c.t;
        EXPECT_NEAR(s.bones()[2].scaleX, c.headScale, 1e-5) << c.t;
        EXPECT_EQ(!s.slots()[2].attachment.empty(), c.headShown) << c.t;
    }
}

TEST_F(SkeletonTest, WithoutLoopingTheLastKeyHolds) {
    Skeleton s(load(fxtest::readFixture("fx_stick.json")));
    ASSERT_TRUE(s.setAnimation("wave", false));
    s.setTime(1.25);
    // 1.25 is past the end at 1 second: the body stays at its last key, x 40, where looping would
    // have put it at 10.
    expectAt(s, "body", {40, 20});
    // An unknown name is refused and the animation chosen before stays in place.
    EXPECT_FALSE(s.setAnimation("no such animation", true));
    EXPECT_EQ(s.animationName(), "wave");
}

TEST_F(SkeletonTest, LoadScaleScalesPlacesAndMoves) {
    Skeleton s(load(fxtest::readFixture("fx_stick.json"), 0.5f));
    ASSERT_TRUE(s.setAnimation("wave", true));
    s.setTime(0.5);
    // At full size the head is at (20, 44) at this time. The load scale halves the bone offsets
    // and the translate keys alike, and the body's width goes from 16 to 8.
    expectAt(s, "head", {10, 22});
    EXPECT_FLOAT_EQ(s.data().attachment(0, "body")->width, 8);
}

TEST_F(SkeletonTest, ChildrenTurnWithTheirParentInBothVersions) {
    struct Case {
        const char* json;
        double t;
        Vec2 tip;
    } cases[] = {
        {kOlder, 0, {0, 10}},  // parent turned 90° counter-clockwise
        // Up to 3.x keys turn the short way: 0 → 270 is −90, halfway −45.
        {kOlder, 0.5, {7.0711f, 7.0711f}},
        // From 4.0 values are taken as they are: halfway is +135.
        {kNewer, 0, {0, 10}},
        {kNewer, 0.5, {-7.0711f, -7.0711f}},
    };
    // The key's angle is added to the root's own 90°, and the tip lies 10 units along the result.
    // The short way gives 90 − 45 = 45°, so (7.07, 7.07); the plain way gives 90 + 135 = 225°, so
    // both coordinates are negative.
    for (auto& c : cases) {
        Skeleton s(load(c.json));
        ASSERT_TRUE(s.setAnimation("turn", true));
        s.setTime(c.t);
        expectAt(s, "tip", c.tip);
        EXPECT_TRUE(s.data().attachment(0, "a"));
    }
}

TEST_F(SkeletonTest, DamagedFilesAreRefused) {
    std::string bones = R"("bones": [{"name": "root"}])";
    // A parser that called itself for each bracket could run out of stack at this depth; the text
    // has to be refused like the others, not crash the program.
    std::string deep(100000, '[');
    // 1e400 is too big for a double, while 1 followed by 300 zeros fits one but not a float. In
    // other cases the JSON is well formed and its meaning is not: a parent defined after its
    // child, a slot on a bone that does not exist, a bone list that is an object.
    const std::string cases[] = {
        "",
        "garbage",
        "{",
        "[]",
        deep,
        R"({"bones": [{"name": "root", "x": 1e400}]})",
        R"({"bones": [{"name": "root", "x": 1)" + std::string(300, '0') + "}]}",
        R"({"bones": [{"name": "root", "y": "high"}]})",
        R"({"bones": [{"name": "child", "parent": "later"}, {"name": "later"}]})",
        "{" + bones + R"(, "slots": [{"name": "s", "bone": "missing"}]})",
        "{" + bones +
            R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1e999}]}}}}})",
        R"({"bones": {"name": "root"}})",
    };
    for (const auto& json : cases) EXPECT_FALSE(parseSkeletonJson(json, 1)) << json.substr(0, 80);
}

TEST_F(SkeletonTest, KeysForBonesThatDoNotExistAreSkipped) {
    auto data = load(R"({"bones": [{"name": "root"}],
        "animations": {"a": {"bones": {"ghost": {"rotate": [{"time": 2, "angle": 5}]},
                                       "root": {"translate": [{"time": 1, "x": 4}]}}}}})");
    ASSERT_TRUE(data);
    // The ghost's key at 2 seconds must not stretch the animation either: the length stays 1, from
    // the root's key. A slot on an unknown bone, by contrast, gets the whole file refused.
    EXPECT_EQ(data->animations.at("a").bones.size(), 1u);
    EXPECT_FLOAT_EQ(data->animations.at("a").duration, 1.0f);
}

TEST_F(SkeletonTest, NodePlaysThroughItsOwnActionAndDrawsInSlotOrder) {
    auto node = SkeletonNode::fromFiles("fx_stick.json", "fx_stick.atlas");
    ASSERT_FALSE(node->empty());
    EXPECT_EQ(node->typeName(), std::string("SkeletonNode"));
    ASSERT_TRUE(node->setAnimation(0, "wave", true));
    EXPECT_TRUE(node->setAnimation(1, "wave", true));  // accepted, not layered
    EXPECT_FALSE(node->setAnimation(0, "nope", true));
    for (unsigned long long frame = 1; frame <= 15; ++frame) node->stepActions(1.0 / 60, frame);
    EXPECT_NEAR(node->skeleton().time(), 0.25, 1e-9);

    node->skeleton().setTime(0);
    RecordingRenderer r;
    node->draw(r, Affine::translation(100, 0));
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].src, (PixelRect{0, 0, 8, 16}));
    EXPECT_EQ(r.calls[1].src, (PixelRect{0, 16, 12, 4}));
    EXPECT_EQ(r.calls[2].src, (PixelRect{8, 0, 8, 8}));
    for (auto& call : r.calls) EXPECT_EQ(call.texture, "fx_page.png");
    // The body's 8 × 16 texels fill its 16 × 32 quad around the body bone at (100, 20).
    Vec2 topLeft = r.calls[0].texelToWorld.apply({0, 0});
    Vec2 bottomRight = r.calls[0].texelToWorld.apply({8, 16});
    // A 16 × 32 quad centred on (100, 20) spans x 92 to 108 and y 4 to 36. Texel rows run
    // downwards and world y upwards, so texel (0, 0) lands on the high y.
    EXPECT_NEAR(topLeft.x, 92, 1e-4);
    EXPECT_NEAR(topLeft.y, 36, 1e-4);
    EXPECT_NEAR(bottomRight.x, 108, 1e-4);
    EXPECT_NEAR(bottomRight.y, 4, 1e-4);
    // Upright to the bit: the renderer takes the least turn for a turned
    // draw, which samples in both axes at several times the cost.
    EXPECT_EQ(r.calls[0].texelToWorld.b, 0.0f);
    EXPECT_EQ(r.calls[0].texelToWorld.c, 0.0f);

    node->skeleton().setTime(0.8);
    r.calls.clear();
    node->draw(r, Affine::identity());
    EXPECT_EQ(r.calls.size(), 2u);  // no head
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(SkeletonTest, MissingFilesGiveAnEmptyNodeAndReports) {
    auto node = SkeletonNode::fromFiles("absent.json", "absent.atlas");
    EXPECT_TRUE(node->empty());
    EXPECT_EQ(missingFileCount(), 2);
    EXPECT_FALSE(node->setAnimation(0, "wave", true));
    RecordingRenderer r;
    node->draw(r, Affine::identity());
    EXPECT_TRUE(r.calls.empty());

    auto damaged = SkeletonNode::fromMemory("{", fxtest::readFixture("fx_stick.atlas"));
    EXPECT_TRUE(damaged->empty());
    EXPECT_EQ(damaged->runningActionCount(), 0u);
}

// Bones and attachments at the reader's limit of 1e6: one bone's quad holds the
// whole picture and fills it with the body's colour; a chain of them overflows to
// a transform that is not finite and draws nothing.
TEST_F(SkeletonTest, BonesAtTheNumberLimitDrawWhatTheyCover) {
    // Each bone is the parent of the next and scales by 1e6 again. The slot sits on the last one,
    // so it gets the product of them all.
    auto skeleton = [](int chain) {
        std::string bones = R"({"name": "b0", "scaleX": 1e6, "scaleY": 1e6})";
        for (int i = 1; i < chain; ++i)
            bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                     std::to_string(i - 1) + R"(", "scaleX": 1e6, "scaleY": 1e6})";
        return R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones +
               R"(], "slots": [{"name": "body", "bone": "b)" + std::to_string(chain - 1) +
               R"(", "attachment": "body"}], "skins": [{"name": "default", "attachments":
               {"body": {"body": {"width": 1e6, "height": 1e6}}}}]})";
    };
    const std::string atlas = fxtest::readFixture("fx_stick.atlas");
    // One bone gives a quad 1e12 across, still a finite float. Seven multiply to 1e42, past a
    // float's limit of about 3.4e38.
    for (int chain : {1, 7}) {
        auto node = SkeletonNode::fromMemory(skeleton(chain), atlas);
        ASSERT_FALSE(node->empty()) << chain;
        node->setPosition(16, 16);
        Image image(32, 32);
        SoftwareRenderer renderer(image, Affine{1, 0, 0, -1, 0, 32});
        node->visit(renderer, Affine::identity());
        size_t body = 0;  // the fixture page's body texels: (220, 40, 40), opaque
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t* p = image.pixel(x, y);
                body += p[0] == 220 && p[1] == 40 && p[2] == 40 && p[3] == 255;
            }
        EXPECT_EQ(body, chain == 1 ? 32u * 32u : 0u) << chain << " bones";
    }
    EXPECT_EQ(missingFileCount(), 0);
}
