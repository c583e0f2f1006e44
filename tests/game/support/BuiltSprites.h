#pragma once
// What a screen's tests expect of its sprites as built, one row a sprite, and
// the check that finds each by name in the running scene.

#include <gtest/gtest.h>

#include <span>

#include "GameHarness.h"
#include "engine/scene/Sprite.h"

struct BuiltSprite {
    const char* name;
    const char* image;
    engine::Vec2 at;
    int z;
    uint8_t opacity;
    bool visible;
};

inline void expectBuilt(const GameHarness& game, std::span<const BuiltSprite> rows) {
    for (const BuiltSprite& b : rows) {
        SCOPED_TRACE(b.name);
        auto* s = dynamic_cast<engine::Sprite*>(game.find(b.name));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->imageName(), b.image);
        EXPECT_EQ(s->position(), b.at);
        EXPECT_EQ(s->z(), b.z);
        EXPECT_EQ(s->opacity(), b.opacity);
        EXPECT_EQ(s->visible(), b.visible);
    }
}
