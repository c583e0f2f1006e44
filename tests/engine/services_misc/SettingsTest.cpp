/*
 * Checks how settings are built: the defaults, a config file laid over a base, and the errors for
 * files that cannot be accepted. The fixture writes a text to a temporary file and hands its path
 * to the loader, which answers with a variant holding either finished settings or an error
 * message. The tests therefore check which alternative they hold before reading a field. The table
 * of bad files pairs a short text with the part of the message that names the line and the key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Settings.h"

namespace {

using engine::Settings;

class SettingsFile : public testing::Test {
  protected:
    // Binary mode keeps the bytes as the test wrote them. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before the loader opens the path.
    std::variant<Settings, std::string> load(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return engine::loadSettingsFile(path_.string());
    }
    void TearDown() override { std::filesystem::remove(path_); }
    // The process id keeps test processes running at the same time from overwriting each other's
    // file; tests within one process run in turn and reuse the name.
    std::filesystem::path path_ = std::filesystem::path(testing::TempDir()) /
                                  ("shellbright_config_" + std::to_string(getpid()) + ".conf");
};

TEST(DefaultSettings, KeepEveryRequestOnThisMachine) {
    const Settings s = engine::defaultSettings();
    for (const std::string& fetched : {s.promoServer, s.probeUrl})
        EXPECT_TRUE(fetched.empty() || fetched.starts_with("http://127.0.0.1:")) << fetched;
    // The host class is the game's to name.
    EXPECT_TRUE(s.hostClass.empty());
    // No store: more games has no page to open, and nothing opens one.
    EXPECT_EQ(s.storeUrl, "");
    // With no store the query must not come back alone as if it were an address.
    EXPECT_EQ(engine::gameStorePage(s, "?id=org.example.game"), "");
    // Children's apps ask a grown-up unless the host brings a gate of its own.
    EXPECT_TRUE(s.grownUpsGate);
    EXPECT_EQ(s.galleryRoot, "");
}

TEST_F(SettingsFile, OverridesOnlyTheKeysItNames) {
    auto loaded = load(
        "# promotion server of the test stand\n"
        "\n"
        "  promo_server =  http://10.0.0.5:8080/  \n"
        "probe_url=https://probe.example/check?a=1&b=2#top\n"
        "host_class = org/example/Host$Inner\n");
    // The streamed std::get runs only if the assertion fails. On success it would throw, as the
    // variant then holds Settings.
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded)) << std::get<std::string>(loaded);
    const Settings& s = std::get<Settings>(loaded);
    // Spaces around the value and the slash at its end are both dropped, so a path can be appended
    // without doubling the slash.
    EXPECT_EQ(s.promoServer, "http://10.0.0.5:8080");
    // Only the first `=` splits the line, and a `#` inside a value does not start a comment.
    EXPECT_EQ(s.probeUrl, "https://probe.example/check?a=1&b=2#top");
    EXPECT_EQ(s.hostClass, "org/example/Host$Inner");
    EXPECT_EQ(s.storeUrl, engine::defaultSettings().storeUrl);
}

TEST_F(SettingsFile, KeepsTheBaseItIsGivenWhereItIsSilent) {
    // Written by hand because load() passes no base, and the base is what is tested here.
    std::ofstream(path_, std::ios::binary) << "store_url = https://a.example\n";
    Settings base = engine::defaultSettings();
    base.hostClass = "org/example/GameHost";
    auto loaded = engine::loadSettingsFile(path_.string(), base);
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded));
    EXPECT_EQ(std::get<Settings>(loaded).hostClass, "org/example/GameHost");
    EXPECT_EQ(std::get<Settings>(loaded).storeUrl, "https://a.example");
    // The page is the store address and the query joined as they are, with nothing put between
    // them.
    EXPECT_EQ(engine::gameStorePage(std::get<Settings>(loaded), "?id=org.example.game"),
              "https://a.example?id=org.example.game");
}

TEST_F(SettingsFile, SwitchesTheGateAndMovesTheGallery) {
    auto loaded = load("grown_ups_gate = off\ngallery_root = /srv/kept pictures\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded)) << std::get<std::string>(loaded);
    EXPECT_FALSE(std::get<Settings>(loaded).grownUpsGate);
    EXPECT_EQ(std::get<Settings>(loaded).galleryRoot, "/srv/kept pictures");
    loaded = load("grown_ups_gate = on\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded));
    EXPECT_TRUE(std::get<Settings>(loaded).grownUpsGate);
}

TEST_F(SettingsFile, AByteOrderMarkInFrontIsReadPast) {
    // The `g` after \xBF is not a hex digit, so the escape ends there and the key starts cleanly
    // after the three mark bytes.
    auto loaded = load("\xEF\xBB\xBFgrown_ups_gate = off\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded)) << std::get<std::string>(loaded);
    EXPECT_FALSE(std::get<Settings>(loaded).grownUpsGate);
}

TEST_F(SettingsFile, EmptyAddressesSwitchFetchingOff) {
    // An empty value for these two keys is a setting, not a mistake, whereas `host_class` and
    // `gallery_root` refuse one.
    auto loaded = load("promo_server =\nprobe_url=\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(loaded));
    EXPECT_EQ(std::get<Settings>(loaded).promoServer, "");
    EXPECT_EQ(std::get<Settings>(loaded).probeUrl, "");
}

struct BadFile {
    const char* name;
    const char* text;
    const char* message;
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingsFile : public SettingsFile, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsFile, IsAnErrorNamingTheLine) {
    auto loaded = load(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_THAT(std::get<std::string>(loaded), testing::HasSubstr(path_.string()));
    EXPECT_THAT(std::get<std::string>(loaded), testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    testing::Values(
        BadFile{"UnknownKey", "store_url = https://a.example\nstoreurl = x\n",
                ":2: unknown key `storeurl`"},
        BadFile{"NoEquals", "# fine\n\nhost_class org/example/Host\n",
                ":3: expected `key = value`"},
        BadFile{"EmptyKey", "= https://a.example\n", ":1: unknown key ``"},
        BadFile{"Repeated", "probe_url = \nprobe_url = http://a.example\n",
                ":2: `probe_url` is set twice"},
        BadFile{"DottedClassPath", "host_class = org.example.Host\n", ":1: `host_class` must be"},
        BadFile{"EmptyClassPath", "host_class =\n", ":1: `host_class` must be"},
        BadFile{"StoreNotWeb", "store_url = market://details?id=x\n", ":1: `store_url` must be"},
        BadFile{"PromoNotWeb", "promo_server = file:///srv\n", ":1: `promo_server` must be"},
        BadFile{"GateNeitherOnNorOff", "grown_ups_gate = no\n",
                ":1: `grown_ups_gate` must be on or off"},
        BadFile{"RelativeGallery", "gallery_root = Pictures\n", ":1: `gallery_root` must be"},
        BadFile{"EmptyGallery", "gallery_root =\n", ":1: `gallery_root` must be"},
        BadFile{"EscapesInKey", "\x1b[31mstore\x9b = x\n",
                ":1: unknown key `\\u001b[31mstore\\ufffd`"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SettingsFileMissing, IsAnError) {
    // A path that cannot be opened gives an error rather than quiet defaults.
    auto loaded = engine::loadSettingsFile("/no/such/dir/shellbright.conf");
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_THAT(std::get<std::string>(loaded), testing::HasSubstr("cannot be read"));
}

}  // namespace
