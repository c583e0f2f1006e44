#pragma once
// A skeleton as its ".json" file describes it: bones, slots, the default
// skin's region attachments and the animations of bones and slots. Read once,
// never changed; poses live in Skeleton.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fx/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;                               // always an earlier bone
    float length = 0, x = 0, y = 0, rotation = 0;  // degrees counter-clockwise
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    ColorF color;
    std::string attachment;  // empty: none
    BlendMode blend = BlendMode::Normal;
};

// A width × height quad centred on its origin, scaled, turned and moved in
// its bone's space.
struct RegionAttachmentData {
    std::string path;  // the atlas region it shows
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    ColorF color;
};

enum class CurveKind { Linear, Stepped };

struct BoneKey {
    float time = 0;
    float x = 0, y = 0;  // rotate keys use x only
    CurveKind curve = CurveKind::Linear;
};

enum class BoneChannel { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneChannel channel = BoneChannel::Rotate;
    std::vector<BoneKey> keys;  // by time
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: none
};

struct ColorKey {
    float time = 0;
    ColorF color;
    CurveKind curve = CurveKind::Linear;
};

struct SlotTimelines {
    int slot = 0;
    std::vector<AttachmentKey> attachments;
    std::vector<ColorKey> colors;
};

struct AnimationData {
    float duration = 0;  // the time of its last key
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimelines> slots;
};

struct SkeletonData {
    int versionMajor = 0, versionMinor = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;                                              // setup draw order
    std::map<std::pair<int, std::string>, RegionAttachmentData> attachments;  // (slot, name)
    std::map<std::string, AnimationData, std::less<>> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const RegionAttachmentData* attachment(int slot, const std::string& name) const;
    // Up to 3.x, rotation keys turn the shorter way between angles.
    bool rotationTakesShortestWay() const { return versionMajor < 4; }
};

// Nothing for a file that is not a skeleton (not JSON, a slot or bone naming
// a bone that does not come before it, too many elements). Positions and
// sizes are multiplied by `scale`.
std::optional<SkeletonData> parseSkeletonJson(std::string_view json, float scale);

}  // namespace engine
