// The grown-ups' gate in front of the title: the ways out of the game wait for
// a right answer typed on its number buttons; adverts and leaving do not.

#include <filesystem>
#include <fstream>
#include <functional>

#include "../support/GameHarness.h"
#include "engine/scene/Sprite.h"
#include "platform/HostBridge.h"
#include "shell/HelloWorld.h"

namespace {

// Shows the title with the gate switched on. The helpers answer by tapping where the gate says its
// keys are, and read the question and the locked sign from the overlay's nodes by name.
class GateTest : public testing::Test {
  protected:
    void SetUp() override {
        // GoogleTest builds the fixture, and with it `game`, before it calls SetUp, so the setting
        // is changed on a harness that already exists.
        engine::services().settings.grownUpsGate = true;
        game.run(shell::HelloWorld::scene());
        game.wait(1.0);
    }

    engine::GrownUpsGate& gate() { return engine::grownUpsGate(); }
    // Taps the digits from left to right with no confirming key, so the gate has to judge the
    // answer by itself once the digits are in. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void type(int n) {
        for (char digit : std::to_string(n)) {
            auto at = gate().keyCentre(digit - '0');
            ASSERT_TRUE(at.has_value());
            game.tap(at->x, at->y);
        }
    }
    void answer() { type(gate().shownAnswer().value_or(0)); }
    void answerWrongly() {
        const int right = gate().shownAnswer().value_or(0);
        // Changes the last digit only and never carries, so the wrong answer has as many digits as
        // the right one: 12 becomes 13, but 19 becomes 18 and 99 becomes 98, not 100.
        type(right % 10 == 9 ? right - 1 : right + 1);
    }
    void tapClose() {
        auto at = gate().closeCentre();
        ASSERT_TRUE(at.has_value());
        game.tap(at->x, at->y);
    }
    // The pictures of the question's words, as the player sees them.
    std::vector<std::string> questionWords() const {
        // The question node holds lines and each line holds tiles, so the names come out in
        // reading order. With no question up the list is empty.
        std::vector<std::string> words;
        engine::Node* question = engine::sceneRunner().overlay().findByName("gateQuestion");
        if (!question) return words;
        for (auto& line : question->children())
            for (auto& tile : line->children())
                words.push_back(dynamic_cast<engine::Sprite&>(*tile).imageName());
        return words;
    }
    bool lockedSignShows() const {
        engine::Node* sign = engine::sceneRunner().overlay().findByName("gateLockedSign");
        return sign && sign->visible();
    }

    GameHarness game;
};

TEST_F(GateTest, EveryWayOutWaitsForTheRightAnswer) {
    struct Way {
        const char* name;
        std::function<void(GameHarness&)> ask;
        const char* ev;
        const char* needle;
    };
    const Way ways[] = {
        {"more games", [](GameHarness& g) { g.tapNode("moreButton"); }, "host", "showMoreGames"},
        {"store link", [](GameHarness&) { platform::openStoreLink("https://store.example/app"); },
         "url", "https://store.example/app"},
        {"share", [](GameHarness&) { platform::kivShowShare(); }, "host", "\"Share\""},
    };
    // All three ways run in one game. Each ends with a right answer, so the single wrong answers
    // never make three in a row, and the needles keep the counts apart.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.ask(game);
        // A second request while the gate is up is dropped, not queued.
        way.ask(game);
        game.frames();
        ASSERT_TRUE(gate().isUp());
        EXPECT_EQ(game.events.count(way.ev, way.needle), 0);
        const std::vector<std::string> asked = questionWords();
        EXPECT_FALSE(asked.empty());
        answerWrongly();
        EXPECT_TRUE(gate().isUp());
        EXPECT_EQ(game.events.count(way.ev, way.needle), 0);
        EXPECT_NE(questionWords(), asked) << "a wrong answer brings another question";
        answer();
        // A queued second request would keep the gate up here or raise the count to 2 during the
        // wait below.
        EXPECT_FALSE(gate().isUp());
        EXPECT_EQ(game.events.count(way.ev, way.needle), 1);
        game.wait(1.0);
        EXPECT_EQ(game.events.count(way.ev, way.needle), 1);
    }
}

TEST_F(GateTest, ThreeWrongAnswersInARowLockTheButtonsForAWhileOnTheGamesClock) {
    game.tapNode("moreButton");
    answerWrongly();
    answerWrongly();
    // Closing and asking again does not start the count afresh.
    tapClose();
    game.tapNode("moreButton");
    EXPECT_FALSE(gate().lockedOut());
    // The third in a row: two before the gate was closed and one after it was opened again.
    answerWrongly();
    EXPECT_TRUE(gate().lockedOut());
    EXPECT_TRUE(lockedSignShows());
    // During the lockout even `answer()` lets nothing out, and the gate stays up.
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 0);
    EXPECT_TRUE(gate().isUp());

    // Nor does closing and asking again lift the lockout.
    tapClose();
    game.tapNode("moreButton");
    EXPECT_TRUE(gate().lockedOut());
    // This wait and the one of 1 s below add up to the whole lockout, so the first answer comes
    // while the buttons are still locked and the last one after they are free.
    game.wait(engine::GrownUpsGate::kLockoutSeconds - 1.0);
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 0);
    game.wait(1.0);
    EXPECT_FALSE(gate().lockedOut());
    EXPECT_FALSE(lockedSignShows());
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
}

TEST_F(GateTest, TheXAndTheBackKeyCloseItAndLetNothingOut) {
    game.tapNode("moreButton");
    tapClose();
    EXPECT_FALSE(gate().isUp());
    game.tapNode("moreButton");
    // The title would ask to leave on the back key; the gate keeps it.
    game.backKey();
    EXPECT_FALSE(gate().isUp());
    game.wait(1.0);
    // Counted without a needle, so neither the closed request nor a request to leave may have
    // reached the host.
    EXPECT_EQ(game.events.count("host"), 0);

    // A closed request never comes back: the next right answer lets one out.
    game.tapNode("moreButton");
    answer();
    // Three requests were made and two were closed, so exactly 1 shows that the closed ones were
    // dropped.
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
    game.backKey();
    EXPECT_EQ(game.events.count("host", "exitByBackKey"), 1);
}

TEST_F(GateTest, TheTitleGoesOnBehindItButHearsNoTouch) {
    game.tapNode("moreButton");
    // Taken after the gate is up, so a sound from the tap that opened it is not held against the
    // taps below.
    const int taps = game.events.count("effect", "tapbutton.mp3");
    const engine::Vec2 fishBefore = game.find("fish[1]")->position();
    const engine::Vec2 play = game.centreOf("playButton");
    game.tap(play.x, play.y);
    game.tapNode("moreButton");
    game.wait(0.5);
    // The fish has moved on, so the scene behind is still running. The unchanged opacity, sound
    // count and scene count show that only its touches are cut off.
    EXPECT_NE(game.find("fish[1]")->position(), fishBefore);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(game.find("playButton"))->opacity(), 255);
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), taps);
    EXPECT_EQ(game.events.count("scene"), 1);
    EXPECT_TRUE(gate().isUp());
}

TEST_F(GateTest, AdvertsAndLeavingPassUngated) {
    platform::kivShowInterstitialAds();
    platform::kivShowApplovinVideoAds();
    platform::kivShowPopupAds();
    platform::kivExitByBackKey();
    // Checked before any frame has run, so these calls must not raise the gate even for a moment.
    EXPECT_FALSE(gate().isUp());
    for (const char* method :
         {"showInterstitial", "showApplovinVedioAds", "showPopupAds", "exitByBackKey"})
        EXPECT_EQ(game.events.count("host", method), 1) << method;
}

TEST_F(GateTest, SwitchedOffEveryWayOutPassesStraightThrough) {
    // Switched off after the title is already up, so the setting must be obeyed when a request is
    // made and not only when the scene is built.
    engine::services().settings.grownUpsGate = false;
    game.tapNode("moreButton");
    platform::openStoreLink("https://store.example/app");
    platform::kivShowShare();
    EXPECT_FALSE(gate().isUp());
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
    EXPECT_EQ(game.events.count("url", "https://store.example/app"), 1);
    EXPECT_EQ(game.events.count("host", "\"Share\""), 1);
}

TEST_F(GateTest, TwoSharesOfOneSnapshotKeepTwoPicturesInTheGallery) {
    namespace fs = std::filesystem;
    // A folder beside the gallery, not inside it, so that the snapshot is not counted among the
    // gallery's files below.
    const fs::path data = fs::path(game.gallery + "_data");
    fs::create_directories(data);
    engine::services().writableDir = data.string() + "/";
    SNAP = 4;
    const std::string snapshot = (data / "screenshot4.png").string();
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // first share reads them.
    std::ofstream(snapshot, std::ios::binary) << "the snapshot's bytes";

    for (int share = 0; share < 2; ++share) {
        platform::kivShowShare();
        game.frames();
        // Checked with the gate up: 0 on the first pass and 1 on the second, so a picture reaches
        // the gallery only after the right answer.
        EXPECT_EQ(game.events.count("gallery"), share);
        answer();
    }
    EXPECT_EQ(game.events.count("host", R"("gallery":")" + game.gallery + "\""), 2);
    // The needle stops where the value of `path` begins, because both shares have the same source
    // file but each copy gets a path of its own.
    EXPECT_EQ(game.events.count("gallery", R"("file":")" + snapshot + R"(","path":")"), 2);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(game.gallery)) kept.push_back(entry.path());
    // Two files mean that the second share did not overwrite the first, though both came from the
    // same snapshot.
    ASSERT_EQ(kept.size(), 2u);
    for (const fs::path& p : kept) {
        std::ifstream in(p, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the snapshot's bytes");
    }
    // The snapshot keeps its full size, so sharing copies it and does not move it away.
    EXPECT_EQ(fs::file_size(snapshot), std::string("the snapshot's bytes").size());
    fs::remove_all(data);
}

}  // namespace
