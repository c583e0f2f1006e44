#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "HostTestSupport.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/services/Gallery.h"
#include "engine/services/HostMethods.h"

namespace {

using engine::HostStandIn;
using testing::ElementsAre;

const std::string kHost = "org/example/TestHost";

// Three strings, so valid argument indexes are 0 to 2; the trailing 1 in the sharePicture entry
// below picks the second as the picture's path.
constexpr std::string_view kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A host of the tests' own: the backends answer whatever their caller describes.
constexpr std::array<engine::HostMethod, 5> kTestHost{{
    {"showBanner", "()V", HostStandIn::Advert},
    {"showVideo", "()V", HostStandIn::Advert},
    {"openShop", "()V", HostStandIn::OpenStorePage},
    {"sharePicture", kShareSignature, HostStandIn::KeepInGallery, 1},
    {"leave", "()V", HostStandIn::CloseWindow},
}};

// The path sits at index 1, where kTestHost says the picture is. The address carries `&` and `=`
// so that the log test shows they are written unchanged.
std::vector<std::string> shareArgs(const std::string& path) {
    return {"Shellbright", path, "https://store.example/details?id=1&hl=en&quot"};
}

// A gallery folder of the test's own, removed afterwards.
class ScratchGallery {
  public:
    ScratchGallery() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test's name keep test programs running side by side out of
        // each other's folders.
        path_ = std::filesystem::path(testing::TempDir()) /
                ("shellbright_hostgallery_" + std::to_string(getpid()) + "_" + info->name());
        // Clears what an earlier process with the same number may have left. The folder is not
        // made here; that is left to the copy under test.
        std::filesystem::remove_all(path_);
    }
    ~ScratchGallery() { std::filesystem::remove_all(path_); }
    ScratchGallery(const ScratchGallery&) = delete;
    ScratchGallery& operator=(const ScratchGallery&) = delete;
    std::string path() const { return path_.string(); }
    // A folder that does not exist sets `ec` instead of throwing, so it counts as 0 files.
    size_t files() const {
        std::error_code ec;
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(path_, ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

  private:
    std::filesystem::path path_;
};

// The order matters: waiting lets the background work end, and delivering then runs the reports on
// this thread. Delivering first could miss a copy still under way.
void finishCopies() {
    engine::waitForPendingCopies();
    engine::deliverFinishedCopies();
}

TEST(HostSignature, CountsStringParametersOfVoidMethodsOnly) {
    EXPECT_EQ(engine::stringParameterCount("()V"), 0u);
    EXPECT_EQ(engine::stringParameterCount(kShareSignature), 3u);
    EXPECT_EQ(engine::stringParameterCount("(Ljava/lang/String;)V"), 1u);
    // Each string breaks one thing: nothing at all, no return type, a non-void return, a
    // non-string parameter, a missing semicolon, another class, an unclosed list.
    for (const char* bad : {"", "()", "()I", "(I)V", "(Ljava/lang/String)V",
                            "(Ljava/lang/Object;)V", "(Ljava/lang/String;"})
        EXPECT_EQ(engine::stringParameterCount(bad), std::nullopt) << bad;
}

TEST(HeadlessHostCalls, LogsCallsTheHostCouldAnswerAndKeepsSharedPicturesInTheGallery) {
    hosttest::RecordingSink sink;
    ScratchGallery gallery;
    auto host = engine::makeHeadlessHostCalls(kTestHost, gallery.path());
    host->callStatic(kHost, "showVideo", "()V", {});
    // The picture lies beside the gallery, not in it, so that files() counts the copy alone.
    const auto picture = std::filesystem::path(gallery.path()).parent_path() /
                         ("shellbright_hostpicture_" + std::to_string(getpid()) + ".png");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // call.
    std::ofstream(picture) << "png";
    host->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                     shareArgs(picture.string()));
    finishCopies();
    // Two calls and one finished copy make three lines. ASSERT stops here on fewer, before the
    // indexing below.
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0], R"({"t":0.0000,"ev":"host","method":"showVideo","args":[]})");
    EXPECT_EQ(sink.lines[1], R"({"t":0.0000,"ev":"host","method":"sharePicture","args":[)"
                             R"("Shellbright",")" +
                                 picture.string() +
                                 R"(","https://store.example/details?id=1&hl=en&quot"],)"
                                 R"("gallery":")" +
                                 gallery.path() + R"("})");
    // Only the beginning is compared, because the file's name under the gallery is not fixed by
    // the test.
    EXPECT_THAT(sink.lines[2],
                testing::StartsWith(R"({"t":0.0000,"ev":"gallery","file":")" + picture.string() +
                                    R"(","path":")" + gallery.path() + "/"));
    EXPECT_EQ(gallery.files(), 1u);
    std::filesystem::remove(picture);
}

TEST(HeadlessHostCalls, IgnoresCallsThatWouldMissOnADevice) {
    hosttest::RecordingSink sink;
    auto host = engine::makeHeadlessHostCalls(kTestHost, "");
    // In turn: a name not in the table, a known name with another signature, two arguments where
    // the signature takes three, and one where it takes none.
    host->callStatic(kHost, "showBannerAds", "()V", {});
    host->callStatic(kHost, "openShop", "(Ljava/lang/String;)V", {"x"});
    host->callStatic(kHost, "sharePicture", std::string(kShareSignature), {"only", "two"});
    host->callStatic(kHost, "leave", "()V", {"unexpected"});
    // A host the caller did not describe answers nothing.
    auto unknown = engine::makeHeadlessHostCalls({}, "");
    unknown->callStatic(kHost, "showBanner", "()V", {});
    EXPECT_TRUE(sink.lines.empty());
}

// Keeps addresses instead of opening them, and reports success so that the caller takes its normal
// path.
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
    ScratchGallery gallery_;
    // Declared last because its initialiser uses the members above: they are built before it and
    // destroyed after it. `record_` has also set the environment variable by then, which the
    // opener script needs to know where to write.
    std::unique_ptr<engine::HostCalls> host_ = engine::makeDesktopHostCalls(
        kTestHost, urls_, "https://store.example/more", [this] { ++closes_; }, gallery_.path(),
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
    // Still 1 after two calls to "leave": the second has a signature the table lacks, so it does
    // not close the window.
    EXPECT_EQ(closes_, 1);
}

TEST_F(DesktopHostCallsTest, ThePictureStandInKeepsItInTheGalleryThenOpensTheFolder) {
    hosttest::RecordingSink sink;
    // The space and the letter outside ASCII check that such a path gets through the copy.
    const auto picture = std::filesystem::path(testing::TempDir()) /
                         ("shellbright_share_" + std::to_string(getpid()) + " schön.png");
    std::ofstream(picture) << "png";
    // A snapshot that cannot be copied is reported, and nothing is opened for it.
    host_->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                      shareArgs("/no/such/file.png"));
    // Delivers the failed copy before the good one is asked for, so its error is already logged at
    // the next line.
    finishCopies();
    EXPECT_EQ(sink.count("gallery", R"("error":"cannot read '/no/such/file.png')"), 1);
    host_->callStatic(kHost, "sharePicture", std::string(kShareSignature),
                      shareArgs(picture.string()));
    // Nothing waits on the UI thread: the folder opens once the copy is delivered.
    finishCopies();
    // The opener is a separate process, hence the wait. Exactly one line means it was started with
    // the gallery folder as its sole argument, and that the failed copy had added none.
    EXPECT_THAT(record_.waitForLines(1), ElementsAre(gallery_.path()));
    EXPECT_EQ(gallery_.files(), 1u);
    EXPECT_EQ(sink.count("gallery", R"("path":")" + gallery_.path() + "/"), 1);
    std::filesystem::remove(picture);
}

}  // namespace

#if !defined(NDEBUG)
// A table whose picture is none of its method's arguments is the game's mistake.
TEST(HostTableDeathTest, APictureOutsideTheArgumentsStops) {
    // One string parameter leaves 0 as the only valid index, so a picture at 1 fails the check 1 <
    // 1.
    static constexpr engine::HostMethod kWrong[] = {
        {"share", "(Ljava/lang/String;)V", engine::HostStandIn::KeepInGallery, 1}};
    EXPECT_DEATH(
        static_cast<void>(engine::findHostMethod(kWrong, "share", "(Ljava/lang/String;)V", 1)),
        "misuse: .*pictureArgument < argumentCount");
}
#endif
