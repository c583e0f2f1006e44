#include "furniture/Snapshot.h"

#include <utility>
#include <vector>

#include "core/GameState.h"
#include "core/Screen.h"
#include "engine/action/Actions.h"
#include "engine/render/PngSaver.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/VerticalScrollView.h"
#include "furniture/OverlayLayers.h"
#include "platform/HostBridge.h"

namespace furniture {

using engine::Vec2;

namespace {

constexpr Vec2 kCentre{384, 512};
constexpr float kFlashScaleY = 1.3f;
constexpr uint8_t kFlashOpacity = 250;
constexpr double kFlashSeconds = 0.3;
constexpr double kDimAfter = 0.3;
constexpr double kFrameAfter = 0.5;
// Where a closed photo waits for the next snapshot, in design x.
constexpr float kParkedX = 1500;
constexpr uint8_t kReady = 255, kBusy = 254;

}  // namespace

std::string snapshotPath(int n) {
    return engine::services().writableDir + "screenshot" + std::to_string(n) + ".png";
}

Snapshot::Snapshot(core::Screen& screen, const SnapshotConfig& config)
    : screen_(screen),
      config_(config),
      self_(std::make_shared<Snapshot*>(this)),
      galleryWatch_(engine::watchGalleryCopies(
          [this](const engine::GalleryCopy& copy) { copyFailed(copy); })) {}

Snapshot::~Snapshot() = default;

void Snapshot::build(engine::Sprite* camera, engine::Sprite* sharedDimOverlay) {
    cameraButton = camera;
    dimOverlay = sharedDimOverlay;
    if (!dimOverlay) {
        dimOverlay = screen_.addSprite("All_BG.png", kCentre, screen_.sx,
                                       config_.dimOverlayScaleY * screen_.sy, config_.dimOverlayZ,
                                       "dimOverlay");
        dimOverlay->setOpacity(0);
    }
    flash = screen_.addSprite("flash.png", kCentre, screen_.sx, kFlashScaleY * screen_.sy, kFlashZ,
                              "flash");
    flash->setOpacity(0);
}

void Snapshot::hideInPicture(engine::Node* control) {
    if (control) controls_.emplace_back(control);
}

void Snapshot::disableWhileShown(engine::VerticalScrollView* view) {
    if (view) scrollViews_.emplace_back(view);
}

bool Snapshot::ready() const {
    return cameraButton && cameraButton->opacity() == kReady;
}

bool Snapshot::touchCamera(Vec2 p) {
    using namespace engine;
    if (!ready() || !cameraButton->visible() || !core::Screen::hit(cameraButton, p)) return false;
    const float s = screen_.s();
    cameraButton->runAction(sequence(scaleTo(0.2, 0.8f * s), scaleTo(0.2, 0.9f * s)));
    cameraButton->setOpacity(kBusy);
    core::playEffect("tapbutton.mp3");
    screen_.after(0, [this] { createScreenshot(0); });
    // The last photo's fade-out ends here: the shade comes down for this one.
    dimOverlay->stopAllActions();
    dimOverlay->setOpacity(0);
    dimOverlay->runAction(sequence(delay(kDimAfter), fadeTo(0, 255)));
    enableScrollViews(false);
    return true;
}

void Snapshot::renderWithoutControls() {
    // One target for the screen's life: a fresh one each time costs the UI
    // thread more in page faults and scans than the drawing itself.
    if (!target_) {
        engine::Size window = engine::visibleSize();
        target_ = std::make_unique<engine::RenderTarget>(int(window.width), int(window.height));
    }

    if (config_.flashShownBeforeHiding) flash->setVisible(true);
    std::vector<std::pair<engine::Node*, bool>> hidden;
    auto hide = [&hidden](engine::Node* n) {
        hidden.emplace_back(n, n->visible());
        n->setVisible(false);
    };
    hide(cameraButton);
    hide(flash);
    // Still fading out after the last photo, or on its way down for this one.
    hide(dimOverlay);
    // The parked photo shows the target's own pixels: it must not draw into them.
    if (photo) hide(photo);
    for (auto& handle : controls_)
        if (auto* n = handle.get()) hide(n);

    // Drawn at full height: the screen shows squashed, the picture must not.
    const float squashed = screen_.scaleY();
    screen_.setScaleY(1.0f);
    target_->clear({0, 0, 0, 0});
    target_->begin();
    target_->drawNode(screen_);
    target_->end();
    screen_.setScaleY(squashed);

    // What was hidden before stays hidden (the show stage's shutter outside
    // camera mode); the flash shows in any case, for its fade.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) it->first->setVisible(it->second);
    flash->setVisible(true);
}

void Snapshot::createScreenshot(float) {
    using namespace engine;
    renderWithoutControls();

    SNAP = SNAP + 1;
    shotNumber_ = SNAP;
    save_ = Save::Pending;
    frameDue_ = false;
    std::weak_ptr<Snapshot*> self = self_;
    savePngAsync(target_->copyImage(), snapshotPath(SNAP), [self, number = SNAP](bool ok) {
        if (auto alive = self.lock()) (*alive)->saved(number, ok);
    });

    flash->setOpacity(kFlashOpacity);
    flash->runAction(fadeTo(kFlashSeconds, 0));
    screen_.after(kFrameAfter, [this] { setFrame(0); });
}

void Snapshot::saved(int number, bool ok) {
    if (number != shotNumber_) return;
    save_ = ok ? Save::Written : Save::Failed;
    if (frameDue_) {
        frameDue_ = false;
        showPhoto();
    }
}

void Snapshot::setFrame(float) {
    if (save_ == Save::None) return;
    // A slow disk: the photo waits until the file is complete, so that share
    // never hands over half a file.
    if (save_ == Save::Pending) {
        frameDue_ = true;
        return;
    }
    showPhoto();
}

void Snapshot::showPhoto() {
    using namespace engine;
    core::playEffect("camera_sound.mp3");
    // The rendered pixels, not the file: nothing to decode on the UI thread.
    if (!photo) {
        buildPhoto(target_->texture());
    } else {
        photo->setTexture(target_->texture());
        photo->setPosition(screen_.at(kCentre.x, kCentre.y));
        photo->setVisible(true);
    }
    photo->stopAllActions();
    photo->runAction(backOut(scaleTo(0.3, config_.photoScale)));

    // Without a file there is nothing to share: the child still sees the picture.
    const float sx = screen_.sx, sy = screen_.sy;
    if (notSavedSign) notSavedSign->setVisible(false);
    shareButton->stopAllActions();
    shareButton->setVisible(shareOffered());
    shareButton->runAction(
        forever(sequence(scaleTo(0.5, sx, sy), scaleTo(0.5, 1.1f * sx, 1.1f * sy), delay(1.0))));
}

void Snapshot::buildPhoto(engine::TexturePtr picture) {
    using namespace engine;
    photo = screen_.addChild(std::make_unique<Sprite>(std::move(picture)), kPhotoZ);
    photo->setName("photo");
    photo->setPosition(screen_.at(kCentre.x, kCentre.y));
    const Size size = photo->contentSize();
    auto child = [this](const char* file, Vec2 at, const char* name, int z) {
        auto* sprite = photo->addChild(std::make_unique<Sprite>(file), z);
        sprite->setPosition(at);
        sprite->setName(name);
        return sprite;
    };
    photoFrame = child("Frame.png", {size.width / 2, size.height / 2}, "photoFrame", 0);
    closeButton = child("CloseCamera.png", {size.width - 40, size.height - 40}, "closeButton", 1);
    closeButton->setScale(screen_.sx, screen_.sy);
    shareButton = child("Share.png", {size.width / 2, 25}, "shareButton", 1);
    shareButton->setScale(screen_.sx, screen_.sy);
}

bool Snapshot::shareOffered() const {
    // SNAP names the file the host is handed; it must be the one written here.
    return save_ == Save::Written && shotNumber_ == SNAP;
}

bool Snapshot::touchPhoto(Vec2 p) {
    if (!photo) return false;
    const Vec2 inPhoto = photo->nodeToParent().inverse().apply(p);
    bool any = false;
    if (shareButton->visible() && core::Screen::hit(shareButton, inPhoto)) {
        any = true;
        share();
    }
    if (core::Screen::hit(closeButton, inPhoto)) {
        any = true;
        close();
    }
    return any;
}

void Snapshot::share() {
    using namespace engine;
    if (!shareOffered()) return;
    core::playEffect("button_tap.mp3");
    platform::kivShowShare();
    shareButton->runAction(sequence(scaleTo(0.1, 0.9f), scaleTo(0.1, 0.8f)));
}

void Snapshot::close() {
    using namespace engine;
    core::playEffect("closecamera.mp3");
    shareButton->stopAllActions();
    shareButton->setScale(0);
    cameraButton->setOpacity(kReady);
    photo->runAction(backOut(moveTo(0.1, {kParkedX * screen_.sx, photo->position().y})));
    enableScrollViews(true);
    dimOverlay->stopAllActions();
    dimOverlay->runAction(fadeOut(0.1));
    screen_.overlayClosed();
}

// The family looks for a shared photo in the gallery: when it is not there,
// the photo says so, not only the log.
void Snapshot::copyFailed(const engine::GalleryCopy& copy) {
    using namespace engine;
    if (copy.error.empty() || !photo || copy.from != snapshotPath(shotNumber_)) return;
    if (!notSavedSign) {
        notSavedSign = photo->addChild(std::make_unique<Sprite>("photo_not_saved.png"), 2);
        notSavedSign->setName("notSavedSign");
        notSavedSign->setPosition({photo->contentSize().width / 2, 100});
        notSavedSign->setScale(screen_.sx, screen_.sy);
    }
    notSavedSign->stopAllActions();
    notSavedSign->setVisible(true);
    notSavedSign->setOpacity(0);
    notSavedSign->runAction(fadeIn(0.2));
}

void Snapshot::enableScrollViews(bool on) {
    if (!config_.disablesScrollViews) return;
    for (auto& handle : scrollViews_)
        if (auto* view = handle.get()) view->setEnabled(on);
}

}  // namespace furniture
