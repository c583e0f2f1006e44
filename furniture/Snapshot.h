#pragma once
// The camera of the makeup, dress-up and show screens: a tap renders the
// screen without its controls into "screenshot<SNAP>.png" in the writable
// directory, flashes, and 0.5 s later shows the picture in a frame over the
// dimmed screen with share and close. Share hands the file to the host.
//
// Only the drawing happens on the UI thread; encoding and writing run on the
// save worker. The photo is shown from the rendered pixels, so nothing is
// decoded on the UI thread, and only once the file is complete. When the save
// fails the photo still shows, but without its share button.
//
// One component for the three screens; SnapshotConfig lists what differs,
// and each screen keeps its row.
// The screen owns the component as a member, so that its timers (which belong
// to the screen) never outlive it.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Gallery.h"
#include "furniture/OverlayLayers.h"

namespace engine {
class RenderTarget;
class VerticalScrollView;
}  // namespace engine
namespace core {
class Screen;
}

namespace furniture {

struct SnapshotConfig {
    const char* screenName = "";
    // The photo's scale once it has settled.
    float photoScale = 1.0f;
    // For the dim overlay the component builds (screens that hand their own keep theirs).
    float dimOverlayScaleY = 1.3f;
    int dimOverlayZ = kOverlayZ;
    // The scroll views handed over are disabled while the photo is shown.
    bool disablesScrollViews = true;
    // The flash is shown before the controls are hidden (it is hidden with them).
    bool flashShownBeforeHiding = false;
};

// "screenshot<n>.png" in the writable directory.
std::string snapshotPath(int n);

class Snapshot {
  public:
    Snapshot(core::Screen& screen, const SnapshotConfig& config);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // Builds `flash`, and `dimOverlay` unless the screen hands one of its own.
    // A shade handed over is the snapshot's alone: nothing else may fade it.
    void build(engine::Sprite* cameraButton, engine::Sprite* sharedDimOverlay = nullptr);
    // Left out of the picture (the camera button and `flash` always are).
    void hideInPicture(engine::Node* control);
    void disableWhileShown(engine::VerticalScrollView* view);

    // No snapshot in progress: the screen's other buttons may react.
    bool ready() const;
    // Touch-began handlers in the screen layer's space; true when they reacted.
    // The camera reacts only while ready and visible.
    bool touchCamera(engine::Vec2 layerPoint);
    // Share and close, whatever else the touch hit.
    bool touchPhoto(engine::Vec2 layerPoint);

    void createScreenshot(float elapsed);
    void setFrame(float elapsed);

    // The latest picture was written and can be handed to the host.
    bool shareOffered() const;

    engine::Sprite* cameraButton = nullptr;
    engine::Sprite* dimOverlay = nullptr;
    engine::Sprite* flash = nullptr;
    // Null until the first photo is shown; then reused for every snapshot.
    engine::Sprite* photo = nullptr;
    engine::Sprite* photoFrame = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    // On the photo above share once the shared picture's gallery copy failed.
    engine::Sprite* notSavedSign = nullptr;

  private:
    enum class Save { None, Pending, Written, Failed };

    void renderWithoutControls();
    void saved(int number, bool ok);
    void showPhoto();
    void buildPhoto(engine::TexturePtr picture);
    void share();
    void close();
    void enableScrollViews(bool on);
    void copyFailed(const engine::GalleryCopy& copy);

    core::Screen& screen_;
    const SnapshotConfig& config_;
    std::vector<engine::NodeHandle<engine::Node>> controls_;
    std::vector<engine::NodeHandle<engine::VerticalScrollView>> scrollViews_;
    // Drawn into by every snapshot; the photo shows its pixels.
    std::unique_ptr<engine::RenderTarget> target_;
    int shotNumber_ = 0;
    Save save_ = Save::None;
    // setFrame came before the save had finished: show when it does.
    bool frameDue_ = false;
    // Save call backs hold this weakly, so a screen that has gone ignores them.
    std::shared_ptr<Snapshot*> self_;
    engine::GalleryWatch galleryWatch_;
};

}  // namespace furniture
