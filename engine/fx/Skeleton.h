#pragma once
// The pose of a skeleton at a point of one animation: every bone's local
// values and world transform, every slot's colour and attachment.
//
// World transforms follow the skeleton's own convention (y up, angles
// counter-clockwise): a bone's local matrix is
// [[cos r·sx, −sin r·sy], [sin r·sx, cos r·sy]] (with shear added to the two
// axes' angles), its world matrix is its parent's times that, and its world
// position is its parent's world transform applied to (x, y). The root's
// world is its local transform; the skeleton's node places it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/fx/SkeletonData.h"

namespace engine {

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    // Starts the named animation from its beginning; false (and the pose
    // left alone) when there is no such animation.
    bool setAnimation(const std::string& name, bool loop);
    void clearAnimation();
    const std::string& animationName() const { return animationName_; }
    // Moves the animation on and poses the skeleton.
    void advance(double dt);
    // Poses the skeleton at `seconds` into the current animation.
    void setTime(double seconds);
    double time() const { return time_; }

    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        Affine world;  // bone space to skeleton space
    };
    struct SlotPose {
        ColorF color;
        std::string attachment;
    };
    const std::vector<BonePose>& bones() const { return bones_; }
    const std::vector<SlotPose>& slots() const { return slots_; }
    const SkeletonData& data() const { return *data_; }
    // Nothing-safe look-ups for tests and tools: the origin for a missing bone.
    Vec2 boneWorldPosition(std::string_view bone) const;
    float boneWorldRotation(std::string_view bone) const;

  private:
    void pose();
    void updateWorldTransforms();

    std::shared_ptr<const SkeletonData> data_;
    const AnimationData* animation_ = nullptr;
    std::string animationName_;
    bool loop_ = false;
    double time_ = 0;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
};

}  // namespace engine
