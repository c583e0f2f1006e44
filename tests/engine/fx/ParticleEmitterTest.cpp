/*
 * Exercises ParticleEmitter from reading a plist to the draw calls it gives. A typical test takes
 * an emitter from a fixture file or from text built by plist and key, moves time on with advance
 * or stepActions, then looks at the live particles or at the calls a RecordingRenderer kept. A
 * fixed seed makes the random lives and places repeat, and it is set before the first step.
 * Descriptions, textures and remembered failures are shared between emitters through the texture
 * cache, so the order of loading, releasing and clearing matters in the tests about files.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "FxTestSupport.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

using namespace engine;
using fxtest::FxTest;
using fxtest::RecordingRenderer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Nothing is escaped: body goes in as it stands, so it has to be whole key and value pairs
// already.
std::string plist(const std::string& body) {
    return "<plist><dict>" + body + "</dict></plist>";
}

std::string key(const std::string& k, double v) {
    return "<key>" + k + "</key><real>" + std::to_string(v) + "</real>";
}

// One particle that does not move, born after half a second: where it is
// drawn shows the space it lives in.
std::string stillEmitter(int positionType) {
    // One particle over a life of 0.5 s makes two births a second, so the first is due at 0.5 s. A
    // duration of -1 emits without end, and a finish size of -1 keeps the start size. Both alphas
    // are given because a colour left out reads as 0, which would leave nothing to draw.
    return plist(key("maxParticles", 1) + key("particleLifespan", 0.5) + key("duration", -1) +
                 key("startParticleSize", 8) + key("finishParticleSize", -1) +
                 key("startColorAlpha", 1) + key("finishColorAlpha", 1) +
                 key("positionType", positionType) +
                 "<key>textureFileName</key><string>fx_dot.png</string>");
}

// Rounds to the nearest whole number of frames: 0.1 s is 6 steps and 1.25 s is 75. Without the
// added 0.5 a quotient that came out as 5.9999 would be cut to 5 and lose a step.
void run(ParticleEmitter& e, double seconds) {
    for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i) e.advance(kFrame);
}

// The centre stays put however the quad is turned or sized, so it gives the particle's own place.
// Texels are counted from the corner of the source rectangle, which is why its x and y are not
// added.
Vec2 drawnCentre(const fxtest::DrawCall& call) {
    return call.texelToWorld.apply({call.src.w / 2.0f, call.src.h / 2.0f});
}

}  // namespace

class ParticleEmitterTest : public FxTest {};

TEST_F(ParticleEmitterTest, LoadsGravityEmitterWithNamedTexture) {
    auto e = ParticleEmitter::fromFile("fx_sparkle.plist");
    ASSERT_FALSE(e->silent());
    const ParticleConfig& c = *e->config();
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.maxParticles, 20);
    // Worked out, not read: 20 particles over a mean life of 1 s make 20 births a second.
    EXPECT_FLOAT_EQ(c.emissionRate(), 20.0f);
    EXPECT_FLOAT_EQ(c.gravity.y, -50.0f);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    ASSERT_TRUE(e->texture());
    EXPECT_EQ(e->texture()->name(), "fx_dot.png");
    EXPECT_EQ(e->typeName(), std::string("ParticleEmitter"));
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(ParticleEmitterTest, RadialEmitterUsesEmbeddedTextureSharedThroughTheCache) {
    auto a = ParticleEmitter::fromFile("fx_swirl.plist");
    auto b = ParticleEmitter::fromFile("fx_swirl.plist");
    EXPECT_EQ(a->config()->mode, EmitterMode::Radial);
    ASSERT_TRUE(a->texture());
    EXPECT_EQ(a->texture()->width(), 8);
    // Compares the pointers, not the pixels: the second emitter has to be handed the very texture
    // the first one made.
    EXPECT_EQ(a->texture(), b->texture());
    // The named file is not shipped; the embedded picture stands in without a miss.
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(ParticleEmitterTest, EmitsAtMaxOverLifespanPerSecond) {
    auto e = ParticleEmitter::fromFile("fx_sparkle.plist");
    // 0.51 × 20 is 10.2, so ten are out. Stopping at 0.50 s would leave the tenth birth, due at
    // just that time, to the rounding in the summed steps.
    for (int i = 0; i < 51; ++i) e->advance(0.01);  // 0.51 s at 20 a second, none old enough to die
    EXPECT_EQ(e->liveParticleCount(), 10u);
}

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanMaxParticles) {
    // Two births a second, with lives from 0.5 to 3.5 s. A run of long lives would pile up to as
    // many as seven, so the cap has to hold births back.
    auto e = ParticleEmitter::fromMemory(
        plist(key("maxParticles", 4) + key("particleLifespan", 2) +
              key("particleLifespanVariance", 1.5) + key("duration", -1)),
        "cap", 7);
    // The highest count has to reach four as well, or an emitter that never came near its cap
    // would pass.
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        e->advance(kFrame);
        most = std::max(most, e->liveParticleCount());
        ASSERT_LE(e->liveParticleCount(), 4u);
    }
    EXPECT_EQ(most, 4u);
}

TEST_F(ParticleEmitterTest, ParticlesLiveTheirLifespanAndTheEmitterFinishes) {
    auto e = ParticleEmitter::fromFile("fx_sparkle.plist");
    e->setSeed(3);
    run(*e, 0.1);
    for (auto& p : e->particles()) {
        // timeToLive is what is left, not the whole life. Lives lie between 0.75 and 1.25 s and
        // the oldest particle has aged by at most 0.1 s, so no less than 0.65 s can remain.
        EXPECT_GE(p.timeToLive, 0.75f - 0.1f);
        EXPECT_LE(p.timeToLive, 1.25f);
    }
    run(*e, 2.0);  // 2.1 s: emitting has stopped, the last ones still fly
    EXPECT_FALSE(e->emitting());
    EXPECT_FALSE(e->finished());
    EXPECT_GT(e->liveParticleCount(), 0u);
    // Now at 3.35 s. The last birth comes no later than 2 s and the longest life is 1.25 s, so all
    // are gone by 3.25 s. Being finished takes both: emitting has stopped and no particle is left.
    run(*e, 1.25);
    EXPECT_TRUE(e->finished());
    EXPECT_EQ(e->liveParticleCount(), 0u);
}

TEST_F(ParticleEmitterTest, SameSeedSameParticles) {
    auto text = fxtest::readFixture("fx_sparkle.plist");
    // The names differ on purpose of the check: only the seed, the last argument, may decide what
    // the particles do.
    auto a = ParticleEmitter::fromMemory(text, "a", 42);
    auto b = ParticleEmitter::fromMemory(text, "b", 42);
    auto c = ParticleEmitter::fromMemory(text, "c", 43);
    run(*a, 1.5);
    run(*b, 1.5);
    run(*c, 1.5);
    // This has to end the test on failure, since the loop below indexes b by a's count and could
    // read past its end.
    ASSERT_EQ(a->liveParticleCount(), b->liveParticleCount());
    bool differs = false;
    for (size_t i = 0; i < a->liveParticleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].offset, b->particles()[i].offset);
        EXPECT_EQ(a->particles()[i].size, b->particles()[i].size);
        // The third emitter may hold fewer particles, so the index is checked before its list is
        // read. One unlike place is enough to tell the seeds apart.
        if (i < c->liveParticleCount() && !(a->particles()[i].offset == c->particles()[i].offset))
            differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleEmitterTest, RunsItselfThroughItsActionAndRemovesItselfWhenDone) {
    Node parent;
    // The parent owns the emitter and e only points to it. Once the emitter has removed itself, e
    // must not be stepped again, so the second loop below looks at the parent's children before
    // each step.
    auto* e = parent.addChild(ParticleEmitter::fromFile("fx_sparkle.plist"));
    e->setSeed(11);
    e->setAutoRemoveOnFinish(true);
    EXPECT_EQ(e->runningActionCount(), 1u);
    // Raised after each step, so it ends one past the last frame stepped. Four frames make 0.067
    // s, and the first birth is due at 0.05 s.
    unsigned long long frame = 1;
    while (frame <= 4) e->stepActions(kFrame, frame++);  // one every 3 frames
    EXPECT_GT(e->liveParticleCount(), 0u);
    // Two seconds of emitting, then 0.75 to 1.25 s for the last one to die.
    while (!parent.children().empty() && frame < 240) e->stepActions(kFrame, frame++);
    EXPECT_TRUE(parent.children().empty());
    // Emitting lasts 120 frames and a life 45 to 75 more, which gives 165 to 195; the upper limit
    // leaves two frames for rounding and for the count being one ahead. The stop at 240 keeps the
    // loop from running for ever if the emitter never leaves.
    EXPECT_GE(frame, 165u);
    EXPECT_LE(frame, 197u);
    destroyRemovedNodes();
}

TEST_F(ParticleEmitterTest, StopAndResetControlEmission) {
    auto e = ParticleEmitter::fromFile("fx_swirl.plist");
    run(*e, 1.0);
    EXPECT_GT(e->liveParticleCount(), 0u);
    // Only births stop. Particles already out live to their end, so the emitter is finished once
    // the longest life has passed, not at this call.
    e->stopEmitting();
    run(*e, 1.6);  // longer than a life
    EXPECT_TRUE(e->finished());
    e->resetSystem();
    EXPECT_TRUE(e->emitting());
    run(*e, 0.5);
    EXPECT_GT(e->liveParticleCount(), 0u);
}

TEST_F(ParticleEmitterTest, MissingAndDamagedFilesGiveSilentEmitters) {
    auto missing = ParticleEmitter::fromFile("no_such_effect.plist");
    EXPECT_TRUE(missing->silent());
    EXPECT_EQ(missingFileCount(), 1);
    auto damaged = ParticleEmitter::fromMemory("<plist><dict><key>maxParticles", "damaged");
    EXPECT_TRUE(damaged->silent());
    // Text given from memory is no file, so failing to parse it adds nothing to the count.
    EXPECT_EQ(missingFileCount(), 1);
    // A silent emitter takes the same calls as a working one, so callers need no test of their own
    // before stepping or drawing it.
    for (auto* e : {missing.get(), damaged.get()}) {
        run(*e, 1.0);
        RecordingRenderer r;
        e->draw(r, Affine::identity());
        EXPECT_TRUE(r.calls.empty());
        EXPECT_TRUE(e->finished());
    }
    Node parent;
    auto* removing = parent.addChild(ParticleEmitter::fromFile("no_such_effect.plist"));
    removing->setAutoRemoveOnFinish(true);
    // It is finished from the start, so one step is enough for it to leave its parent.
    removing->stepActions(kFrame, 1);
    EXPECT_TRUE(parent.children().empty());
    destroyRemovedNodes();
}

TEST_F(ParticleEmitterTest, ATextureNamedWithANulByteIsMissingNotTheAssetFolder) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal. As a plain C string it would end at the
    // NUL and lose the file name and the closing tag. A path cut at that NUL would have an empty
    // file name and lead to the asset folder itself.
    auto e = ParticleEmitter::fromMemory(
        plist(key("maxParticles", 5) + key("particleLifespan", 1) +
              "<key>textureFileName</key><string>\0fx_dot.png</string>"s),
        "nul_texture");
    // Losing the texture does not make an emitter silent: its description was read and its
    // particles still run.
    ASSERT_FALSE(e->silent());
    EXPECT_FALSE(e->texture());
    EXPECT_EQ(missingFileCount(), 1);
}

TEST_F(ParticleEmitterTest, UndecodableEmbeddedPictureDrawsNothingAndIsCounted) {
    // A TIFF header, zlib-packed and base64'd: read, sniffed, not supported.
    const uint8_t tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // compressBound gives the most that packing can need. compress then writes the true length
    // back into size, and the buffer is cut to it so that no unused bytes are encoded after the
    // stream.
    uLongf size = compressBound(sizeof tiff);
    std::vector<uint8_t> packed(size);
    ASSERT_EQ(compress(packed.data(), &size, tiff, sizeof tiff), Z_OK);
    packed.resize(size);
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Three bytes make 24 bits, taken from the top as four digits of 6 bits. With one byte left
    // over, i + k passes the size from k = 2 on, which gives two digits and two equals signs; with
    // two left over it gives three digits and one. Absent bytes count as zero bits.
    for (size_t i = 0; i < packed.size(); i += 3) {
        uint32_t v = uint32_t(packed[i]) << 16;
        if (i + 1 < packed.size()) v |= uint32_t(packed[i + 1]) << 8;
        if (i + 2 < packed.size()) v |= packed[i + 2];
        for (size_t k = 0; k < 4; ++k)
            b64 += i + k <= packed.size() ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    auto e = ParticleEmitter::fromMemory(
        plist(key("maxParticles", 5) + key("particleLifespan", 1) + key("duration", -1) +
              "<key>textureImageData</key><string>" + b64 + "</string>"),
        "tiff_effect");
    EXPECT_FALSE(e->texture());
    EXPECT_EQ(missingFileCount(), 1);
    // At 5 births a second about two particles are alive by now, so the empty list of calls is not
    // for want of particles.
    run(*e, 0.5);
    RecordingRenderer r;
    e->draw(r, Affine::identity());
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(ParticleEmitterTest, AFileIsParsedOnceForAllItsEmittersUntilTheCacheIsCleared) {
    testsupport::ScratchAssets assets;
    assets.write("effect.plist", fxtest::readFixture("fx_sparkle.plist"));
    testsupport::RecordingSink sink;
    auto first = ParticleEmitter::fromFile("effect.plist");
    ASSERT_FALSE(first->silent());
    // Changes the file behind the cache's back: had the next load read it again, that emitter
    // would be silent.
    assets.write("effect.plist", "damaged");
    auto second = ParticleEmitter::fromFile("effect.plist");
    EXPECT_EQ(second->config(), first->config());  // one description, not read again
    // A failed load is remembered like a good one, so three tries leave one report.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ParticleEmitter::fromFile("absent.plist")->silent());
    EXPECT_EQ(sink.count("missing", "absent.plist"), 1);

    // Clearing the texture cache forgets descriptions and failures too. Both files are looked at
    // afresh: the first is now damaged, and the absent one is reported a second time.
    textureCache().clear();
    EXPECT_TRUE(ParticleEmitter::fromFile("effect.plist")->silent());
    EXPECT_TRUE(ParticleEmitter::fromFile("absent.plist")->silent());
    EXPECT_EQ(sink.count("missing", "absent.plist"), 2);
}

TEST_F(ParticleEmitterTest, AnEmbeddedPictureIsDecodedOnceAndAgainOnlyAfterItsRelease) {
    testsupport::RecordingSink sink;
    {
        // The block ends these emitters before releaseUnused is called, since a texture still held
        // by one of them is in use.
        auto a = ParticleEmitter::fromFile("fx_swirl.plist");
        ASSERT_TRUE(a->texture());
        EXPECT_EQ(ParticleEmitter::fromFile("fx_swirl.plist")->texture(), a->texture());
    }
    // Released while no emitter shows it, it comes back from the kept description.
    textureCache().releaseUnused();
    EXPECT_FALSE(textureCache().contains("fx_swirl.plist#embedded"));
    auto again = ParticleEmitter::fromFile("fx_swirl.plist");
    ASSERT_TRUE(again->texture());
    EXPECT_EQ(again->texture()->width(), 8);
    EXPECT_EQ(sink.count("missing"), 0);

    // Base64 of bytes that are no picture: one report for all its emitters.
    testsupport::ScratchAssets assets;
    assets.write("bad_picture.plist", plist(key("maxParticles", 5) + key("particleLifespan", 1) +
                                            "<key>textureImageData</key><string>AAAA</string>"));
    // The failed decoding is remembered as well. It is reported under the plist's name, as an
    // embedded picture has no file of its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ParticleEmitter::fromFile("bad_picture.plist")->texture());
    EXPECT_EQ(sink.count("missing", "bad_picture.plist"), 1);
}

TEST_F(ParticleEmitterTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    // The type decides which moves carry a particle born at (100, 100). With 0 it stays, with 1 it
    // takes the parent's 50 and lands at 150, and with 2 it takes both moves: 100 + 200 + 50 =
    // 350.
    struct Case {
        int positionType;
        Vec2 want;
    } cases[] = {{0, {100, 100}}, {1, {150, 100}}, {2, {350, 100}}};
    for (auto& c : cases) {
        Node parent;
        auto* e =
            parent.addChild(ParticleEmitter::fromMemory(stillEmitter(c.positionType), "still", 1));
        e->setPosition(100, 100);
        // One step of 0.5 s brings the single birth. Both moves have to come after it, or the
        // three types would all draw in the same place.
        e->advance(0.5);
        ASSERT_EQ(e->liveParticleCount(), 1u);
        e->setPosition(300, 100);   // the emitter moves by 200
        parent.setPosition(50, 0);  // and its parent by 50
        RecordingRenderer r;
        e->draw(r, e->nodeToWorld());
        ASSERT_EQ(r.calls.size(), 1u) << c.positionType;
        Vec2 at = drawnCentre(r.calls[0]);
        EXPECT_NEAR(at.x, c.want.x, 1e-3) << c.positionType;
        EXPECT_NEAR(at.y, c.want.y, 1e-3) << c.positionType;
    }
}

TEST_F(ParticleEmitterTest, DrawsEachParticleSizedTintedAndBlended) {
    auto e = ParticleEmitter::fromMemory(stillEmitter(2), "still", 1);
    e->setOpacity(128);
    e->advance(0.5);
    RecordingRenderer r;
    e->draw(r, Affine::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& call = r.calls[0];
    EXPECT_EQ(call.texture, "fx_dot.png");
    // 8-point particle from an 8-texel picture: one texel a point.
    EXPECT_NEAR(std::abs(call.texelToWorld.determinant()), 1.0f, 1e-4);
    // The particle's alpha of 1 leaves the node's own opacity unchanged.
    EXPECT_EQ(call.style.opacity, 128);
    EXPECT_EQ(call.style.tint, (Color3B{0, 0, 0}));  // colours left out read as 0
    EXPECT_EQ(call.style.blend, BlendMode::Normal);
}

// Numbers at the reader's limit of 1e7: after 39 s of pull the particles are
// billions of points away, past any pixel coordinate, and draw nothing.
TEST_F(ParticleEmitterTest, ParticlesFlungPastAnyPixelDrawNothing) {
    // All births fall in the first second and a life lasts 60 s, so particles are still alive at
    // 39 s. Half of 1e7 × 38² is about 7e9 points travelled, far more than the 1e7 that a particle
    // could measure.
    auto e = ParticleEmitter::fromMemory(
        plist(key("maxParticles", 1e7) + key("particleLifespan", 60) + key("duration", 1) +
              key("speed", 1e7) + key("gravityx", 1e7) + key("startParticleSize", 1e7) +
              key("finishParticleSize", 1e7) + key("startColorAlpha", 1) +
              key("finishColorAlpha", 1) + "<key>textureFileName</key><string>fx_dot.png</string>"),
        "flung", 1);
    // The middle of the image, so that it stays blank because of the distance flown and not
    // because of where the emitter stands.
    e->setPosition(32, 32);
    run(*e, 39);
    ASSERT_GT(e->liveParticleCount(), 0u);
    Image image(64, 64);
    // World y points up and image rows run down, so y becomes 64 - y.
    SoftwareRenderer renderer(image, Affine{1, 0, 0, -1, 0, 64});
    e->visit(renderer, Affine::identity());
    EXPECT_TRUE(image.rgba == Image(64, 64).rgba);
}

// Files the reader accepts that would cost the most to draw: however many
// particles they keep alive, a frame covers at most the budget, in at most
// budget / kMinParticleArea draws, and still shows some of them.
TEST_F(ParticleEmitterTest, NoFileDrawsMoreThanTheFrameBudget) {
    struct Case {
        const char* what;
        double size;
        float parentScale;
        const char* texture;
    };
    // Size and parent scale work together: 9 points under a scale of 10 cover as much as 90 points
    // unscaled. A budget reckoned before the parent's transform would let that case through.
    const Case cases[] = {
        {"sizes at the reader's limit", 1e7, 1, "fx_dot.png"},
        {"mid-sized, more than a frame lets through", 90, 1, "fx_dot.png"},
        {"specks, each one a draw", 0.01, 1, "fx_dot.png"},
        {"mid-sized under a parent scaled tenfold", 9, 10, "fx_dot.png"},
        {"a picture of more texels than the budget", 9, 1, "huge.png"},
    };
    // Put straight into the cache under this name, so no file is needed. It has 1,048,576 texels.
    textureCache().put("huge.png", Image(1024, 1024));
    for (const auto& c : cases) {
        Node parent;
        parent.setScale(c.parentScale);
        // The short life asks for a huge birth rate, while the variance of 1e7 s gives many
        // particles lives far longer than the test, so the emitter fills up. A size variance equal
        // to the size spreads sizes from zero to twice the value given.
        auto* e = parent.addChild(ParticleEmitter::fromMemory(
            plist(key("maxParticles", 1e7) + key("particleLifespan", 0.001) +
                  key("particleLifespanVariance", 1e7) + key("duration", -1) +
                  key("sourcePositionVariancex", 384) + key("sourcePositionVariancey", 512) +
                  key("startParticleSize", c.size) + key("startParticleSizeVariance", c.size) +
                  key("finishParticleSize", -1) + key("rotationEnd", 1e7) +
                  key("startColorAlpha", 1) + key("finishColorAlpha", 1) +
                  "<key>textureFileName</key><string>" + c.texture + "</string>"),
            "costly", 3));
        run(*e, 1);
        // The file asks for 1e7 particles, but the engine's own limit decides, and one second is
        // enough to reach it.
        ASSERT_EQ(e->liveParticleCount(), size_t(kMaxParticlesPerEmitter)) << c.what;
        for (int frame = 0; frame < 10; ++frame) {
            e->advance(kFrame);
            RecordingRenderer r;
            e->draw(r, e->nodeToWorld());
            // The determinant is the world area of one texel, so times the texel count it gives
            // the area of the quad. Its sign only tells whether the picture is flipped.
            double covered = 0;
            for (const auto& call : r.calls)
                covered +=
                    std::abs(double(call.texelToWorld.determinant())) * call.src.w * call.src.h;
            EXPECT_LE(covered, kMaxParticleAreaPerFrame) << c.what;
            EXPECT_LE(double(r.calls.size()), kMaxParticleAreaPerFrame / kMinParticleArea)
                << c.what;
            // Drawing nothing would meet both limits above, so some particle has to show in each
            // frame.
            EXPECT_FALSE(r.calls.empty()) << c.what;
        }
        // Size is limited in the particle itself, not only when it is drawn.
        for (const auto& p : e->particles()) ASSERT_LE(p.size, kMaxParticleSize) << c.what;
    }
}

TEST_F(ParticleEmitterTest, ParticlesTooFaintToShowAreNotDrawn) {
    auto e = ParticleEmitter::fromMemory(
        plist(key("maxParticles", 50) + key("particleLifespan", 1) + key("duration", -1) +
              key("startParticleSize", 8) + key("startColorAlpha", 0.001) +
              key("finishColorAlpha", 0.001) +
              "<key>textureFileName</key><string>fx_dot.png</string>"),
        "faint", 1);
    run(*e, 0.5);
    // About 25 particles are alive, but an alpha of 0.001 is 0.255 on a scale of 255 and rounds to
    // 0.
    ASSERT_GT(e->liveParticleCount(), 0u);
    RecordingRenderer r;
    e->draw(r, Affine::identity());
    EXPECT_TRUE(r.calls.empty());
}

// The budget never changes what the game's own effects draw: even with all
// their particles alive at their largest at once (at the design scale the game
// shows them), each stays inside it.
TEST_F(ParticleEmitterTest, TheGamesEffectsFitTheFrameBudgetWhole) {
    const std::string assets = SHELLBRIGHT_BINARY_DIR "/assets";
    // The folder has to exist before the test runs, since directory_iterator throws when it cannot
    // open it.
    setAssetRoot(assets);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.path().extension() != ".plist") continue;
        const std::string name = entry.path().filename().string();
        auto e = ParticleEmitter::fromFile(name);
        ASSERT_TRUE(e->config() && e->texture()) << name;
        const ParticleConfig& c = *e->config();
        // Variance goes both ways, so its absolute value gives the largest size. A finish size of
        // -1 stands for the start size.
        float start = c.startSize + std::abs(c.startSizeVariance);
        float finish = c.finishSize == -1 ? start : c.finishSize + std::abs(c.finishSizeVariance);
        double largest = std::max(start, finish);
        double w = e->texture()->width(), h = e->texture()->height();
        // The cost of one particle at its largest. Its quad is as wide as its size and h / w times
        // that high, but it counts for no less than the picture's texels or kMinParticleArea. A
        // 20-point particle from an 8 × 8 picture covers 400, more than its 64 texels.
        double each = std::max({largest * largest * h / w, w * h, kMinParticleArea});
        EXPECT_LE(c.maxParticles * each, kMaxParticleAreaPerFrame) << name;
        ++files;
    }
    // An empty folder would otherwise pass with nothing checked.
    EXPECT_GT(files, 0) << "no particle files in " << assets;
}
