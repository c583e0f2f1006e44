/*
 * Shows a line on the given scene, at most once until reset, when the store reports that it is not
 * keeping progress.
 */
#include "core/ProgressNotice.h"

#include "engine/base/EventLog.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"
#include "engine/ui/QuietNotice.h"

namespace core {
namespace {

constexpr const char* kPicture = "notice_progress_not_kept.png";
// Centred at the window's foot, below the title's buttons, in window points.
constexpr float kFromBottom = 26;

bool told = false;

}  // namespace

void noticeIfProgressNotKept(engine::Node& scene) {
    const engine::KeyValueStore* store = engine::services().store;
    // With no store, or one still keeping progress, the flag stays false, so a later call can show
    // the notice if that changes.
    if (told || !store || store->keepsProgress()) return;
    told = true;
    engine::emitEvent("notice", {{"what", "progress_not_kept"}});
    const engine::Size window = engine::visibleSize();
    engine::showQuietNotice(scene, kPicture, {window.width / 2, kFromBottom}, "progressNotice");
}

void resetProgressNotice() {
    told = false;
}

}  // namespace core
