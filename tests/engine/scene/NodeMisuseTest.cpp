// Misuse of the tree stops a debug build at once; a release build goes on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"

using namespace engine;

namespace {

#if !defined(NDEBUG)
// The first of three debug-only tests: NDEBUG builds compile them out, since misuse does not stop
// a release build. EXPECT_DEATH runs its statement in a child process, so the move of `root` never
// happens in this one and the tree is freed here as usual.
TEST(NodeMisuseDeathTest, ANodeAddedUnderItsOwnChildStops) {
    auto root = std::make_unique<Node>();
    Node* child = root->makeChild<Node>();
    EXPECT_DEATH(child->addChild(std::move(root)), "misuse: !isDescendantOf");
}

TEST(NodeMisuseDeathTest, NothingAddedStops) {
    Node parent;
    EXPECT_DEATH(parent.addChild(std::unique_ptr<Node>()), "misuse: child != nullptr");
}

TEST(NodeMisuseDeathTest, AHandleUsedAfterItsNodeHasGoneStops) {
    NodeHandle<Node> handle;
    {
        auto node = std::make_unique<Node>();
        handle = node.get();
    }
    // The node died with the inner block while the handle outlived it. Testing the handle is
    // allowed and gives false; only reaching through it stops.
    EXPECT_FALSE(handle);
    EXPECT_DEATH(handle->setName("gone"), "misuse: node != nullptr");
}
#endif

TEST(NodeMisuse, AHandleToALiveNodeReachesIt) {
    Node parent;
    // The parent owns the node and outlives the handle's use, so `->` reaches the same object the
    // tree finds by name.
    NodeHandle<Node> handle = parent.makeChild<Node>();
    handle->setName("kept");
    EXPECT_EQ(parent.findByName("kept"), handle.get());
}

}  // namespace
