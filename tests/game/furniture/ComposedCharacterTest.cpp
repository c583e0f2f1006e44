// The composed character as both screens build it from the selection numbers.

#include "furniture/ComposedCharacter.h"

#include <gtest/gtest.h>

#include "../support/GameHarness.h"
#include "core/Screen.h"

using Layer = furniture::CharacterLayer;
using Variant = furniture::CharacterVariant;

namespace {

// The order of the members matters. The harness is built first and destroyed last, so the game's
// services exist for the whole life of the screen.
struct Built {
    GameHarness game;
    core::Screen screen{"TestScreen"};
    furniture::ComposedCharacter build(Variant v) {
        return furniture::buildComposedCharacter(screen, v);
    }
};

// An empty string means that the layer has no image, so nothing is worn there.
std::string shown(const furniture::ComposedCharacter& c, Layer l) {
    return c.layer(l)->imageName();
}

}  // namespace

// Zero has two meanings, depending on the layer. Lips, eyeliner, eyeball, eyebrow, bottom, top and
// hair have a picture numbered 0, while the other seven layers stay empty.
TEST(ComposedCharacter, WithEveryNumberZeroShowsHerOwnFace) {
    Built b;
    auto c = b.build(Variant::Dressup);
    const std::pair<Layer, const char*> expected[] = {
        {Layer::Lips, "d_uselips_0.png"},
        {Layer::Blusher, ""},
        {Layer::Eyeshadow, ""},
        {Layer::Eyeliner, "d_useeyeliner_0.png"},
        {Layer::Eyelashes, ""},
        {Layer::Eyeball, "d_useeyeball_0.png"},
        {Layer::Eyebrow, "d_useeyebrow_0.png"},
        {Layer::Necklace, ""},
        {Layer::Bottom, "d_usebottom_0.png"},
        {Layer::Top, "d_useTop_0.png"},
        {Layer::Hair, "d_usehair_0.png"},
        {Layer::Hairband, ""},
        {Layer::Earring, ""},
        {Layer::Bracelet, ""},
    };
    for (auto [layer, image] : expected) {
        EXPECT_EQ(shown(c, layer), image) << int(layer);
        // Empty layers hang under the character as well, so an item chosen later only needs an
        // image and keeps its place in the drawing order.
        EXPECT_EQ(c.layer(layer)->parent(), c.character);
    }
    // Drawing order is the table's: the bracelet is the last child.
    EXPECT_EQ(c.character->children().back().get(), c.layer(Layer::Bracelet));
    EXPECT_EQ(c.character->name(), "character");
    EXPECT_EQ(c.layer(Layer::Lips)->name(), "lipsLayer");
    EXPECT_EQ(c.layer(Layer::Bracelet)->name(), "braceletLayer");
    EXPECT_EQ(c.layer(Layer::Bottom)->position(), (engine::Vec2{121, 120}));
    EXPECT_EQ(c.layer(Layer::Bracelet)->position(), (engine::Vec2{28, 367}));
}

// The finish adds one letter before "use": s for type 1 and g for type 2. With LIPSNO 5, type 2
// gives d_guselips_5.png and type 1 gives d_suselips_5.png. Lips number 0 has no such letter, as
// d_uselips_0.png above shows.
TEST(ComposedCharacter, FinishPicksSimpleOrGlitter) {
    Built b;
    LIPSNO = 5;
    BLUSHERNO = 3;
    EYESHADOWNO = 2;
    lipstype = 2;
    blushertype = 1;
    eyeshadowtype = 2;
    EXPECT_EQ(furniture::layerImage(Layer::Lips, Variant::Dressup), "d_guselips_5.png");
    EXPECT_EQ(furniture::layerImage(Layer::Blusher, Variant::Dressup), "d_suseblusher_3.png");
    EXPECT_EQ(furniture::layerImage(Layer::Eyeshadow, Variant::ShowStage), "d_guseeyeshadow_2.png");
    lipstype = 1;
    // The globals are read anew on every call, so a changed type counts at once without building
    // the character again.
    EXPECT_EQ(furniture::layerImage(Layer::Lips, Variant::Dressup), "d_suselips_5.png");
    // A number with no finish set still shows a face, the simple one.
    lipstype = 0;
    EXPECT_EQ(furniture::layerImage(Layer::Lips, Variant::Dressup), "d_suselips_5.png");
}

// Both characters are built from the same numbers. The dress-up variant leaves out top, bottom and
// bracelet, but hair 6 appears in both, so a choice of hair is not lost on the way between the
// screens.
TEST(ComposedCharacter, OnlyTheShowStageWearsTheChosenTopBottomAndBracelet) {
    Built b;
    TOPNO = 3;
    BOTTOMNO = 4;
    BRACLATENO = 2;
    HAIRNO = 6;
    auto dress = b.build(Variant::Dressup);
    EXPECT_EQ(shown(dress, Layer::Top), "d_useTop_0.png");
    EXPECT_EQ(shown(dress, Layer::Bottom), "d_usebottom_0.png");
    EXPECT_EQ(shown(dress, Layer::Bracelet), "");
    EXPECT_EQ(shown(dress, Layer::Hair), "d_usehair_6.png");
    auto show = b.build(Variant::ShowStage);
    EXPECT_EQ(shown(show, Layer::Top), "d_useTop_3.png");
    EXPECT_EQ(shown(show, Layer::Bottom), "d_usebottom_4.png");
    EXPECT_EQ(shown(show, Layer::Bracelet), "d_usebraclate_2.png");
    EXPECT_EQ(shown(show, Layer::Hair), "d_usehair_6.png");
    BRACLATENO = 0;
    // Number 0 gives an empty name and not d_usebraclate_0.png, on the show stage too.
    EXPECT_EQ(furniture::layerImage(Layer::Bracelet, Variant::ShowStage), "");
}
