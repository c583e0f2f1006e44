#pragma once
// A skeleton as its ".json" file describes it: bones, slots, the default
// skin's region attachments and the animations of bones and slots. Read once,
// never changed; poses live in Skeleton.

#include <map>
#include <optional>
#include <set>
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
    // What the file uses that is not read, one entry a feature
    // ("mesh attachments", "skins other than the default").
    std::set<std::string> unsupported;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const RegionAttachmentData* attachment(int slot, const std::string& name) const;
    // Up to 3.x, rotation keys turn the shorter way between angles.
    bool rotationTakesShortestWay() const { return versionMajor < 4; }
};

// Our skeletons take at most 100 KB; public exports a few MiB.
constexpr size_t kMaxSkeletonJsonBytes = 16u << 20;

// Nothing for a file that is not a skeleton (not JSON, a slot or bone naming
// a bone that does not come before it, too many elements, a document that
// would take more than 48 MiB). Positions and sizes are multiplied by
// `scale`. A byte-order mark in front is skipped. `documentBytes`, when
// given, receives what the parsed document took.
//
// What is read: bones (name, parent, length, x, y, rotation, scale, shear),
// slots (name, bone, color, attachment, blend: normal or additive), the
// default skin's region attachments (path, x, y, rotation, scale, width,
// height, color), and animations' bone rotate / translate / scale keys and
// slot attachment / color (rgba) keys, linear or stepped. Not read, and
// named in `unsupported`: other attachment types (mesh, linkedmesh,
// boundingbox, path, point, clipping), skins other than the default, ik /
// transform / path / physics constraints and their keys, deform and draw
// order keys, shear and single-axis bone keys, rgb / alpha / two-colour slot
// keys, multiply and screen blending. Events and bezier curves (read as
// linear) draw nothing different and are not named.
[[nodiscard]] std::optional<SkeletonData> parseSkeletonJson(std::string_view json, float scale,
                                                            size_t* documentBytes = nullptr);

}  // namespace engine
