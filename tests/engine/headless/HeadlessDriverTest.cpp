/*
 * Plays scripts through the headless driver against a small game of one scene, and checks the
 * frames that pass, the touches that arrive, the scene's JSON dump and the replies. Scene runner
 * and texture cache are shared by the whole process, so the fixture resets the runner before
 * launching the game and clears both afterwards. Each play() makes a new driver over the same
 * runner and game: clock, fish and touch counts carry on from one call to the next, and several
 * tests rely on that.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>

#include "engine/action/Actions.h"
#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessDriver.h"
#include "engine/backends/headless/SceneDump.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A stage squashed to half size about the screen centre, with a fish that
// swims right for a second and counts the touches that reach it.
class FishGame : public Game {
  public:
    // Counts only touches that begin on the fish. Moves and ends follow only for those, since the
    // answer from began decides whether the touch is taken.
    int touchesBegun = 0;
    int touchesEnded = 0;
    std::vector<Vec2> moves;
    bool backgrounded = false;

    void launchFinished() override {
        auto scene = std::make_unique<Scene>();
        scene->setName("FishScene");
        auto* stage = scene->makeChild<Layer>();
        stage->setName("stage");
        // The scale works about the screen's centre (384, 512), so a point on the stage shows at
        // half its distance from there: (684, 112) appears at (534, 312).
        stage->setScale(0.5f);
        Image pixels(40, 20);
        for (auto& b : pixels.rgba) b = 255;
        auto* fish =
            stage->addChild(std::make_unique<Sprite>(textureCache().put("fish.png", pixels)));
        fish->setName("fish");
        fish->setPosition(84, 112);
        fish->runAction(moveTo(1.0, {684, 112}));
        auto* front = stage->addChild(std::make_unique<Node>(), 2);
        front->setName("front");
        // 12.34 has no exact float, so it reads back equal only if the dump writes enough digits.
        front->setRotation(12.34f);
        front->setVisible(false);
        // Added last but with the lowest z, so a dump in order of adding would differ from one
        // sorted by z.
        stage->addChild(std::make_unique<Node>(), -1)->setName("back");
        listenForTouches(*fish,
                         {
                             .began =
                                 [this, fish](const Touch& t) {
                                     // The bounding box is in the parent's space, so the touch is
                                     // brought into the stage's space first; the raw screen
                                     // location would miss a fish on the half-size stage.
                                     bool hit = fish->boundingBox().contains(
                                         fish->parent()->touchToNodeSpace(t.location));
                                     touchesBegun += hit;
                                     return hit;
                                 },
                             .moved = [this](const Touch& t) { moves.push_back(t.location); },
                             .ended = [this](const Touch&) { ++touchesEnded; },
                         });
        sceneRunner().runFirstScene(std::move(scene));
    }
    void enteredBackground() override {
        backgrounded = true;
        sceneRunner().pause();
    }
    void enteringForeground() override {
        backgrounded = false;
        sceneRunner().resume();
    }
    std::string globalsJson() const override {
        return "{\"touches\":" + std::to_string(touchesEnded) + "}";
    }
};

class HeadlessDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sceneRunner().reset();
        game.launchFinished();
    }
    void TearDown() override {
        sceneRunner().reset();
        textureCache().clear();
    }

    // Runs script lines answering each one, as with --script -.
    std::vector<std::string> play(const std::string& script, DriverOptions options = {}) {
        HeadlessDriver driver(game, sceneRunner(), std::move(options));
        std::istringstream in(script);
        std::ostringstream out, err;
        driver.play(in, out, err, true);
        EXPECT_EQ(err.str(), "");
        std::vector<std::string> replies;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) replies.push_back(line);
        return replies;
    }

    unsigned long long frames() const { return sceneRunner().frameCount(); }
    Node* fish() { return sceneRunner().runningScene()->findByName("fish"); }

    FishGame game;
};

// Searches depth first and gives the first match, or null. The pointer reaches into the parsed
// document, so the document must outlive it.
const rapidjson::Value* findNode(const rapidjson::Value& node, const char* name) {
    if (node["name"] == name) return &node;
    for (auto& child : node["children"].GetArray())
        if (auto* found = findNode(child, name)) return found;
    return nullptr;
}

std::vector<double> numbers(const rapidjson::Value& array) {
    std::vector<double> out;
    for (auto& v : array.GetArray()) out.push_back(v.GetDouble());
    return out;
}

}  // namespace

// Time is rounded to the nearest frame: 0.01 s is 0.6 of a frame and gives 1, 0.008 s is 0.48 and
// gives 0. The cases share one run, so each looks only at the difference it makes.
TEST_F(HeadlessDriverTest, WaitAdvancesWholeFramesOfOneSixtiethSecond) {
    const struct {
        const char* line;
        unsigned long long frames;
    } cases[] = {
        {"wait 1", 60}, {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0.008", 0}, {"wait 0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        unsigned long long before = frames();
        double timeBefore = sceneRunner().gameTime();
        play(c.line);
        EXPECT_EQ(frames() - before, c.frames);
        EXPECT_NEAR(sceneRunner().gameTime() - timeBefore, c.frames / 60.0, 1e-9);
    }
}

TEST_F(HeadlessDriverTest, OneSecondActionEndsExactlyAfterWaitOne) {
    play("wait 1");
    // Compared exactly: sixty steps of 1/60 must reach the target and drop the action, with no
    // rounding remainder left for a sixty-first frame.
    EXPECT_EQ(fish()->position(), (Vec2{684, 112}));
    EXPECT_EQ(fish()->runningActionCount(), 0u);
}

TEST_F(HeadlessDriverTest, BackgroundStopsTheClockUntilForeground) {
    // After half a second the fish is at (384, 112) on the stage and (384, 312) on screen, just
    // where the tap lands, so only the pause keeps the touch from counting.
    play("wait 0.5\nbackground\nwait 1\ntap 384 312");
    EXPECT_TRUE(game.backgrounded);
    unsigned long long stopped = frames();
    Vec2 where = fish()->position();
    play("wait 1");
    EXPECT_EQ(frames(), stopped);
    EXPECT_EQ(fish()->position(), where);
    EXPECT_EQ(game.touchesBegun, 0);

    play("foreground\nwait 0.5");
    EXPECT_EQ(frames(), stopped + 30);
    EXPECT_EQ(fish()->position(), (Vec2{684, 112}));
}

TEST_F(HeadlessDriverTest, TapIsDeliveredWhereThePlayerSeesTheNode) {
    play("wait 1");
    // The fish sits at (684, 112) on a half-size stage: on screen it is at (534, 312).
    play("tap 684 112");
    EXPECT_EQ(game.touchesBegun, 0);
    unsigned long long before = frames();
    play("tap 534 312");
    EXPECT_EQ(frames() - before, 2u);
    EXPECT_EQ(game.touchesBegun, 1);
    EXPECT_EQ(game.touchesEnded, 1);
}

TEST_F(HeadlessDriverTest, DragMovesOnceAFrameAndEndsOnTheEndPoint) {
    play("wait 1");
    unsigned long long before = frames();
    play("drag 534 312 534 712 0.25");
    // One frame to press, 15 moves for 0.25 s at 60 a second, one frame to release. Each move
    // covers 400 / 15 ≈ 26.67, so the first is at y 338.67, and the last lands exactly on the end
    // point.
    EXPECT_EQ(frames() - before, 1u + 15u + 1u);
    ASSERT_EQ(game.moves.size(), 15u);
    EXPECT_NEAR(game.moves[0].y, 312 + 400.0 / 15, 1e-3);
    EXPECT_EQ(game.moves.back(), (Vec2{534, 712}));
    EXPECT_EQ(game.touchesEnded, 1);
}

TEST_F(HeadlessDriverTest, DumpShowsBoxesInWindowDesignSpace) {
    play("wait 1");
    std::string json = dumpRunningSceneJson();
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(json.c_str()).HasParseError()) << json;
    EXPECT_EQ(doc["name"], "FishScene");
    EXPECT_EQ(doc["type"], "Scene");

    const rapidjson::Value* node = findNode(doc, "fish");
    ASSERT_NE(node, nullptr);
    const rapidjson::Value& f = *node;
    EXPECT_EQ(f["type"], "Sprite");
    EXPECT_EQ(f["image"], "fish.png");
    // The position is in the parent's space and so is not halved, while the box below has gone
    // through the stage's scale.
    EXPECT_EQ(numbers(f["pos"]), (std::vector<double>{684, 112}));
    EXPECT_EQ(numbers(f["anchor"]), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(numbers(f["scale"]), (std::vector<double>{1, 1}));
    EXPECT_EQ(f["rot"].GetDouble(), 0);
    EXPECT_EQ(f["opacity"].GetInt(), 255);
    EXPECT_TRUE(f["visible"].GetBool());
    EXPECT_EQ(f["z"].GetInt(), 0);
    // 40 × 20 at half size, centred on (534, 312).
    EXPECT_EQ(numbers(f["box"]), (std::vector<double>{524, 307, 20, 10}));

    const rapidjson::Value* stage = findNode(doc, "stage");
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> order;
    for (auto& child : (*stage)["children"].GetArray()) order.push_back(child["name"].GetString());
    EXPECT_EQ(order, (std::vector<std::string>{"back", "fish", "front"}));
    EXPECT_EQ((*findNode(doc, "back"))["image"], "");
    // Values read back as the very floats the game set.
    EXPECT_EQ((*findNode(doc, "front"))["rot"].GetFloat(), 12.34f);
    EXPECT_FALSE((*findNode(doc, "front"))["visible"].GetBool());
}

// Each byte that cannot be part of valid UTF-8 becomes its own U+FFFD: a lone 0xFF gives one, a
// surrogate encoded in three bytes gives three, an overlong pair gives two.
TEST(SceneDump, IsValidJsonWhateverBytesTheNamesHold) {
    Scene root;
    root.setName("scene\xFF");
    auto* icon = root.addChild(
        std::make_unique<Sprite>(textureCache().put("newgame-icon:7\xC0\xAF", Image(2, 2))));
    icon->setName("icon\xED\xA0\x80\"");
    const std::string json = dumpSceneJson(root);
    rapidjson::Document doc;
    // Without this flag RapidJSON lets broken UTF-8 in strings pass, and the parse would prove
    // nothing about the encoding.
    ASSERT_FALSE(doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str()).HasParseError())
        << json;
    EXPECT_EQ(doc["name"], "scene\uFFFD");
    EXPECT_EQ(doc["children"][0]["name"], "icon\uFFFD\uFFFD\uFFFD\"");
    EXPECT_EQ(doc["children"][0]["image"], "newgame-icon:7\uFFFD\uFFFD");
}

TEST_F(HeadlessDriverTest, AnswersEachCommandOnceAndNamesBadLines) {
    auto replies = play(
        "# the fish swims\n"
        "wait 1\n"
        "jump 3\n"
        "\n"
        "tap 534 312   # on the fish\n"
        "globals -\n"
        "dump /no/such/dir/tree.json\n"
        "shot fish.png\n");
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0], "ok");
    EXPECT_EQ(replies[1], "error: line 3: unknown command 'jump'");
    EXPECT_EQ(replies[2], "ok");
    EXPECT_EQ(replies[3], "{\"touches\":1}");
    EXPECT_EQ(replies[4], "error: line 7: cannot write '/no/such/dir/tree.json'");
    // The driver goes on after errors; a shot without a renderer says so.
    EXPECT_EQ(replies[5], "error: line 8: this run has no renderer");
}

TEST_F(HeadlessDriverTest, AMarkInFrontOfTheScriptIsReadPastAndNamesComeBackEscaped) {
    // The script starts with the three bytes of a UTF-8 byte order mark; left in, they would make
    // the first command an unknown word. The escape byte in the file name comes back as plain
    // text, so a terminal showing the reply does not act on it.
    auto replies = play("\xEF\xBB\xBFwait 1\ndump /no/such/\x1b[2J.json\n");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], "ok");
    EXPECT_EQ(replies[1], "error: line 2: cannot write '/no/such/\\u001b[2J.json'");
}

TEST_F(HeadlessDriverTest, PaintsOnlyWhenAskedUnlessEveryFrameIsDrawn) {
    int paints = 0;
    auto countingPainter = [&paints](SceneRunner&, Image&) { ++paints; };
    std::string shot = ::testing::TempDir() + "headless-driver-shot.png";

    // These lines run 60 + 2 + 8 frames, and none is painted, as the first option is off.
    play("wait 1\ntap 100 100\ndrag 1 1 2 2 0.1", {false, countingPainter});
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(play("shot " + shot, {false, countingPainter}), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(paints, 1);

    paints = 0;
    play("wait 1", {true, countingPainter});
    EXPECT_EQ(paints, 60);
}
