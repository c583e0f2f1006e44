#include "furniture/ComposedCharacter.h"

#include <memory>

#include "core/GameState.h"
#include "core/Screen.h"

namespace furniture {
namespace {

using engine::Vec2;

// Where a layer's picture comes from. `number` null: the layer never reads a
// number and always shows `whenZero`. `type` set: the finish picks the
// simple or the glitter pattern.
struct CharacterLayerRow {
    CharacterLayer layer;
    const char* name;
    const int* number;
    const int* type;
    const char* whenZero;  // "" for an empty layer
    const char* pattern;
    const char* glitterPattern;
    Vec2 at;  // in the character picture's own space
};

constexpr Vec2 kFace{198, 601};

// A makeup number of 0 shows her own face, the pictures the makeup screen's
// base layers show, never an item's: each item must change what she wears.
// No lashes are her own (the lid line is the liner layer's), so a liner
// chosen without lashes is not drawn over.
constexpr auto kRows = std::to_array<CharacterLayerRow>({
    {CharacterLayer::Lips, "lipsLayer", &LIPSNO, &lipstype, "d_uselips_0.png", "d_suselips_%d.png",
     "d_guselips_%d.png", kFace},
    {CharacterLayer::Blusher, "blusherLayer", &BLUSHERNO, &blushertype, "", "d_suseblusher_%d.png",
     "d_guseblusher_%d.png", kFace},
    {CharacterLayer::Eyeshadow, "eyeshadowLayer", &EYESHADOWNO, &eyeshadowtype, "",
     "d_suseeyeshadow_%d.png", "d_guseeyeshadow_%d.png", kFace},
    {CharacterLayer::Eyeliner, "eyelinerLayer", &EYELINERNO, nullptr, "d_useeyeliner_0.png",
     "d_useeyeliner_%d.png", nullptr, kFace},
    {CharacterLayer::Eyelashes, "eyelashesLayer", &EYELASHESNO, nullptr, "",
     "d_useeyelashes_%d.png", nullptr, kFace},
    {CharacterLayer::Eyeball, "eyeballLayer", &EYEBALLNO, nullptr, "d_useeyeball_0.png",
     "d_useeyeball_%d.png", nullptr, kFace},
    {CharacterLayer::Eyebrow, "eyebrowLayer", &EYEBROWNO, nullptr, "d_useeyebrow_0.png",
     "d_useeyebrow_%d.png", nullptr, kFace},
    {CharacterLayer::Necklace,
     "necklaceLayer",
     &NECKLASHNO,
     nullptr,
     "",
     "d_usenecklash_%d.png",
     nullptr,
     {195, 558}},
    {CharacterLayer::Bottom,
     "bottomLayer",
     nullptr,
     nullptr,
     "d_usebottom_0.png",
     nullptr,
     nullptr,
     {121, 120}},
    {CharacterLayer::Top,
     "topLayer",
     nullptr,
     nullptr,
     "d_useTop_0.png",
     nullptr,
     nullptr,
     {198, 500}},
    {CharacterLayer::Hair, "hairLayer", &HAIRNO, nullptr, "d_usehair_0.png", "d_usehair_%d.png",
     nullptr, kFace},
    {CharacterLayer::Hairband, "hairbandLayer", &HAIRBANDNO, nullptr, "", "d_usehairband_%d.png",
     nullptr, kFace},
    {CharacterLayer::Earring, "earringLayer", &EARRINGNO, nullptr, "", "d_useearring_%d.png",
     nullptr, kFace},
    {CharacterLayer::Bracelet, "braceletLayer", nullptr, nullptr, "", nullptr, nullptr, {28, 367}},
});
static_assert(kRows.size() == kCharacterLayerCount);
constexpr bool rowsInLayerOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (int(kRows[i].layer) != int(i)) return false;
    return true;
}
static_assert(rowsInLayerOrder(), "a layer's row sits at its drawing order");

// The show stage reads the chosen clothes where the dress-up screen starts
// from the default outfit.
struct ShowStageRow {
    CharacterLayer layer;
    const int* number;
    const char* whenZero;
    const char* pattern;
};
constexpr auto kShowStageRows = std::to_array<ShowStageRow>({
    {CharacterLayer::Bottom, &BOTTOMNO, "d_usebottom_0.png", "d_usebottom_%d.png"},
    {CharacterLayer::Top, &TOPNO, "d_useTop_0.png", "d_useTop_%d.png"},
    {CharacterLayer::Bracelet, &BRACLATENO, "", "d_usebraclate_%d.png"},
});
static_assert(kShowStageRows.size() == 3);

using core::withNumber;

const CharacterLayerRow& rowOf(CharacterLayer layer) {
    return kRows[size_t(layer)];
}

const ShowStageRow* showStageRowOf(CharacterLayer layer) {
    for (const auto& r : kShowStageRows)
        if (r.layer == layer) return &r;
    return nullptr;
}

}  // namespace

std::string layerImage(CharacterLayer layer, CharacterVariant variant) {
    if (variant == CharacterVariant::ShowStage) {
        if (const ShowStageRow* r = showStageRowOf(layer))
            return *r->number == 0 ? r->whenZero : withNumber(r->pattern, *r->number);
    }
    const CharacterLayerRow& r = rowOf(layer);
    if (!r.number || *r.number == 0) return r.whenZero;
    // A finish other than glitter shows the simple picture: the makeup always
    // sets one, and a visible face beats an empty layer.
    const char* pattern = (r.type && *r.type == 2) ? r.glitterPattern : r.pattern;
    return withNumber(pattern, *r.number);
}

ComposedCharacter buildComposedCharacter(core::Screen& screen, CharacterVariant variant) {
    ComposedCharacter c;
    c.character =
        screen.addSprite("d_character.png", {384, 512}, screen.sx, screen.sy, 0, "character");
    for (int i = 0; i < kCharacterLayerCount; ++i) {
        const CharacterLayerRow& r = kRows[size_t(i)];
        std::string image = layerImage(r.layer, variant);
        auto sprite = image.empty() ? std::make_unique<engine::Sprite>()
                                    : std::make_unique<engine::Sprite>(image);
        sprite->setPosition(r.at);
        sprite->setName(r.name);
        c.layers[size_t(i)] = c.character->addChild(std::move(sprite));
    }
    return c;
}

}  // namespace furniture
