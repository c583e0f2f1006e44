#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/services/HostMethods.h"

namespace {

using engine::kShareSignature;
using testing::ElementsAre;

const std::string kHost = "com/velmora/pearlwynn/HostActivity";

std::vector<std::string> shareArgs(const std::string& path) {
    return {"Shellbright", "https://store.example/details?id=com.velmora.Pearlwynn&hl=en&quot", "",
            "", path};
}

TEST(HostSignature, CountsStringParametersOfVoidMethodsOnly) {
    EXPECT_EQ(engine::stringParameterCount("()V"), 0u);
    EXPECT_EQ(engine::stringParameterCount(kShareSignature), 5u);
    EXPECT_EQ(engine::stringParameterCount("(Ljava/lang/String;)V"), 1u);
    for (const char* bad : {"", "()", "()I", "(I)V", "(Ljava/lang/String)V",
                            "(Ljava/lang/Object;)V", "(Ljava/lang/String;"})
        EXPECT_EQ(engine::stringParameterCount(bad), std::nullopt) << bad;
}

TEST(HeadlessHostCalls, LogsCallsTheHostCouldAnswer) {
    hosttest::RecordingSink sink;
    auto host = engine::makeHeadlessHostCalls();
    host->callStatic(kHost, "showPopupAds", "()V", {});
    host->callStatic(kHost, "Share", std::string(kShareSignature),
                     shareArgs("/data/screenshot1.png"));
    EXPECT_THAT(
        sink.lines,
        ElementsAre(R"({"t":0.0000,"ev":"host","method":"showPopupAds","args":[]})",
                    R"({"t":0.0000,"ev":"host","method":"Share","args":["Shellbright",)"
                    R"("https://store.example/details?id=com.velmora.Pearlwynn&hl=en&quot","","",)"
                    R"("/data/screenshot1.png"]})"));
}

TEST(HeadlessHostCalls, IgnoresCallsThatWouldMissOnADevice) {
    hosttest::RecordingSink sink;
    auto host = engine::makeHeadlessHostCalls();
    host->callStatic(kHost, "showInterstitialAds", "()V", {});
    host->callStatic(kHost, "showMoreGames", "(Ljava/lang/String;)V", {"x"});
    host->callStatic(kHost, "Share", std::string(kShareSignature), {"only", "four", "strings", ""});
    host->callStatic(kHost, "exitByBackKey", "()V", {"unexpected"});
    EXPECT_TRUE(sink.lines.empty());
}

class RecordingOpener : public engine::UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class DesktopHostCallsTest : public testing::Test {
  protected:
    RecordingOpener urls_;
    int closes_ = 0;
    hosttest::ArgsRecord record_;
    std::unique_ptr<engine::HostCalls> host_ = engine::makeDesktopHostCalls(
        urls_, "https://store.example/more", [this] { ++closes_; },
        hosttest::ArgsRecord::program());
};

TEST_F(DesktopHostCallsTest, AdvertsOnlyLeaveANote) {
    for (const char* advert : {"showInterstitial", "showApplovinVedioAds", "showPopupAds"})
        host_->callStatic(kHost, advert, "()V", {});
    EXPECT_TRUE(urls_.opened.empty());
    EXPECT_EQ(closes_, 0);
}

TEST_F(DesktopHostCallsTest, MoreGamesOpensTheStorePageAndBackKeyClosesTheWindow) {
    host_->callStatic(kHost, "showMoreGames", "()V", {});
    host_->callStatic(kHost, "exitByBackKey", "()V", {});
    host_->callStatic(kHost, "exitByBackKey", "(Ljava/lang/String;)V", {"no such overload"});
    EXPECT_THAT(urls_.opened, ElementsAre("https://store.example/more"));
    EXPECT_EQ(closes_, 1);
}

TEST_F(DesktopHostCallsTest, ShareShowsTheSnapshotWithTheViewer) {
    const auto picture = std::filesystem::path(testing::TempDir()) /
                         ("shellbright_share_" + std::to_string(getpid()) + " schön.png");
    std::ofstream(picture) << "png";
    // A snapshot that does not exist is not handed on.
    host_->callStatic(kHost, "Share", std::string(kShareSignature), shareArgs("/no/such/file.png"));
    host_->callStatic(kHost, "Share", std::string(kShareSignature), shareArgs(picture.string()));
    EXPECT_THAT(record_.waitForLines(1), ElementsAre(picture.string()));
    std::filesystem::remove(picture);
}

}  // namespace
