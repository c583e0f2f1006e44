#pragma once
// A skeletal animation read from a ".json" skeleton and its ".atlas",
// played on the frame clock while the node is in the running scene. The
// node's position places the skeleton's root.
//
// Only track 0 plays; other tracks are accepted (true when the animation
// exists) and ignored, as nothing in the game layers animations.
//
// A frame draws at most kMaxSkeletonAreaPerFrame of attachments, in draw
// order; those past it sit the frame out, so that no file makes a frame cost
// more than a few full-screen pictures a skeleton.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/fx/Skeleton.h"
#include "engine/fx/TextureAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

// World area (points²) one skeleton may cover in a frame: four design screens,
// where the game's largest (the loading screen's) counts two and a half. An attachment counts as
// the larger of the area it covers (at most a screen: drawing is clipped to the window) and its
// region's texels (a shrunk picture is still read across), and at least kMinSkeletonDrawArea, the
// cost of a draw however small.
constexpr double kMaxSkeletonAreaPerFrame = 4 * 768.0 * 1024.0;
constexpr double kMinSkeletonDrawArea = 32.0 * 32.0;

class SkeletonNode : public Node {
  public:
    // Nothing in either gives an empty node that draws nothing.
    SkeletonNode(std::shared_ptr<const SkeletonData> data,
                 std::shared_ptr<const TextureAtlas> atlas);

    // Files that cannot be read, or do not parse, give an empty node and a
    // missing report for each; features the skeleton uses that are not read
    // give one unsupported report each.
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
    void findRegions();

    std::shared_ptr<const TextureAtlas> atlas_;
    // The atlas region each attachment shows, found once.
    std::unordered_map<const RegionAttachmentData*, const AtlasRegion*> regions_;
    Skeleton skeleton_;
    bool loaded_ = false;
};

}  // namespace engine
