/*
 * Feeds argument lists to parseOptions and checks either the fields they fill or the error they
 * give; the last two tests cover the choice of the user's data directory and the usage text.
 * parseOptions returns a filled AppOptions or a message. Good lines go through parseGood, which
 * turns a message into a test failure, while the table of bad lines looks at the message itself.
 */
#include <gtest/gtest.h>

#include "engine/app/Options.h"

using namespace engine;

namespace {

const OptionDefaults kDefaults{"/opt/shellbright"};

// An unexpected message is recorded as a failure without stopping the test, and default options
// are returned so that the checks after it still run.
AppOptions parseGood(const std::vector<std::string>& args) {
    auto parsed = parseOptions(args, kDefaults);
    if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
    return std::holds_alternative<AppOptions>(parsed) ? std::get<AppOptions>(parsed) : AppOptions{};
}

}  // namespace

TEST(Options, HeadlessRunTakesEveryOption) {
    AppOptions o = parseGood({"--headless",
                              "--script",
                              "-",
                              "--log",
                              "ev.jsonl",
                              "--data-dir",
                              "d",
                              "--assets",
                              "a",
                              "--seed",
                              "18446744073709551615",
                              "--config",
                              "c.conf",
                              "--draw-every-frame",
                              "--no-gate",
                              "--gallery-root",
                              "pictures",
                              "--frame-stats",
                              "frames.jsonl",
                              "--scale",
                              "2.5"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.logFile, "ev.jsonl");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetsDir, "a");
    // The seed is 2^64 − 1, the largest unsigned 64-bit value, and must come through whole.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.configFile, "c.conf");
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_TRUE(o.noGate);
    EXPECT_EQ(o.galleryRoot, "pictures");
    EXPECT_EQ(o.scale, 2.5f);
    EXPECT_EQ(o.frameStatsFile, "frames.jsonl");
    // The window takes it too.
    EXPECT_EQ(parseGood({"--frame-stats", "f"}).frameStatsFile, "f");
}

TEST(Options, MonkeyPlaysHeadlessInPlaceOfAScript) {
    AppOptions o = parseGood(
        {"--headless", "--monkey", "18446744073709551615", "--seed", "3", "--data-dir", "d"});
    EXPECT_EQ(o.monkeyEvents, 18446744073709551615ull);
    EXPECT_EQ(o.script, "");
    EXPECT_EQ(o.seed, 3u);
    // Without --monkey the count is absent, not 0; 0 itself is refused as a value.
    EXPECT_FALSE(parseGood({"--headless", "--script", "-"}).monkeyEvents.has_value());
}

TEST(Options, DefaultsLeaveTheDataDirToBeChosenAndFindAssetsBesideTheProgram) {
    AppOptions o = parseGood({});
    EXPECT_FALSE(o.headless);
    // Empty stands for not given. The seed below is absent rather than 0, since 0 could be a seed
    // somebody asked for.
    EXPECT_EQ(o.dataDir, "");
    EXPECT_EQ(o.assetsDir, "/opt/shellbright/assets");
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.noGate);
    EXPECT_EQ(o.galleryRoot, "");
}

TEST(Options, ContactSheetTakesTheRestOfTheLine) {
    AppOptions o = parseGood({"--contact-sheet", "sheet.png", "a.png", "--b.png"});
    EXPECT_EQ(o.contactSheet, "sheet.png");
    // Once the sheet is named, everything after it is a picture, so --b.png is taken as a file and
    // not refused as an unknown option.
    EXPECT_EQ(o.contactSheetInputs, (std::vector<std::string>{"a.png", "--b.png"}));
}

// Numbers must be written plainly and be in range: 18446744073709551616 is 2^64, one too many, and
// 1e3 and 2e0 are refused for their exponents though the values would fit. nan compares false with
// both limits, so a plain below-or-above check would let it pass. An option given twice is an
// error; the last one does not win.
TEST(Options, RejectsMalformedCommandLines) {
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", ""}, "non-empty"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--seed", "1", "--seed", "2"}, "--seed given twice"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script", "tour.script"}, "--script needs --headless"},
        {{"--draw-every-frame"}, "--draw-every-frame needs --headless"},
        {{"--dump-store", "--headless", "--script", "-"}, "--dump-store runs on its own"},
        {{"--contact-sheet", "out.png"}, "at least one picture"},
        {{"--monkey", "10"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "0"}, "--monkey needs a number of events from 1"},
        {{"--headless", "--monkey", "-3"}, "--monkey needs a number of events from 1"},
        {{"--headless", "--monkey", "1e3"}, "--monkey needs a number of events from 1"},
        {{"--headless", "--monkey"}, "--monkey needs a value"},
        {{"--headless", "--monkey", "5", "--script", "-"}, "not with one"},
        {{"--dump-store", "--monkey", "5"}, "--dump-store runs on its own"},
        {{"--scale", "2"}, "--scale needs --headless"},
        {{"--headless", "--script", "-", "--scale", "0.5"}, "--scale needs a number from 1 to 8"},
        {{"--headless", "--script", "-", "--scale", "9"}, "--scale needs a number from 1 to 8"},
        {{"--headless", "--script", "-", "--scale", "nan"}, "--scale needs a number from 1 to 8"},
        {{"--headless", "--script", "-", "--scale", "2e0"}, "--scale needs a number from 1 to 8"},
        {{"--headless", "--script", "-", "--scale", "-2"}, "--scale needs a number from 1 to 8"},
        {{"--headless", "--script", "-", "--scale"}, "--scale needs a value"},
        {{"--frame-stats"}, "--frame-stats needs a value"},
        {{"--frame-stats", "a", "--frame-stats", "b"}, "--frame-stats given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto parsed = parseOptions(c.args, kDefaults);
        auto* error = std::get_if<std::string>(&parsed);
        // A line that parses after all ends the whole test here, since the next check reads
        // through the pointer.
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->find(c.why), std::string::npos) << *error;
    }
}

TEST(Options, UserDataDirFollowsXdgAndIgnoresRelativePaths) {
    // An absolute first argument wins; when it is null or relative, .local/share under the home
    // directory is used. With a relative home as well there is nothing to build a path on, and the
    // result is nullopt.
    EXPECT_EQ(userDataDir("/x/data", "/home/k", "reef"), "/x/data/reef");
    EXPECT_EQ(userDataDir(nullptr, "/home/k", "reef"), "/home/k/.local/share/reef");
    EXPECT_EQ(userDataDir("rel", "/home/k", "reef"), "/home/k/.local/share/reef");
    EXPECT_EQ(userDataDir("", "relhome", "reef"), std::nullopt);
}

TEST(Options, UsageNamesTheGamesProgramOnEveryLine) {
    const std::string usage = usageText("reef");
    // A backward search from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(usage.rfind("usage: reef [--data-dir DIR]", 0), 0u) << usage;
    EXPECT_NE(usage.find("\n           [--no-gate]"), std::string::npos) << usage;
    for (const char* line : {"reef --headless --script", "reef --headless --monkey",
                             "reef --dump-store", "reef --contact-sheet"})
        EXPECT_NE(usage.find(std::string("\n       ") + line), std::string::npos) << line;
    // The program's name must come from the argument alone, so the one in the defaults above may
    // not show up in another program's usage.
    EXPECT_EQ(usage.find("shellbright"), std::string::npos) << usage;
}
