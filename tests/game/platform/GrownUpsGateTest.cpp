// The grown-ups' gate in front of the title: the ways out of the game wait for
// a right answer typed on its number buttons; adverts and leaving do not.

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "../support/GameHarness.h"
#include "engine/scene/Sprite.h"
#include "platform/HostBridge.h"
#include "shell/HelloWorld.h"

namespace {

engine::GrownUpsGate& theGate() {
    return engine::grownUpsGate();
}

// A failed ASSERT returns only from this helper, not from the test that called it, so the test
// runs on.
void tapAt(GameHarness& game, std::optional<engine::Vec2> at) {
    ASSERT_TRUE(at.has_value());
    game.tap(at->x, at->y);
}

// Off by one in the units, as many digits as the right answer, and handed in.
void answerWrongly(GameHarness& game) {
    // Stepping down from a 9 avoids a carry: 47 becomes 48, but 99 becomes 98 and not 100, whose
    // third digit would already count as a wrong answer before the tick is tapped.
    const int right = theGate().shownAnswer().value_or(0);
    for (char digit : std::to_string(right % 10 == 9 ? right - 1 : right + 1))
        tapAt(game, theGate().keyCentre(digit - '0'));
    tapAt(game, theGate().enterCentre());
}

// The harness is a member, so it exists before SetUp runs, and gtest builds a new fixture for each
// test. The helpers look up the buttons and the answer at the moment of each call, so they follow
// the question now showing.
class GateTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::services().settings.grownUpsGate = true;
        game.run(shell::HelloWorld::scene());
        game.wait(1.0);
    }

    engine::GrownUpsGate& gate() { return engine::grownUpsGate(); }
    void typeDigits(const std::string& digits) {
        for (char digit : digits) {
            auto at = gate().keyCentre(digit - '0');
            ASSERT_TRUE(at.has_value());
            game.tap(at->x, at->y);
        }
    }
    void tapEnter() {
        auto at = gate().enterCentre();
        ASSERT_TRUE(at.has_value());
        game.tap(at->x, at->y);
    }
    void type(int n) {
        typeDigits(std::to_string(n));
        tapEnter();
    }
    // Reads the answer afresh each time, because a wrong answer replaces the question.
    void answer() { type(gate().shownAnswer().value_or(0)); }
    // The leading colons are needed: inside the class this method hides the free function of the
    // same name.
    void answerWrongly() { ::answerWrongly(game); }
    void tapClose() {
        auto at = gate().closeCentre();
        ASSERT_TRUE(at.has_value());
        game.tap(at->x, at->y);
    }
    // The pictures of the question's words, as the player sees them.
    std::vector<std::string> questionWords() const {
        std::vector<std::string> words;
        // With no question up the list is empty. Otherwise it holds the image names line by line,
        // so comparing two lists tells whether the question changed. A tile that is not a Sprite
        // makes the cast throw, which fails the test.
        engine::Node* question = engine::sceneRunner().overlay().findByName("gateQuestion");
        if (!question) return words;
        for (auto& line : question->children())
            for (auto& tile : line->children())
                words.push_back(dynamic_cast<engine::Sprite&>(*tile).imageName());
        return words;
    }
    // The sign may be in the tree but hidden, so finding it is not enough.
    bool lockedSignShows() const {
        engine::Node* sign = engine::sceneRunner().overlay().findByName("gateLockedSign");
        return sign && sign->visible();
    }

    GameHarness game;
};

TEST_F(GateTest, EveryWayOutWaitsForTheRightAnswer) {
    // One way out: ask makes the request, and ev with needle picks out the event that shows it got
    // through. Each needle differs, so every way starts from a count of 0.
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
        EXPECT_FALSE(gate().isUp());
        EXPECT_EQ(game.events.count(way.ev, way.needle), 1);
        // Two requests were made and one event came. The extra second would bring out a second one
        // that had only been delayed.
        game.wait(1.0);
        EXPECT_EQ(game.events.count(way.ev, way.needle), 1);
    }
}

// The wrong answers are counted across closings: two, then a close, then the third locks. While
// locked, even the right answer lets nothing out and leaves the gate up.
TEST_F(GateTest, ThreeWrongAnswersInARowLockTheButtonsForAWhileOnTheGamesClock) {
    game.tapNode("moreButton");
    answerWrongly();
    answerWrongly();
    // Closing and asking again does not start the count afresh.
    tapClose();
    game.tapNode("moreButton");
    EXPECT_FALSE(gate().lockedOut());
    answerWrongly();
    EXPECT_TRUE(gate().lockedOut());
    EXPECT_TRUE(lockedSignShows());
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 0);
    EXPECT_TRUE(gate().isUp());

    // Nor does closing and asking again lift the lockout.
    tapClose();
    game.tapNode("moreButton");
    EXPECT_TRUE(gate().lockedOut());
    // Stops one second short of the first lockout's end, 29 of 30 s, to show that the right answer
    // still fails there; the next wait completes it.
    game.wait(engine::GrownUpsGate::kLockoutSeconds[0] - 1.0);
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 0);
    game.wait(1.0);
    EXPECT_FALSE(gate().lockedOut());
    EXPECT_FALSE(lockedSignShows());
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
}

TEST_F(GateTest, TheAnswerCountsOnlyWhenTheTickHandsItInAndADigitTooManyIsWrong) {
    game.tapNode("moreButton");
    const std::string right = std::to_string(gate().shownAnswer().value_or(0));
    // The right digits alone do nothing, even after a second; only the tick hands them in.
    typeDigits(right);
    game.wait(1.0);
    EXPECT_TRUE(gate().isUp());
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 0);
    // A third digit on the two typed ones: a new question, the slots empty.
    typeDigits("5");
    // The count of wrong answers is kept in the store, which is how it can outlast a run. Here it
    // goes 1, 2 and then back to 0 on the right answer.
    EXPECT_EQ(engine::services().store->getInt(engine::GrownUpsGate::kWrongKey), 1);
    EXPECT_EQ(engine::sceneRunner().overlay().findByName("gateDigit"), nullptr);
    // The tick on nothing typed is wrong too.
    tapEnter();
    EXPECT_EQ(engine::services().store->getInt(engine::GrownUpsGate::kWrongKey), 2);
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
    EXPECT_EQ(engine::services().store->getInt(engine::GrownUpsGate::kWrongKey), 0);
}

TEST_F(GateTest, EveryButtonSoundsUnderTheFingerWhileTheSoundIsOn) {
    game.tapNode("moreButton");
    const auto presses = [this] { return game.events.count("effect", "button_press.mp3"); };
    // One digit and the tick make two presses. The answer has two digits, so this one is wrong,
    // and the gate stays up for the silent half of the test.
    typeDigits("4");
    tapEnter();
    EXPECT_EQ(presses(), 2);
    MUSIC = 0;
    typeDigits("4");
    tapClose();
    EXPECT_EQ(presses(), 2);
}

TEST_F(GateTest, EachLockoutAfterTheFirstComesAfterOneWrongAnswerAndLastsLonger) {
    game.tapNode("moreButton");
    for (int i = 0; i < engine::GrownUpsGate::kTriesBeforeLockout; ++i) answerWrongly();
    // Three wrong answers bring the first lockout; after that, a single one brings the next. The
    // lengths climb from 30 s to 3600 s and stay there, hence the last value twice. Each round
    // checks half a second before the end and at the end, then answers wrongly to start the next,
    // so the loop leaves a lockout of 3600 s running.
    for (int length : {30, 120, 600, 3600, 3600}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(gate().lockedOut());
        game.wait(length - 0.5);
        EXPECT_TRUE(gate().lockedOut());
        game.wait(0.5);
        ASSERT_FALSE(gate().lockedOut());
        answerWrongly();
    }
    // A right answer starts the count afresh: three tries, then 30 s.
    game.wait(3600);
    answer();
    game.tapNode("moreButton");
    answerWrongly();
    answerWrongly();
    EXPECT_FALSE(gate().lockedOut());
    answerWrongly();
    // 30 s is enough only if the ladder went back to its first step; otherwise this lockout would
    // last 3600 s.
    game.wait(30);
    EXPECT_FALSE(gate().lockedOut());
}

// Quitting and starting again gives no fresh tries: the lockout ends on the
// wall clock, whether the game ran meanwhile or not.
TEST(GateAcrossRuns, TheTriesAndTheLockoutOutliveTheGame) {
    // The store outlives every harness below. Each block is one run of the game, and the harness's
    // end at the closing brace stands for quitting.
    auto kept = engine::makeMemoryStore();
    double wall = 1.9e9;
    auto start = [&wall](GameHarness& game) {
        engine::services().settings.grownUpsGate = true;
        // The clock reads wall by reference, so changing the variable between runs moves the time.
        // It stands still during game.wait, so within a run the lockout has to run down on the
        // game's own clock.
        theGate().setWallClock([&wall] { return wall; });
        game.run(shell::HelloWorld::scene());
        game.wait(1.0);
        game.tapNode("moreButton");
    };
    {
        GameHarness game(kept.get());
        start(game);
        answerWrongly(game);
        answerWrongly(game);
    }
    {
        GameHarness game(kept.get());
        start(game);
        EXPECT_FALSE(theGate().lockedOut());
        answerWrongly(game);
        EXPECT_TRUE(theGate().lockedOut()) << "the third wrong answer in a row, across runs";
    }
    wall += 20;
    {
        GameHarness game(kept.get());
        start(game);
        EXPECT_TRUE(theGate().lockedOut());
        // 20 of the 30 s passed between the runs, so 10 s are left: still locked after 9 s, open
        // after 11 s.
        game.wait(9.0);
        EXPECT_TRUE(theGate().lockedOut());
        game.wait(2.0);
        EXPECT_FALSE(theGate().lockedOut());
        // The next lockout is the second of the ladder, kept as well.
        answerWrongly(game);
        EXPECT_TRUE(theGate().lockedOut());
    }
    // A clock put back a day does not stretch the two minutes.
    wall -= 86400;
    {
        GameHarness game(kept.get());
        start(game);
        EXPECT_TRUE(theGate().lockedOut());
        // The second lockout lasts 120 s, so it still holds at 118 s and is over at 121 s.
        // Measured only against an end time stored before the clock went back, it would last 86400
        // s longer.
        game.wait(118.0);
        EXPECT_TRUE(theGate().lockedOut());
        game.wait(3.0);
        EXPECT_FALSE(theGate().lockedOut());
    }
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
    // Counts host events of every kind, so neither the request nor the title's exit got out.
    EXPECT_EQ(game.events.count("host"), 0);

    // A closed request never comes back: the next right answer lets one out.
    game.tapNode("moreButton");
    answer();
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
    // With the gate down the key reaches the title again, which now leaves.
    game.backKey();
    EXPECT_EQ(game.events.count("host", "exitByBackKey"), 1);
}

TEST_F(GateTest, TheTitleGoesOnBehindItButHearsNoTouch) {
    game.tapNode("moreButton");
    // Taken after the tap that raised the gate, so that tap's own sound is already in the count.
    const int taps = game.events.count("effect", "tapbutton.mp3");
    const engine::Vec2 fishBefore = game.find("fish[1]")->position();
    const engine::Vec2 play = game.centreOf("playButton");
    game.tap(play.x, play.y);
    game.tapNode("moreButton");
    game.wait(0.5);
    EXPECT_NE(game.find("fish[1]")->position(), fishBefore);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(game.find("playButton"))->opacity(), 255);
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), taps);
    // The one scene event is the title's own start; the tap on the play button led nowhere.
    EXPECT_EQ(game.events.count("scene"), 1);
    EXPECT_TRUE(gate().isUp());
}

TEST_F(GateTest, AdvertsAndLeavingPassUngated) {
    platform::kivShowInterstitialAds();
    platform::kivShowApplovinVideoAds();
    platform::kivShowPopupAds();
    platform::kivExitByBackKey();
    EXPECT_FALSE(gate().isUp());
    // These names must match the host events letter for letter, odd spelling included.
    for (const char* method :
         {"showInterstitial", "showApplovinVedioAds", "showPopupAds", "exitByBackKey"})
        EXPECT_EQ(game.events.count("host", method), 1) << method;
}

TEST_F(GateTest, SwitchedOffEveryWayOutPassesStraightThrough) {
    // SetUp switched the gate on and the title is already running, so the setting has to be read
    // at each request and not only at the start.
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
    const fs::path data = fs::path(game.gallery + "_data");
    fs::create_directories(data);
    engine::services().writableDir = data.string() + "/";
    // SNAP chooses the picture that is shared: 4 means screenshot4.png in the writable directory.
    SNAP = 4;
    const std::string snapshot = (data / "screenshot4.png").string();
    std::ofstream(snapshot, std::ios::binary) << "the snapshot's bytes";

    for (int share = 0; share < 2; ++share) {
        platform::kivShowShare();
        game.frames();
        // Before the answer the count equals the shares already let through, 0 and then 1, so the
        // copy is made only once the gate opens.
        EXPECT_EQ(game.events.count("gallery"), share);
        answer();
    }
    EXPECT_EQ(game.events.count("host", R"("gallery":")" + game.gallery + "\""), 2);
    // The needle stops where the copy's path begins, because that differs from share to share.
    EXPECT_EQ(game.events.count("gallery", R"("file":")" + snapshot + R"(","path":")"), 2);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(game.gallery)) kept.push_back(entry.path());
    // Had both copies been given the same name, the second would have replaced the first and left
    // one file.
    ASSERT_EQ(kept.size(), 2u);
    for (const fs::path& p : kept) {
        std::ifstream in(p, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the snapshot's bytes");
    }
    // The snapshot is copied, not moved, so it must still be there at its full size.
    EXPECT_EQ(fs::file_size(snapshot), std::string("the snapshot's bytes").size());
    fs::remove_all(data);
}

}  // namespace
