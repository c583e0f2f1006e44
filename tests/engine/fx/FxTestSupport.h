#pragma once
// Shared by the effect tests: the fixture folder as asset root, and a
// renderer that records what it is asked to draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace fxtest {

inline std::string fixtureDir() {
    return std::string(SHELLBRIGHT_FIXTURES) + "/fx";
}

inline std::string readFixture(const std::string& name) {
    auto bytes = engine::readFileBytes(fixtureDir() + "/" + name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct DrawCall {
    std::string texture;
    engine::PixelRect src;
    engine::Affine texelToWorld;
    engine::DrawStyle style;
};

class RecordingRenderer : public engine::Renderer {
  public:
    void drawTexture(const engine::Texture& tex, const engine::PixelRect& src,
                     const engine::Affine& texelToWorld, const engine::DrawStyle& style) override {
        calls.push_back({tex.name(), src, texelToWorld, style});
    }
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}

    std::vector<DrawCall> calls;
};

// Every test starts from the fixture assets, an empty cache and no misses.
class FxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setAssetRoot(fixtureDir());
        engine::textureCache().clear();
        engine::resetMissingFileCount();
    }
    void TearDown() override { engine::textureCache().clear(); }
};

}  // namespace fxtest
