/*
 * Poses a skeleton from shared data at a given time. setAnimation, clearAnimation and setTime each
 * change the state and then call pose, which rebuilds all bones and slots from the setup pose,
 * applies the animation's timelines and finally computes world transforms. Since nothing carries
 * over from the previous pose, jumping to a time gives the same result as playing up to it.
 */
#include "engine/fx/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The key pair around `t`: index of the last key at or before t, and how far
// t is towards the next (0 for stepped keys and past the last key).
template <class Key>
bool locate(const std::vector<Key>& keys, float t, size_t& index, float& fraction) {
    // False before the first key, which leaves the setup value in place. Keys must be sorted by
    // time: with keys at 0, 1 and 3, a time of 1.5 gives index 1 and fraction 0.25.
    if (keys.empty() || t < keys.front().time) return false;
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float v, const Key& k) { return v < k.time; });
    index = size_t(after - keys.begin()) - 1;
    fraction = 0;
    if (after != keys.end()) {
        float span = after->time - keys[index].time;
        if (span > 0) fraction = (t - keys[index].time) / span;
    }
    return true;
}

template <class Key>
float fractionFor(const Key& key, float fraction) {
    return key.curve == CurveKind::Stepped ? 0.0f : fraction;
}

float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// The turn from a to b the shorter way round, in (-180, 180].
float shortestTurn(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes a turn of 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The two axes are turned separately, the second 90 degrees ahead, so that unequal shears can skew
// the bone. Without shear this is plain rotation and scale.
Affine boneLocal(const BoneData& setup, const Skeleton::BonePose& p) {
    const Turn x = turnOf(p.rotation + setup.shearX), y = turnOf(p.rotation + 90 + setup.shearY);
    return {x.cos * p.scaleX, x.sin * p.scaleX, y.cos * p.scaleY, y.sin * p.scaleY, p.x, p.y};
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Empty data stands in for null, so the other methods can use data_ unchecked.
    if (!data_) data_ = std::make_shared<const SkeletonData>();
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    pose();
}

bool Skeleton::setAnimation(const std::string& name, bool loop) {
    auto it = data_->animations.find(name);
    if (it == data_->animations.end()) return false;
    // Points into the map inside data_, which is const and held by this skeleton, so the pointer
    // stays valid. An unknown name has already returned, leaving the current animation running.
    animation_ = &it->second;
    animationName_ = name;
    loop_ = loop;
    time_ = 0;
    pose();
    return true;
}

void Skeleton::clearAnimation() {
    animation_ = nullptr;
    animationName_.clear();
    time_ = 0;
    pose();
}

void Skeleton::advance(double dt) {
    if (dt > 0 && std::isfinite(dt)) setTime(time_ + dt);
}

// time_ is kept unwrapped; pose folds it. At 5.5 seconds an animation of length 2 shows 1.5 when
// looping and holds at 2 otherwise.
void Skeleton::setTime(double seconds) {
    time_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    pose();
}

void Skeleton::pose() {
    const SkeletonData& d = *data_;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = d.bones[i];
        bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, {}};
    }
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i] = {d.slots[i].color, d.slots[i].attachment};

    if (animation_) {
        double length = animation_->duration;
        double t = time_;
        if (loop_ && length > 0)
            t = std::fmod(t, length);
        else
            t = std::min(t, length);
        float at = float(t);
        bool shortest = d.rotationTakesShortestWay();
        for (const BoneTimeline& tl : animation_->bones) {
            size_t i = 0;
            float f = 0;
            if (!locate(tl.keys, at, i, f)) continue;
            const BoneKey& k = tl.keys[i];
            // At the last key this is the key itself, so the blend holds its value.
            const BoneKey& next = tl.keys[std::min(i + 1, tl.keys.size() - 1)];
            f = fractionFor(k, f);
            BonePose& p = bones_[size_t(tl.bone)];
            switch (tl.channel) {
                case BoneChannel::Rotate:
                    // Keys are offsets added to the setup rotation. Halfway from 350 to 10, the
                    // shortest way adds 360, while the plain way adds 180.
                    p.rotation += k.x + (shortest ? shortestTurn(k.x, next.x) : next.x - k.x) * f;
                    break;
                case BoneChannel::Translate:
                    p.x += lerp(k.x, next.x, f);
                    p.y += lerp(k.y, next.y, f);
                    break;
                case BoneChannel::Scale:
                    // Scale keys multiply the setup scale, so a key of 1 leaves it unchanged.
                    p.scaleX *= lerp(k.x, next.x, f);
                    p.scaleY *= lerp(k.y, next.y, f);
                    break;
            }
        }
        for (const SlotTimelines& tl : animation_->slots) {
            SlotPose& s = slots_[size_t(tl.slot)];
            size_t i = 0;
            float f = 0;
            if (locate(tl.attachments, at, i, f)) s.attachment = tl.attachments[i].name;
            if (locate(tl.colors, at, i, f)) {
                const ColorKey& k = tl.colors[i];
                const ColorKey& next = tl.colors[std::min(i + 1, tl.colors.size() - 1)];
                f = fractionFor(k, f);
                // Colours and attachments replace the setup values instead of adding to them.
                s.color = {lerp(k.color.r, next.color.r, f), lerp(k.color.g, next.color.g, f),
                           lerp(k.color.b, next.color.b, f), lerp(k.color.a, next.color.a, f)};
            }
        }
    }
    // Comes after all timelines, because a child's transform is built from its parent's finished
    // one.
    updateWorldTransforms();
}

void Skeleton::updateWorldTransforms() {
    const SkeletonData& d = *data_;
    // Parents come before their children, so one pass in order suffices.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Affine local = boneLocal(d.bones[i], bones_[i]);
        int parent = d.bones[i].parent;
        bones_[i].world = parent >= 0 ? bones_[size_t(parent)].world * local : local;
    }
}

// An unknown bone gives the zero position, the same as a bone at the origin.
Vec2 Skeleton::boneWorldPosition(std::string_view bone) const {
    int i = data_->findBone(bone);
    if (i < 0) return {};
    const Affine& w = bones_[size_t(i)].world;
    return {w.tx, w.ty};
}

float Skeleton::boneWorldRotation(std::string_view bone) const {
    int i = data_->findBone(bone);
    if (i < 0) return 0;
    const Affine& w = bones_[size_t(i)].world;
    // Measures the direction of the bone's transformed x axis, so parent rotation and x shear are
    // included.
    return std::atan2(w.b, w.a) * 180.0f / kPi;
}

}  // namespace engine
