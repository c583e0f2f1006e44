#pragma once
// The node tree as one line of JSON, for scripted checks. Each node carries
// name, type, image, pos, anchor, scale, rot, opacity, visible, z, box and
// children (in drawing order). The box is the node's content rectangle in
// world space, which is the window's design space: where the player sees it.

#include <string>

namespace engine {

class Node;

std::string dumpSceneJson(const Node& root);
// The running scene, or null when nothing runs yet. While the runner's
// overlay shows something (the grown-ups' gate) the root also carries it as
// "overlay", a node like the others.
std::string dumpRunningSceneJson();

}  // namespace engine
