/*
 * Lets a Monkey play random events on a tiny two-room game and checks that runs repeat by seed,
 * that small named nodes are found, and that a missing asset ends the run. Each play() clears the
 * runner and the texture cache, launches a new game, and hands driver, runner, game and seed to
 * the Monkey, whose report the tests compare. Tapping the door swaps one room for the other, and
 * the trap does nothing unless armed.
 */
#include <gtest/gtest.h>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessDriver.h"
#include "engine/backends/headless/Monkey.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Two small named buttons on a big backdrop: "door" leads to a second scene
// and back, "trap" (when armed) loads an image that is not there.
class DoorGame : public Game {
  public:
    bool trapArmed = false;
    int doorTaps = 0;

    void launchFinished() override { sceneRunner().runFirstScene(room("Hall")); }
    void enteredBackground() override { sceneRunner().pause(); }
    void enteringForeground() override { sceneRunner().resume(); }
    std::string globalsJson() const override {
        return "{\"doors\":" + std::to_string(doorTaps) + "}";
    }

  private:
    Sprite* addBox(Node& parent, const char* name, Vec2 at, int w, int h) {
        Image pixels(w, h);
        for (auto& b : pixels.rgba) b = 255;
        auto* box = parent.addChild(
            std::make_unique<Sprite>(textureCache().put(std::string(name) + ".png", pixels)));
        box->setName(name);
        box->setPosition(at);
        return box;
    }

    // Builds a room from scratch. The next room is made when its door is tapped, not here, so the
    // two rooms can lead to each other without endless recursion.
    std::unique_ptr<Scene> room(const char* name) {
        auto scene = std::make_unique<Scene>();
        scene->setName(name);
        // The backdrop fills the screen and has an empty name, unlike the two boxes that matter.
        addBox(*scene, "", {384, 512}, 768, 1024);
        Sprite* door = addBox(*scene, "door", {100, 900}, 40, 40);
        Sprite* trap = addBox(*scene, "trap", {600, 100}, 40, 40);
        const bool inHall = std::string(name) == "Hall";
        listenForTouches(*door, {.began = [this, door, inHall](const Touch& t) {
            // The boxes are direct children of an unscaled scene, so the touch location can be
            // compared without conversion.
            if (!door->boundingBox().contains(t.location)) return false;
            ++doorTaps;
            sceneRunner().replaceScene(room(inHall ? "Garden" : "Hall"), 0.2);
            return true;
        }});
        listenForTouches(*trap, {.began = [this, trap](const Touch& t) {
            if (!trapArmed || !trap->boundingBox().contains(t.location)) return false;
            // No picture of this name is ever put in the cache, which is what sets off the missing
            // asset error.
            trap->addChild(std::make_unique<Sprite>("not-there.png"));
            return true;
        }});
        return scene;
    }
};

class MonkeyTest : public ::testing::Test {
  protected:
    void TearDown() override {
        sceneRunner().reset();
        textureCache().clear();
    }

    // Starting from an empty runner and cache keeps one run from affecting the next, as the
    // same-seed test needs. The scene left in the runner afterwards has listeners that point at
    // the local game, so a reset must come before anything ticks the runner again; the next play()
    // and TearDown both begin with one.
    MonkeyReport play(uint64_t events, uint64_t seed, bool armed = false) {
        sceneRunner().reset();
        textureCache().clear();
        DoorGame game;
        game.trapArmed = armed;
        game.launchFinished();
        HeadlessDriver driver(game, sceneRunner());
        return Monkey(driver, sceneRunner(), game, seed).run(events);
    }
};

}  // namespace

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameEventsAndAnotherSeedOthers) {
    MonkeyReport first = play(400, 7);
    MonkeyReport again = play(400, 7);
    MonkeyReport other = play(400, 8);
    EXPECT_EQ(monkeySummary(first), monkeySummary(again));
    // The trail is compared rather than the summary, to show that the events themselves differ.
    EXPECT_NE(first.trail, other.trail);
    EXPECT_EQ(first.events, 400u);
    EXPECT_EQ(first.error, "");
    EXPECT_GT(first.secondsPlayed, 0);
}

TEST_F(MonkeyTest, FindsTheSmallNamedThingsOnScreenAndGoesWhereTheyLead) {
    MonkeyReport report = play(400, 7);
    // Both rooms entered many times: the 40-point door is under a fifth of a percent of the screen.
    EXPECT_GT(report.screens["Hall"], 5);
    EXPECT_GT(report.screens["Garden"], 5);
}

TEST_F(MonkeyTest, StopsAtTheEventThatLoadsAMissingAsset) {
    MonkeyReport report = play(2000, 7, true);
    // 2000 is an upper limit; the run must end early, and its event count is then the number of
    // the event that failed.
    EXPECT_LT(report.events, 2000u);
    EXPECT_EQ(report.error,
              "event " + std::to_string(report.events) + ": missing asset 'not-there.png'");
    EXPECT_NE(monkeySummary(report).find("result: FAULT at event"), std::string::npos);
}
