/*
 * Puts a picture on a parent node and gives it one chain of actions that fades it in, holds it,
 * fades it out and takes it off the tree.
 */
#include "engine/ui/QuietNotice.h"

#include <limits>
#include <memory>

#include "engine/action/Actions.h"

namespace engine {

NodeHandle<Sprite> showQuietNotice(Node& parent, const std::string& picture, Vec2 at,
                                   const std::string& name, const QuietNoticeTiming& timing) {
    auto* notice =
        parent.addChild(std::make_unique<Sprite>(picture), std::numeric_limits<int>::max());
    notice->setName(name);
    notice->setPosition(at);
    notice->setOpacity(0);
    NodeHandle<Sprite> handle(notice);
    notice->runAction(sequence(fadeTo(timing.fadeInSeconds, timing.opacity),
                               delay(timing.readSeconds), fadeOut(timing.fadeOutSeconds),
                               callBack([handle] {
                                   // The sprite is reached through the handle and tested for null
                                   // before it is removed.
                                   if (auto* n = handle.get()) n->removeFromParent();
                               })));
    return handle;
}

}  // namespace engine
