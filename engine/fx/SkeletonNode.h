#pragma once
// A skeletal animation read from a ".json" skeleton and its ".atlas",
// played on the frame clock while the node is in the running scene. The
// node's position places the skeleton's root.
//
// Only track 0 plays; other tracks are accepted (true when the animation
// exists) and ignored, as nothing in the game layers animations.

#include <memory>
#include <string>
#include <string_view>

#include "engine/fx/Skeleton.h"
#include "engine/fx/TextureAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

class SkeletonNode : public Node {
  public:
    // Nothing in either gives an empty node that draws nothing.
    SkeletonNode(std::shared_ptr<const SkeletonData> data,
                 std::shared_ptr<const TextureAtlas> atlas);

    // Missing files give an empty node and a missing report for each.
    static std::unique_ptr<SkeletonNode> fromFiles(std::string_view jsonName,
                                                   std::string_view atlasName,
                                                   float loadScale = 1.0f);
    // The same from text already read; the atlas pages still come from the assets.
    static std::unique_ptr<SkeletonNode> fromMemory(std::string_view json,
                                                    std::string_view atlasText,
                                                    float loadScale = 1.0f);

    bool setAnimation(int track, const std::string& name, bool loop);
    // Moves the animation on; the node's own action calls it each frame.
    void advance(double dt);

    bool empty() const { return !loaded_; }
    const Skeleton& skeleton() const { return skeleton_; }
    Skeleton& skeleton() { return skeleton_; }

    const char* typeName() const override { return "SkeletonNode"; }
    void draw(Renderer& renderer, const Affine& world) override;

  private:
    std::shared_ptr<const TextureAtlas> atlas_;
    Skeleton skeleton_;
    bool loaded_ = false;
};

}  // namespace engine
