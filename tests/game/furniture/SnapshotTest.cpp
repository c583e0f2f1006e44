/*
 * Plays a snapshot through from the camera tap to the closed photo, on a small screen of plainly
 * coloured squares. The flat colours let a test decode the saved PNG and tell scene from controls
 * pixel by pixel. A test starts a screen with a config, taps nodes by name and steps time. The
 * photo also depends on the report of its save, delivered either by a per-frame hook or by the
 * test itself. The SNAP counter and the writable directory outlive a single screen, so the fixture
 * makes a fresh directory and loops over several screens reset the counter.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/GameHarness.h"
#include "core/Screen.h"
#include "dressup/DressupView.h"
#include "engine/render/Png.h"
#include "engine/render/PngSaver.h"
#include "engine/ui/VerticalScrollView.h"
#include "furniture/Snapshot.h"
#include "makeup/MakeupView.h"
#include "show/ShowView.h"

namespace fs = std::filesystem;
using engine::Color4B;
using furniture::SnapshotConfig;

namespace {

constexpr Color4B kSea{20, 60, 200, 255};
constexpr Color4B kCharacterGreen{30, 220, 40, 255};
constexpr Color4B kControlRed{255, 0, 0, 255};

// Fills a picture in memory with one colour, four bytes a pixel in the order red, green, blue,
// alpha, so saved pixels can be compared exactly with the constants above.
engine::TexturePtr solid(const std::string& name, int w, int h, Color4B c) {
    engine::Image image(w, h);
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = image.rgba.data() + size_t(i) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    return std::make_shared<engine::Texture>(name, std::move(image));
}

// A screen with a backdrop, a "character" that must be in the picture and a
// bright control that must not; its own button reacts only while the
// snapshot is ready, as the real screens gate theirs.
class BareScreen : public core::Screen {
  public:
    // handsDimOverlay picks between the two ways to get a shade: the screen passes its own sprite
    // to build(), or passes null and the snapshot makes one.
    BareScreen(const SnapshotConfig& cfg, bool handsDimOverlay)
        : Screen(cfg.screenName), snapshot(*this, cfg) {
        auto* background = place(solid("bareSea", 768, 1024, kSea), {384, 512}, -1, "background");
        place(solid("bareCharacter", 100, 100, kCharacterGreen), {384, 700}, 1, "character");
        control = place(solid("bareControl", 120, 120, kControlRed), {600, 200}, 5, "redControl");
        // Hidden before the snapshot starts, yet registered for hiding too, so that restoring the
        // earlier visibility can be told from simply showing everything again.
        auto* stowed = place(solid("bareStowed", 60, 60, kControlRed), {150, 200}, 5, "stowed");
        stowed->setVisible(false);
        auto* camera = addSprite("camera.png", {65, 757}, s(), s(), 10, "cameraButton");
        scroll = addChild(std::make_unique<engine::VerticalScrollView>(engine::Size{200, 200},
                                                                       engine::Size{200, 400}),
                          5);
        scroll->setName("sideScroll");
        engine::Sprite* shared = nullptr;
        if (handsDimOverlay) {
            shared = addSprite("All_BG.png", {384, 512}, sx, 1.3f * sy, 9, "giftBackdrop");
            shared->setOpacity(0);
        }
        snapshot.build(camera, shared);
        for (engine::Node* n : {control, stowed}) snapshot.hideInPicture(n);
        snapshot.hideInPicture(scroll);
        // A separate request from hiding. The config decides whether it takes effect: with
        // kShowSnapshot the scroll view stays enabled.
        snapshot.disableWhileShown(scroll);
        onTouches({[this](const engine::Touch& t) {
                       engine::Vec2 p = toLayer(t);
                       // Gates the screen's own controls and the camera. touchPhoto() stays
                       // outside the condition, because share and close have to work precisely
                       // while ready() is false.
                       if (snapshot.ready()) {
                           if (hit(control, p)) ++controlTaps;
                           snapshot.touchCamera(p);
                       }
                       snapshot.touchPhoto(p);
                       return true;
                   },
                   nullptr, nullptr, nullptr});
        squash(background);
    }

    engine::Sprite* place(engine::TexturePtr t, engine::Vec2 at, int z, const char* name) {
        auto* sprite = addChild(std::make_unique<engine::Sprite>(std::move(t)), z);
        // this-> is needed because the parameter at hides the member function of that name.
        sprite->setPosition(this->at(at.x, at.y));
        sprite->setName(name);
        return sprite;
    }

    furniture::Snapshot snapshot;
    engine::Sprite* control = nullptr;
    engine::VerticalScrollView* scroll = nullptr;
    int controlTaps = 0;
};

// A harness on a fresh writable directory whose frames finish saves the way
// the headless app does: in the frame that asked for them.
class SnapshotTest : public ::testing::Test {
  protected:
    SnapshotTest() {
        // The process id keeps parallel runs apart, the serial the tests within one process. It is
        // raised before use, so the first directory ends in -1.
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("shellbright-snapshot-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir);
        fs::create_directories(dir);
        useDir(dir);
    }
    ~SnapshotTest() override {
        // A save still being written must end before its directory goes. Its report is delivered
        // while the game member still exists, since members are destroyed only after this body.
        engine::waitForPendingSaves();
        engine::deliverFinishedSaves();
        fs::remove_all(dir);
    }

    void useDir(const fs::path& d) { engine::services().writableDir = d.string() + "/"; }
    void finishSavesEachFrame() { game.finishSavesEachFrame(); }
    BareScreen* runBare(const SnapshotConfig& cfg, bool handsDimOverlay = false) {
        auto scene = core::sceneWith<BareScreen>(cfg, handsDimOverlay);
        // Taken before the scene is moved away. The move hands over ownership and leaves the
        // screen where it is, so the pointer holds until another scene replaces this one.
        auto* screen = dynamic_cast<BareScreen*>(scene->children()[0].get());
        game.run(std::move(scene));
        return screen;
    }
    // Camera tap, the render on the next frame, the photo 0.5 s later, settled 0.3 s after.
    void snapAndSettle() {
        game.tapNode("cameraButton");
        game.wait(0.5 + 0.3 + 0.05);
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order; sorting lets the result be compared with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    GameHarness game;
    fs::path dir;
};

engine::Sprite* sprite(GameHarness& g, const std::string& name) {
    return dynamic_cast<engine::Sprite*>(g.find(name));
}

// Rows count from the top of the picture, while screens place things from the bottom: design y 700
// is row 1024 - 700 = 324.
Color4B at(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST_F(SnapshotTest, EachScreenRowSavesTheFileAndShowsThePhotoAsItsTableSays) {
    struct Row {
        const SnapshotConfig& cfg;
        bool handsDimOverlay;
        float dimScaleY;
        bool scrollDisabled;
    };
    const Row rows[] = {{makeup::kMakeupSnapshot, false, 1.3f, true},
                        {dressup::kDressupSnapshot, true, 1.3f, true},
                        {show::kShowSnapshot, false, 1.5f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cfg.screenName);
        // Each row needs SNAP at 0, an empty event log and an empty directory, or the checks for
        // one screenshot1.png and one camera sound would count the previous row's as well.
        core::resetGameState();
        game.events.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        finishSavesEachFrame();
        BareScreen* screen = runBare(row.cfg, row.handsDimOverlay);
        furniture::Snapshot& snap = screen->snapshot;
        auto* dim = sprite(game, row.handsDimOverlay ? "giftBackdrop" : "dimOverlay");
        // Compares pointers: a handed overlay is used itself, with no second shade made beside it.
        ASSERT_EQ(snap.dimOverlay, dim);
        EXPECT_FLOAT_EQ(dim->scaleY(), row.dimScaleY);

        game.tapNode("cameraButton");
        EXPECT_EQ(snap.cameraButton->opacity(), 254);
        EXPECT_FALSE(snap.ready());
        EXPECT_EQ(screen->scroll->enabled(), !row.scrollDisabled);
        // The tap has already run the frame that renders, and the hook finished the save in it, so
        // counter, file and flash are checked without a wait.
        ASSERT_EQ(SNAP, 1);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"screenshot1.png"})
            << "complete under its name, no temporary file left";
        EXPECT_EQ(snap.flash->opacity(), 250) << "the flash starts with the render";
        // At 0.3 s the flash is gone and the shade full, but there is no photo. 0.3 + 0.25 = 0.55
        // s passes its 0.5 s delay, and a further 0.35 s makes 0.9 s, past its settling at 0.8 s.
        game.wait(0.3);
        EXPECT_EQ(snap.flash->opacity(), 0);
        EXPECT_EQ(dim->opacity(), 255);
        EXPECT_EQ(snap.photo, nullptr) << "the photo waits 0.5 s";
        game.wait(0.25);
        ASSERT_NE(snap.photo, nullptr);
        EXPECT_EQ(game.events.count("effect", "camera_sound.mp3"), 1);
        game.wait(0.35);
        EXPECT_NEAR(snap.photo->scaleX(), row.cfg.photoScale, 1e-4);
        EXPECT_TRUE(snap.shareButton->visible());
        EXPECT_EQ(snap.photoFrame->imageName(), "Frame.png");

        auto bytes = engine::readFileBytes((dir / "screenshot1.png").string());
        ASSERT_TRUE(bytes);
        auto png = engine::decodePng(*bytes);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, 768);
        EXPECT_EQ(png->height, 1024);
        // Removes the hook added at the top of this pass, so hooks do not pile up from row to row.
        engine::sceneRunner().clearFrameHooks();
    }
}

TEST_F(SnapshotTest, ThePictureHoldsTheSceneAtFullHeightAndNoneOfTheControls) {
    finishSavesEachFrame();
    BareScreen* screen = runBare(makeup::kMakeupSnapshot);
    snapAndSettle();
    auto png = engine::decodePng(*engine::readFileBytes((dir / "screenshot1.png").string()));
    ASSERT_TRUE(png);

    // Colours must match exactly, alpha included, so a flash or shade blended over the scene lands
    // in other.
    int red = 0, green = 0, other = 0;
    // Both start outside the picture, so the first green row replaces them; with no green at all
    // they keep values that fail the checks below.
    int greenTop = 1024, greenBottom = -1;
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x) {
            Color4B c = at(*png, x, y);
            if (c == kControlRed) {
                ++red;
            } else if (c == kCharacterGreen) {
                ++green;
                greenTop = std::min(greenTop, y);
                greenBottom = std::max(greenBottom, y);
            } else if (c != kSea) {
                ++other;
            }
        }
    EXPECT_EQ(red, 0) << "a hidden control shows in the picture";
    // The full 10,000 means the character is neither covered nor squashed; at 0.8 of its height it
    // would have only about 8,000 pixels.
    EXPECT_EQ(green, 100 * 100) << "the scene is in the picture";
    EXPECT_EQ(other, 0) << "camera button, flash or overlay in the picture";
    // Unsquashed: the character at design y 700 spans rows 274–373, not the
    // squashed rows around 362.
    EXPECT_EQ(greenTop, 1024 - 750);
    // The square spans y 650 to 750. Its last row is one less than 1024 - 650 = 374, as rows 274
    // to 373 already make 100.
    EXPECT_EQ(greenBottom, 1024 - 650 - 1);

    // The screen is back as it was: squashed, controls shown, what was hidden still hidden.
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.8f);
    EXPECT_TRUE(screen->control->visible());
    EXPECT_TRUE(screen->snapshot.cameraButton->visible());
    EXPECT_TRUE(screen->scroll->visible());
    EXPECT_FALSE(game.find("stowed")->visible());
    EXPECT_TRUE(screen->snapshot.flash->visible());
}

TEST_F(SnapshotTest, WhileThePhotoShowsOnlyShareAndCloseReact) {
    finishSavesEachFrame();
    BareScreen* screen = runBare(dressup::kDressupSnapshot);
    furniture::Snapshot& snap = screen->snapshot;
    // Shows that the control does react beforehand, so an unchanged count later means the tap was
    // refused.
    game.tapNode("redControl");
    ASSERT_EQ(screen->controlTaps, 1);
    snapAndSettle();

    game.tapNode("redControl");
    game.tapNode("cameraButton");
    // Longer than a whole snapshot takes, so one started by the second camera tap would show in
    // SNAP and in the file events.
    game.wait(1.0);
    EXPECT_EQ(screen->controlTaps, 1);
    EXPECT_EQ(SNAP, 1);
    EXPECT_EQ(game.events.count("file"), 1);
    EXPECT_FALSE(screen->scroll->enabled());

    const std::string path = (dir / "screenshot1.png").string();
    game.tapNode("shareButton");
    game.wait(0.3);
    game.tapNode("shareButton");
    EXPECT_EQ(game.events.count("host", "Share"), 2) << "share works any number of times";
    EXPECT_EQ(game.events.count("host", path), 2);
    EXPECT_EQ(game.events.count("effect", "button_tap.mp3"), 2);

    // Noted before the close sends the photo away, so the same spot can be tapped once share has
    // left it.
    engine::Vec2 sharePlace = game.centreOf("shareButton");
    game.tapNode("closeButton");
    EXPECT_EQ(game.events.count("effect", "closecamera.mp3"), 1);
    EXPECT_TRUE(snap.ready());
    EXPECT_TRUE(screen->scroll->enabled());
    game.wait(0.15);
    EXPECT_NEAR(snap.photo->position().x, 1500 * screen->sx, 1e-3);
    EXPECT_EQ(snap.dimOverlay->opacity(), 0);
    // A tap of the first moments after the close reaches nothing.
    game.tapNode("redControl");
    // ready() is true again already, but that alone is not enough: kSettleSeconds must pass after
    // a close before the screen takes touches.
    EXPECT_EQ(screen->controlTaps, 1);
    game.wait(core::Screen::kSettleSeconds);

    game.tap(sharePlace.x, sharePlace.y);
    EXPECT_EQ(game.events.count("host", "Share"), 2) << "share after close";
    game.tapNode("redControl");
    EXPECT_EQ(screen->controlTaps, 2) << "the screen's buttons react again";
}

TEST_F(SnapshotTest, ASecondSnapshotReusesThePhotoWithTheNewPicture) {
    finishSavesEachFrame();
    BareScreen* screen = runBare(show::kShowSnapshot);
    furniture::Snapshot& snap = screen->snapshot;
    snapAndSettle();
    engine::Sprite* first = snap.photo;
    // A copy, because the same sprite shows the second picture later and a reference could end up
    // compared with itself.
    const engine::Image firstPicture = first->texture()->image();
    game.tapNode("closeButton");
    game.wait(0.4);

    // The scene changes, and leaves the old character's place uncovered.
    game.find("character")->setPosition(200, 300);
    // Nothing is drawn at the character's old place now, so its pixel must be fully transparent; a
    // render target left uncleared would still hold green there.
    game.find("background")->setVisible(false);
    snapAndSettle();
    auto second = engine::decodePng(*engine::readFileBytes((dir / "screenshot2.png").string()));
    ASSERT_TRUE(second);
    EXPECT_EQ(at(*second, 384, 1024 - 700), (Color4B{0, 0, 0, 0}))
        << "the first picture shows through";
    EXPECT_EQ(at(*second, 200, 1024 - 300), kCharacterGreen);
    EXPECT_EQ(snap.photo, first);
    EXPECT_NE(snap.photo->texture()->image().rgba, firstPicture.rgba) << "the new picture";
    EXPECT_NEAR(snap.photo->position().x, 384 * screen->sx, 1e-3) << "back from off-screen";
    EXPECT_NEAR(snap.photo->scaleX(), 0.7f, 1e-4);
    int photos = 0;
    for (auto& child : screen->children()) photos += child->name() == "photo";
    EXPECT_EQ(photos, 1);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png"}));
    EXPECT_EQ(snap.shareButton->runningActionCount(), 1u) << "one pulse, not one per snapshot";
    game.tapNode("shareButton");
    EXPECT_EQ(game.events.count("host", (dir / "screenshot2.png").string()), 1);
}

TEST_F(SnapshotTest, SnapCountsAcrossScreens) {
    finishSavesEachFrame();
    runBare(makeup::kMakeupSnapshot);
    snapAndSettle();
    // The counter and the save hook both outlast the first screen, so this screen's first snapshot
    // is number 2 and does not overwrite the other's file.
    runBare(dressup::kDressupSnapshot);
    snapAndSettle();
    EXPECT_EQ(SNAP, 2);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png"}));
    game.tapNode("shareButton");
    EXPECT_EQ(game.events.count("host", (dir / "screenshot2.png").string()), 1);
}

TEST_F(SnapshotTest, AFailedSaveShowsThePictureWithoutShare) {
    finishSavesEachFrame();
    useDir(dir / "not" / "there");
    BareScreen* screen = runBare(makeup::kMakeupSnapshot);
    furniture::Snapshot& snap = screen->snapshot;
    snapAndSettle();
    EXPECT_TRUE(filesInDir().empty());
    ASSERT_NE(snap.photo, nullptr);
    ASSERT_NE(snap.photo->texture(), nullptr);
    EXPECT_EQ(snap.photo->contentSize().width, 768)
        << "the picture from memory, not a broken frame";
    EXPECT_FALSE(snap.shareOffered());
    EXPECT_FALSE(snap.shareButton->visible());
    // Taps by position, since the button is hidden: its box still tells where share would be.
    engine::Rect shareBox = snap.shareButton->worldBox();
    game.tap(shareBox.midX(), shareBox.midY());
    EXPECT_EQ(game.events.count("host", "Share"), 0);

    game.tapNode("closeButton");
    EXPECT_TRUE(snap.ready());
    game.wait(0.4);

    // The next snapshot saves again, and share comes back with it.
    useDir(dir);
    snapAndSettle();
    // The failed snapshot used up number 1, so this one is screenshot2.png although the directory
    // was empty.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"screenshot2.png"});
    EXPECT_TRUE(snap.shareButton->visible());
    game.tapNode("shareButton");
    EXPECT_EQ(game.events.count("host", (dir / "screenshot2.png").string()), 1);
}

TEST_F(SnapshotTest, ThePhotoWaitsForASlowSaveAndAGoneScreenIgnoresIt) {
    // No save hook: the save's report comes only when the test delivers it.
    BareScreen* screen = runBare(makeup::kMakeupSnapshot);
    game.tapNode("cameraButton");
    // Twice the photo's 0.5 s delay, and still no photo: it needs both the delay and the save's
    // report, and here the report comes last.
    game.wait(1.0);
    EXPECT_EQ(screen->snapshot.photo, nullptr) << "shown before the file is complete";
    engine::waitForPendingSaves();
    engine::deliverFinishedSaves();
    ASSERT_NE(screen->snapshot.photo, nullptr);
    EXPECT_TRUE(screen->snapshot.shareOffered());

    game.tapNode("closeButton");
    game.wait(0.4);
    game.tapNode("cameraButton");
    // One frame lets the render happen and the save begin, so its report is still outstanding when
    // the next screen takes over.
    game.frames(1);
    game.run(core::sceneWith<BareScreen>(show::kShowSnapshot, false));
    game.frames(1);
    engine::waitForPendingSaves();
    // The report now comes for a screen that is gone; the file is complete all the same.
    engine::deliverFinishedSaves();
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png"}));
}

TEST_F(SnapshotTest, AHiddenCameraDoesNotReact) {
    finishSavesEachFrame();
    BareScreen* screen = runBare(show::kShowSnapshot);
    screen->snapshot.cameraButton->setVisible(false);
    game.tapNode("cameraButton");
    // Time enough for a full snapshot, so SNAP at 0 means none was begun.
    game.wait(1.0);
    EXPECT_EQ(SNAP, 0);
    EXPECT_TRUE(screen->snapshot.ready());
}

// The shade still on its way out (the last photo just closed) when the camera
// is tapped: the picture holds the scene, never the shade.
TEST_F(SnapshotTest, APictureNeverHoldsTheShade) {
    finishSavesEachFrame();
    for (bool handsDimOverlay : {false, true}) {
        SCOPED_TRACE(handsDimOverlay);
        // Both passes, with the snapshot's own shade and with a handed one, then write and read
        // screenshot1.png.
        SNAP = 0;
        BareScreen* screen = runBare(makeup::kMakeupSnapshot, handsDimOverlay);
        // Half opaque, so a shade left in the render would tint the scene to colours that match
        // neither constant.
        screen->snapshot.dimOverlay->setOpacity(128);
        snapAndSettle();
        auto png = engine::decodePng(*engine::readFileBytes((dir / "screenshot1.png").string()));
        ASSERT_TRUE(png);
        int other = 0;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x) {
                Color4B c = at(*png, x, y);
                other += c != kSea && c != kCharacterGreen;
            }
        EXPECT_EQ(other, 0);
    }
}

// The family looks for a shared photo in the gallery: when its copy fails,
// the photo says so; a later share that works shows nothing of it.
TEST_F(SnapshotTest, ASharedPhotoWhoseGalleryCopyFailsSaysSoOnThePhoto) {
    finishSavesEachFrame();
    // A plain file takes the folder's path, so making the folder fails. The temporary stream
    // closes at the end of the statement, which puts the file in place before the share.
    std::ofstream(game.gallery) << "a file where the gallery folder should be";
    BareScreen* screen = runBare(makeup::kMakeupSnapshot);
    furniture::Snapshot& snap = screen->snapshot;
    snapAndSettle();
    // The sign is first built when a copy fails. Later it is hidden and not removed, so the
    // pointer taken below serves to the end of the test.
    EXPECT_EQ(game.find("notSavedSign"), nullptr);
    game.tapNode("shareButton");
    game.wait(0.3);
    EXPECT_EQ(game.events.count("gallery", "\"error\":\"cannot make the folder"), 1);

    auto* sign = sprite(game, "notSavedSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->imageName(), "photo_not_saved.png");
    EXPECT_TRUE(sign->visible());
    EXPECT_EQ(sign->opacity(), 255);
    const engine::Rect box = sign->worldBox();
    const engine::Rect photoBox = snap.photo->worldBox();
    const engine::Rect shareBox = snap.shareButton->worldBox();
    // Both boxes are upright, so two opposite corners inside put the whole sign inside.
    EXPECT_TRUE(photoBox.contains({box.minX(), box.minY()}) &&
                photoBox.contains({box.maxX(), box.maxY()}))
        << "on the photo";
    EXPECT_GT(box.minY(), shareBox.maxY()) << "above share, clear of it";
    EXPECT_TRUE(snap.shareButton->visible()) << "share may be tried again";

    game.tapNode("closeButton");
    // Past the moment after a close in which no touch is taken.
    game.wait(0.4);
    // With the file out of the way the folder can be made, so the second share succeeds.
    std::filesystem::remove(game.gallery);
    snapAndSettle();
    EXPECT_FALSE(sign->visible()) << "a new photo starts without it";
    game.tapNode("shareButton");
    game.wait(0.3);
    EXPECT_EQ(game.events.count("gallery", "\"path\""), 1);
    EXPECT_FALSE(sign->visible());
}
