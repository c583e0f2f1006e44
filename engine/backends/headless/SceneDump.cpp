/*
 * Writes a node tree as one line of JSON by appending to a single string, depth first, each node
 * followed by its children in draw order. Numbers go through one helper that keeps them valid
 * JSON. The running scene's dump is the same document with the overlay, while it shows, added as
 * an extra member of the root.
 */
#include "engine/backends/headless/SceneDump.h"

#include <cmath>
#include <initializer_list>

#include "engine/app/SceneRunner.h"
#include "engine/base/JsonString.h"
#include "engine/base/NumberText.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// The shortest text that reads back as the same float, so that a script can
// compare a dumped value with the one the game set; -0 prints as 0.
void appendNumber(std::string& out, float v) {
    // JSON has no NaN or infinity, so null keeps the document readable.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // A negative zero compares equal to 0, so the assignment drops its sign.
    if (v == 0) v = 0;
    appendShortest(out, v);
}

void appendArray(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float v : values) {
        if (!first) out += ',';
        first = false;
        appendNumber(out, v);
    }
    out += ']';
}

void appendNode(std::string& out, const Node& node) {
    auto* sprite = dynamic_cast<const Sprite*>(&node);
    Rect box = node.worldBox();
    out += "{\"name\":";
    appendJsonString(out, node.name());
    out += ",\"type\":";
    appendJsonString(out, node.typeName());
    out += ",\"image\":";
    // Nodes that are not sprites get an empty name, so the key is there for each node.
    appendJsonString(out, sprite ? sprite->imageName() : std::string());
    out += ",\"pos\":";
    appendArray(out, {node.position().x, node.position().y});
    out += ",\"anchor\":";
    appendArray(out, {node.anchor().x, node.anchor().y});
    out += ",\"scale\":";
    appendArray(out, {node.scaleX(), node.scaleY()});
    out += ",\"rot\":";
    appendNumber(out, node.rotation());
    out += ",\"opacity\":" + std::to_string(node.opacity());
    out += std::string(",\"visible\":") + (node.visible() ? "true" : "false");
    // Written only when set; a reader takes its absence as false.
    if (node.hitTestOnly()) out += ",\"hitTestOnly\":true";
    out += ",\"z\":" + std::to_string(node.z());
    out += ",\"box\":";
    appendArray(out, {box.origin.x, box.origin.y, box.size.width, box.size.height});
    out += ",\"children\":[";
    bool first = true;
    // Hidden children are dumped as well, with "visible" telling them apart.
    for (const Node* child : node.childrenInDrawOrder()) {
        if (!first) out += ',';
        first = false;
        appendNode(out, *child);
    }
    out += "]}";
}

}  // namespace

std::string dumpSceneJson(const Node& root) {
    std::string out;
    appendNode(out, root);
    return out;
}

std::string dumpRunningSceneJson() {
    const SceneRunner& runner = sceneRunner();
    const Scene* scene = runner.runningScene();
    // A valid document by itself, so a reader can parse the answer even when no scene runs.
    if (!scene) return "null";
    std::string out = dumpSceneJson(*scene);
    if (runner.overlayShown()) {
        // Reopens the finished object to add a member: `{…,"children":[]}` becomes
        // `{…,"children":[],"overlay":{…}}`. This relies on appendNode ending with the brace and
        // nothing after it.
        out.pop_back();  // the root's closing brace
        out += ",\"overlay\":";
        appendNode(out, runner.overlay());
        out += '}';
    }
    return out;
}

}  // namespace engine
