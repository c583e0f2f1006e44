#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <array>

#include "HostTestSupport.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/services/HostMethods.h"

namespace {

using engine::HostStandIn;
using testing::ElementsAre;

const std::string kHost = "org/example/TestHost";

constexpr std::string_view kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A host of the tests' own: the backends answer whatever their caller describes.
constexpr std::array<engine::HostMethod, 5> kTestHost{{
    {"showBanner", "()V", HostStandIn::Advert},
    {"showVideo", "()V", HostStandIn::Advert},
    {"openShop", "()V", HostStandIn::OpenStorePage},
    {"sharePicture", kShareSignature, HostStandIn::ShowPicture, 1},
    {"leave", "()V", HostStandIn::CloseWindow},
}};

std::vector<std::string> shareArgs(const std::string& path) {
    return {"Shellbright", path, "https://store.example/details?id=1&hl=en&quot"};
}

TEST(HostSignature, CountsStringParametersOfVoidMethodsOnly) {
    EXPECT_EQ(engine::stringParameterCount("()V"), 0u);
    EXPECT_EQ(engine::stringParameterCount(kShareSignature), 3u);
    EXPECT_EQ(engine::stringParameterCount("(Ljava/lang/String;)V"), 1u);
    for (const char* bad : {"", "()", "()I", "(I)V", "(Ljava/lang/String)V",
                            "(Ljava/lang/Object;)V", "(Ljava/lang/String;"})
        EXPECT_EQ(engine::stringParameterCount(bad), std::nullopt) << bad;
}

TEST(HeadlessHostCalls, LogsCallsTheHostCouldAnswer) {
    hosttest::RecordingSink sink;
    auto host = engine::makeHeadlessHostCalls(kTestHost);
    host->callStatic(kHost, "showVideo", "()V", {});
    host->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                     shareArgs("/data/screenshot1.png"));
    EXPECT_THAT(sink.lines,
                ElementsAre(R"({"t":0.0000,"ev":"host","method":"showVideo","args":[]})",
                            R"({"t":0.0000,"ev":"host","method":"sharePicture","args":[)"
                            R"("Shellbright","/data/screenshot1.png",)"
                            R"("https://store.example/details?id=1&hl=en&quot"]})"));
}

TEST(HeadlessHostCalls, IgnoresCallsThatWouldMissOnADevice) {
    hosttest::RecordingSink sink;
    auto host = engine::makeHeadlessHostCalls(kTestHost);
    host->callStatic(kHost, "showBannerAds", "()V", {});
    host->callStatic(kHost, "openShop", "(Ljava/lang/String;)V", {"x"});
    host->callStatic(kHost, "sharePicture", std::string(kShareSignature), {"only", "two"});
    host->callStatic(kHost, "leave", "()V", {"unexpected"});
    // A host the caller did not describe answers nothing.
    auto unknown = engine::makeHeadlessHostCalls({});
    unknown->callStatic(kHost, "showBanner", "()V", {});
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
        kTestHost, urls_, "https://store.example/more", [this] { ++closes_; },
        hosttest::ArgsRecord::program());
};

TEST_F(DesktopHostCallsTest, AdvertsOnlyLeaveANote) {
    for (const char* advert : {"showBanner", "showVideo"})
        host_->callStatic(kHost, advert, "()V", {});
    EXPECT_TRUE(urls_.opened.empty());
    EXPECT_EQ(closes_, 0);
}

TEST_F(DesktopHostCallsTest, TheStorePageStandInOpensItAndTheLeavingOneClosesTheWindow) {
    host_->callStatic(kHost, "openShop", "()V", {});
    host_->callStatic(kHost, "leave", "()V", {});
    host_->callStatic(kHost, "leave", "(Ljava/lang/String;)V", {"no such overload"});
    EXPECT_THAT(urls_.opened, ElementsAre("https://store.example/more"));
    EXPECT_EQ(closes_, 1);
}

TEST_F(DesktopHostCallsTest, ThePictureStandInShowsTheFileItsArgumentNamesWithTheViewer) {
    const auto picture = std::filesystem::path(testing::TempDir()) /
                         ("shellbright_share_" + std::to_string(getpid()) + " schön.png");
    std::ofstream(picture) << "png";
    // A snapshot that does not exist is not handed on.
    host_->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                      shareArgs("/no/such/file.png"));
    host_->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                      shareArgs(picture.string()));
    EXPECT_THAT(record_.waitForLines(1), ElementsAre(picture.string()));
    std::filesystem::remove(picture);
}

}  // namespace
