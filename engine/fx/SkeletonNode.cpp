/*
 * Plays a skeletal animation as a scene node and draws its posed slots as textured quads. The
 * factories parse the skeleton and atlas texts, load the page images and hand both to the
 * constructor, which starts a per-frame action only when both are present. That action moves the
 * pose on through advance, and draw reads the resulting slots and bones. Without loaded_,
 * setAnimation refuses and draw returns at once.
 */
#include "engine/fx/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assets.h"
#include "engine/fx/FrameStep.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::string_view asText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

uint8_t toByte(float unit) {
    // Clamping first keeps the cast in range: 1.2 gives 255, and 0.5 gives 127.5, which rounds to
    // 128.
    return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Attachment space (y up, degrees counter-clockwise) into bone space.
Affine attachmentToBone(const RegionAttachmentData& a) {
    return Affine::translation(a.x, a.y) * Affine::rotation(-a.rotation) *
           Affine::scaling(a.scaleX, a.scaleY);
}

}  // namespace

// data is copied into skeleton_ rather than moved, because loaded_ still tests it afterwards;
// atlas has been moved from by then, so the member is tested instead.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data,
                           std::shared_ptr<const TextureAtlas> atlas)
    : atlas_(std::move(atlas)), skeleton_(data), loaded_(data && atlas_) {
    if (loaded_) runAction(frameStep([this](double dt) { advance(dt); }));
}

std::unique_ptr<SkeletonNode> SkeletonNode::fromMemory(std::string_view json,
                                                       std::string_view atlasText,
                                                       float loadScale) {
    auto data = parseSkeletonJson(json, loadScale);
    auto atlas = parseAtlas(atlasText);
    std::shared_ptr<const SkeletonData> sharedData;
    std::shared_ptr<TextureAtlas> sharedAtlas;
    // If either text fails to parse, both pointers stay null and the node comes out empty. The
    // atlas is held as non-const until its pages are loaded.
    if (data && atlas) {
        sharedData = std::make_shared<const SkeletonData>(std::move(*data));
        sharedAtlas = std::make_shared<TextureAtlas>(std::move(*atlas));
        loadAtlasPages(*sharedAtlas);
    }
    return std::make_unique<SkeletonNode>(std::move(sharedData), std::move(sharedAtlas));
}

std::unique_ptr<SkeletonNode> SkeletonNode::fromFiles(std::string_view jsonName,
                                                      std::string_view atlasName, float loadScale) {
    // Both files are read before either is tested, so each missing one gets its report.
    auto json = readAsset(jsonName);
    auto atlas = readAsset(atlasName);
    auto node = json && atlas ? fromMemory(asText(*json), asText(*atlas), loadScale)
                              : std::make_unique<SkeletonNode>(nullptr, nullptr);
    node->setName(std::string(jsonName));
    return node;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!loaded_) return false;
    if (track != 0) return skeleton_.data().animations.count(name) > 0;
    return skeleton_.setAnimation(name, loop);
}

void SkeletonNode::advance(double dt) {
    skeleton_.advance(dt);
}

void SkeletonNode::draw(Renderer& renderer, const Affine& world) {
    if (!loaded_ || opacity() == 0) return;
    const SkeletonData& data = skeleton_.data();
    const auto& slots = skeleton_.slots();
    const auto& bones = skeleton_.bones();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Skeleton::SlotPose& slot = slots[i];
        if (slot.attachment.empty()) continue;
        const RegionAttachmentData* a = data.attachment(int(i), slot.attachment);
        if (!a) continue;
        const AtlasRegion* region = atlas_->find(a->path);
        if (!region) continue;
        const TexturePtr& texture = atlas_->pages[size_t(region->page)].texture;
        if (!texture) continue;
        const SlotData& setup = data.slots[i];
        ColorF c{slot.color.r * a->color.r, slot.color.g * a->color.g, slot.color.b * a->color.b,
                 slot.color.a * a->color.a};
        // Colour alpha is clamped before opacity scales it, so an alpha of 2 at opacity 128 still
        // draws at 128, not 255.
        float alpha = std::clamp(c.a, 0.0f, 1.0f) * float(opacity()) / 255.0f;
        if (alpha <= 0) continue;
        // Applied right to left: page texels to the attachment's quad, then bone, skeleton and
        // world space.
        Affine m = world * bones[size_t(setup.bone)].world * attachmentToBone(*a) *
                   regionTexelsToQuad(*region, a->width, a->height);
        renderer.drawTexture(*texture, region->onPage, m,
                             {toByte(alpha), {toByte(c.r), toByte(c.g), toByte(c.b)}, setup.blend});
    }
}

}  // namespace engine
