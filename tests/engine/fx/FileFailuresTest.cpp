// Every effect file the game cannot use is one `missing` event naming it and
// why: too large (found before reading), damaged, empty. A byte-order mark in
// front of any text format is read past.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FxTestSupport.h"
#include "engine/fx/ParticleFiles.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/render/TextureCache.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

namespace {

namespace fs = std::filesystem;
using fxtest::readFixture;

// The fixture skeleton's files under the scratch folder, so that one of
// them can be replaced.
struct ScratchEffects {
    testsupport::ScratchAssets assets;
    testsupport::RecordingSink sink;
    ScratchEffects() {
        for (const char* name :
             {"fx_stick.json", "fx_stick.atlas", "fx_page.png", "fx_dot.png", "fx_sparkle.plist"})
            assets.write(name, readFixture(name));
        engine::textureCache().clear();
    }
    ~ScratchEffects() { engine::textureCache().clear(); }
    // A sparse file of `bytes`: nothing is written, nothing should be read.
    void huge(const std::string& name, uintmax_t bytes) {
        { std::ofstream(assets.root() / name); }
        fs::resize_file(assets.root() / name, bytes);
    }
    // What loading `name` in its own way leaves in the log.
    std::vector<std::string> load(const std::string& name) {
        sink.clear();
        engine::textureCache().clear();
        bool used = true;
        if (name.ends_with(".plist")) {
            used = engine::particleFile(name) != nullptr;
        } else if (name.ends_with(".png")) {
            used = engine::textureCache().get(name) != nullptr;
        } else {
            bool json = name.ends_with(".json");
            used = !engine::SkeletonNode::fromFiles(json ? name : "fx_stick.json",
                                                    json ? "fx_stick.atlas" : name)
                        ->empty();
        }
        EXPECT_FALSE(used) << name;
        return sink.lines;
    }
};

TEST(FileFailures, EachFileTheGameCannotUseIsOneMissingEventSayingWhy) {
    ScratchEffects fx;
    struct Case {
        const char* name;
        std::string bytes;  // empty with `huge` set: a sparse file of that size
        uintmax_t huge;
        const char* why;
    };
    const Case cases[] = {
        {"huge.plist", "", 1ull << 30, "larger than 16 MiB"},
        {"huge.json", "", 1ull << 30, "larger than 16 MiB"},
        {"huge.atlas", "", 1ull << 30, "larger than 4 MiB"},
        {"huge.png", "", 1ull << 30, "larger than 64 MiB"},
        {"damaged.plist", "<plist><dict><key>maxParticles", 0, "not a particle list"},
        {"empty.plist", "", 0, "empty"},
        {"damaged.json", "{\"bones\": [", 0, "not a skeleton"},
        {"empty.json", "", 0, "empty"},
        {"damaged.atlas", "page.png\nsize: x, y\n", 0, "not an atlas"},
        {"empty.atlas", "", 0, "empty"},
        {"noregions.atlas", "fx_page.png\nsize: 32,32\n", 0, "holds no regions"},
    };
    for (const Case& c : cases) {
        if (c.huge)
            fx.huge(c.name, c.huge);
        else
            fx.assets.write(c.name, c.bytes);
        auto lines = fx.load(c.name);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], std::string(R"({"t":0.0000,"ev":"missing","file":")") + c.name +
                                R"(","why":")" + c.why + R"("})")
            << c.name;
    }
}

TEST(FileFailures, AByteOrderMarkInFrontOfEveryTextFormatIsReadPast) {
    ScratchEffects fx;
    const std::string mark = "\xEF\xBB\xBF";
    fx.assets.write("marked.plist", mark + readFixture("fx_sparkle.plist"));
    fx.assets.write("marked.json", mark + readFixture("fx_stick.json"));
    fx.assets.write("marked.atlas", mark + readFixture("fx_stick.atlas"));
    EXPECT_NE(engine::particleFile("marked.plist"), nullptr);
    auto node = engine::SkeletonNode::fromFiles("marked.json", "marked.atlas");
    EXPECT_FALSE(node->empty());
    // The page is the file named after the mark, not a name starting with it.
    EXPECT_EQ(fx.sink.count("missing"), 0) << (fx.sink.lines.empty() ? "" : fx.sink.lines[0]);
    fxtest::RecordingRenderer r;
    node->visit(r, engine::Affine{});
    EXPECT_EQ(r.calls.size(), 3u);
}

}  // namespace
