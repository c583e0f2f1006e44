/*
 * Builds a node from skeleton JSON and atlas text, animates it and draws its region attachments in
 * slot order. Both factories parse the two inputs and end in fromParsed, which hands the node both
 * results or neither; without both, loaded_ is false and the node neither animates nor draws. A
 * loaded node matches attachments to atlas regions once, then runs an action that advances the
 * pose draw() reads.
 */
#include "engine/fx/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Assets.h"
#include "engine/fx/FrameStep.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The view shares the vector's storage, so the vector must outlive it.
std::string_view asText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr double kScreenArea = 768.0 * 1024.0;

// Clamping first keeps the cast within a byte: 0.5 gives 127.5, rounded to 128, and 1.2 gives 255.
uint8_t toByte(float unit) {
    return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Attachment space (y up, degrees counter-clockwise) into bone space.
Affine attachmentToBone(const RegionAttachmentData& a) {
    // The rightmost factor applies first, so the offset (x, y) is neither scaled nor turned.
    return Affine::translation(a.x, a.y) * Affine::rotation(-a.rotation) *
           Affine::scaling(a.scaleX, a.scaleY);
}

std::unique_ptr<SkeletonNode> fromParsed(std::optional<SkeletonData> data,
                                         std::optional<TextureAtlas> atlas) {
    std::shared_ptr<const SkeletonData> sharedData;
    std::shared_ptr<TextureAtlas> sharedAtlas;
    if (data && atlas) {
        sharedData = std::make_shared<const SkeletonData>(std::move(*data));
        sharedAtlas = std::make_shared<TextureAtlas>(std::move(*atlas));
        loadAtlasPages(*sharedAtlas);
    }
    return std::make_unique<SkeletonNode>(std::move(sharedData), std::move(sharedAtlas));
}

}  // namespace

// loaded_ tests the member atlas_, since the parameter has been moved from, so atlas_ must be
// declared before loaded_. data is copied into skeleton_ to stay testable.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data,
                           std::shared_ptr<const TextureAtlas> atlas)
    : atlas_(std::move(atlas)), skeleton_(data), loaded_(data && atlas_) {
    if (!loaded_) return;
    findRegions();
    // The lambda holds a bare this, so the action must not outlive the node.
    runAction(frameStep([this](double dt) { advance(dt); }));
}

void SkeletonNode::findRegions() {
    // Once, here: an atlas may hold a great many regions, and a frame draws
    // every slot.
    std::unordered_map<std::string_view, const AtlasRegion*> byName;
    byName.reserve(atlas_->regions.size());
    for (const AtlasRegion& r : atlas_->regions) byName.emplace(r.name, &r);  // the first wins
    // Keys are addresses of entries in the const skeleton data and values point into the atlas's
    // region list; neither may be rebuilt while the node lives. Attachments without a region get
    // no entry, and draw() skips them.
    for (const auto& entry : skeleton_.data().attachments) {
        auto it = byName.find(entry.second.path);
        if (it != byName.end()) regions_.emplace(&entry.second, it->second);
    }
}

std::unique_ptr<SkeletonNode> SkeletonNode::fromMemory(std::string_view json,
                                                       std::string_view atlasText,
                                                       float loadScale) {
    return fromParsed(parseSkeletonJson(json, loadScale), parseAtlas(atlasText));
}

std::unique_ptr<SkeletonNode> SkeletonNode::fromFiles(std::string_view jsonName,
                                                      std::string_view atlasName, float loadScale) {
    std::optional<SkeletonData> data;
    std::optional<TextureAtlas> atlas;
    if (auto json = readAsset(jsonName, kMaxSkeletonJsonBytes)) {
        data = parseSkeletonJson(asText(*json), loadScale);
        if (!data) reportMissingFile(jsonName, json->empty() ? "empty" : "not a skeleton");
    }
    if (auto text = readAsset(atlasName, kMaxAtlasBytes)) {
        atlas = parseAtlas(asText(*text));
        if (!atlas) {
            reportMissingFile(atlasName, "not an atlas");
        } else if (atlas->regions.empty()) {
            reportMissingFile(atlasName, text->empty() ? "empty" : "holds no regions");
            atlas.reset();
        }
    }
    // Has to run before data is moved from below.
    if (data && atlas)
        for (const std::string& feature : data->unsupported) reportUnsupported(jsonName, feature);
    auto node = fromParsed(std::move(data), std::move(atlas));
    node->setName(std::string(jsonName));
    return node;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!loaded_) return false;
    // Other tracks play nothing: the result only tells whether the animation exists.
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
    double room = kMaxSkeletonAreaPerFrame;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Skeleton::SlotPose& slot = slots[i];
        if (slot.attachment.empty()) continue;
        const RegionAttachmentData* a = data.attachment(int(i), slot.attachment);
        if (!a) continue;
        auto found = regions_.find(a);
        if (found == regions_.end()) continue;
        const AtlasRegion* region = found->second;
        const TexturePtr& texture = atlas_->pages[size_t(region->page)].texture;
        if (!texture) continue;
        const SlotData& setup = data.slots[i];
        ColorF c{slot.color.r * a->color.r, slot.color.g * a->color.g, slot.color.b * a->color.b,
                 slot.color.a * a->color.a};
        // A slot alpha of 0.5, an attachment alpha of 1 and opacity 128 give 0.251, sent as 64.
        float alpha = std::clamp(c.a, 0.0f, 1.0f) * float(opacity()) / 255.0f;
        if (alpha <= 0) continue;
        Affine m = world * bones[size_t(setup.bone)].world * attachmentToBone(*a) *
                   regionTexelsToQuad(*region, a->width, a->height);
        // Drawing is clipped to the window: what one covers counts at most a screen.
        const double texels = double(region->onPage.w) * region->onPage.h;
        // The determinant is the area scale, negative when mirrored: 5000 texels at −4 cover
        // 20000.
        const double covered = std::min(std::abs(double(m.determinant())) * texels, kScreenArea);
        // The picture's own size in points, as a page made for a larger
        // frame has more texels to the point.
        const double picture = texels / (double(texture->scale()) * texture->scale());
        // Capping the picture's share at the full budget lets one oversized picture still be drawn
        // while room is untouched; the minimum bounds the number of draws. covered stays first
        // here and in std::min above, because both return a leading NaN, which the next test
        // rejects.
        double area =
            std::max({covered, std::min(picture, kMaxSkeletonAreaPerFrame), kMinSkeletonDrawArea});
        // A skipped slot spends nothing, so later, smaller ones may still fit.
        if (!(area <= room)) continue;  // not a number either
        room -= area;
        renderer.drawTexture(*texture, region->onPage, m,
                             {toByte(alpha), {toByte(c.r), toByte(c.g), toByte(c.b)}, setup.blend});
    }
}

}  // namespace engine
