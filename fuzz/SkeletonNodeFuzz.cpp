// A skeleton node from a ".json" and an ".atlas" in memory (split at the first
// NUL; without one, the fixture atlas), its pages from the fixtures, posed and drawn.

#include "engine/fx/SkeletonNode.h"
#include "fuzz/FuzzSupport.h"

namespace {

const std::string& fixtureAtlas() {
    static const std::string text = [] {
        auto bytes = engine::readFileBytes(SHELLBRIGHT_FUZZ_ASSETS "/fx_stick.atlas");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::startInput();
    const auto [json, atlas] =
        fuzzsupport::splitAtNul(fuzzsupport::asText(data, size), fixtureAtlas());
    engine::Node root;
    auto* node = root.addChild(engine::SkeletonNode::fromMemory(json, atlas));
    fuzzsupport::drawSmall(root);
    if (node->empty()) return 0;
    // The first few animations, a frame and a long step into each.
    int left = 3;
    for (const auto& entry : node->skeleton().data().animations) {
        if (left-- == 0) break;
        node->setAnimation(0, entry.first, true);
        for (double dt : {1.0 / 60, 0.75}) {
            node->advance(dt);
            fuzzsupport::drawSmall(root);
        }
    }
    return 0;
}
