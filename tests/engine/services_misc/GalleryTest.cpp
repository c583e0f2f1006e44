// The gallery: where it is by the XDG rules, what its files are called, and
// that a copy never replaces a picture already kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Gallery.h"
#include "tests/support/GoneProcess.h"
#include "tests/support/RecordingSink.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing copy fails a comparison with real content.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class GalleryFolder : public testing::Test {
  protected:
    void SetUp() override {
        // A folder per process and test, emptied before and after, so that no test sees another's
        // files.
        root_ = fs::path(testing::TempDir()) /
                ("shellbright_gallery_test_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Makes the parent folders on the way, so `name` may hold slashes. The stream is a temporary
    // and closes at once, leaving the bytes ready to be read.
    fs::path write(const std::string& name, const std::string& bytes) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << bytes;
        return root_ / name;
    }
    fs::path root_;
};

// 25 December 2026, 10:31:07.
std::tm christmasMorning() {
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. The braces zero the fields
    // not set here.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 25;
    when.tm_hour = 10;
    when.tm_min = 31;
    when.tm_sec = 7;
    return when;
}

TEST(PicturesDir, IsReadFromUserDirsAsXdgWritesIt) {
    struct Case {
        const char* text;
        std::optional<std::string> dir;
    };
    // Among the accepted forms, spaces around `=` and a trailing carriage return are dropped, `\"`
    // becomes a plain quote, and the last of two assignments wins. `$HOMEWORK` shows that `$HOME`
    // must end where the variable's name does.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kim/Bilder"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR = \"/srv/photos\"\r\n",
         "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Pictures\"\n", "/home/kim/My \"Best\" Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/kim/b"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/kim"},
        // Neither $HOME-relative nor absolute, unquoted, or another key: not a value.
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/x\"\n#XDG_PICTURES_DIR=\"/y\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::picturesDirIn(c.text, "/home/kim"), c.dir) << c.text;
    // The line is well formed, but with an empty home there is nothing to put for `$HOME`, so
    // there is no value.
    EXPECT_EQ(engine::picturesDirIn("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), std::nullopt);
}

TEST_F(GalleryFolder, TheUsersPicturesFolderComesFromTheirConfigElsePictures) {
    const std::string home = (root_ / "home").string();
    const std::string config = (root_ / "config").string();
    // Asked before any config file exists, which gives the fallback. The same call after the next
    // write gives Fotos, so the file must be read afresh on each call.
    EXPECT_EQ(engine::userPicturesDir(nullptr, home.c_str()), home + "/Pictures");
    write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(engine::userPicturesDir(nullptr, home.c_str()), home + "/Fotos");
    // XDG_CONFIG_HOME wins over ~/.config; a relative one is ignored.
    write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(engine::userPicturesDir(config.c_str(), home.c_str()), "/srv/photos");
    // The relative "config" is passed over and the lookup falls back to ~/.config, hence Fotos
    // again and not /srv/photos.
    EXPECT_EQ(engine::userPicturesDir("config", home.c_str()), home + "/Fotos");
    EXPECT_EQ(engine::userPicturesDir(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(engine::userPicturesDir(nullptr, "relative/home"), std::nullopt);

    // An empty first argument means the user's pictures folder; a given one takes its place. The
    // game's name is added to either, and with neither to go on the result is an empty string.
    EXPECT_EQ(engine::galleryFolder("", "Shellbright", nullptr, home.c_str()),
              home + "/Fotos/Shellbright");
    EXPECT_EQ(engine::galleryFolder("/scratch/pics", "Shellbright", nullptr, home.c_str()),
              "/scratch/pics/Shellbright");
    EXPECT_EQ(engine::galleryFolder("", "Shellbright", nullptr, nullptr), "");
}

TEST(GalleryFileName, IsTheDateAndTimeWithACountFromTheSecondCopyOn) {
    // A count of 1 adds nothing to the name; from 2 on it follows in brackets, unpadded, as 11
    // shows. The time is written with dashes instead of colons.
    EXPECT_EQ(engine::galleryFileName(christmasMorning(), 1), "2026-12-25 10-31-07.png");
    EXPECT_EQ(engine::galleryFileName(christmasMorning(), 2), "2026-12-25 10-31-07 (2).png");
    EXPECT_EQ(engine::galleryFileName(christmasMorning(), 11), "2026-12-25 10-31-07 (11).png");
}

TEST_F(GalleryFolder, CopiesOfOneMomentTakeTheNextFreeNameAndReplaceNothing) {
    const fs::path shot = write("data/screenshot1.png", "picture one");
    const fs::path folder = root_ / "Pictures" / "Shellbright";
    // Nothing has made `folder` yet, so the copy has to create it, parents included.
    const engine::GalleryCopy first = engine::copyIntoGallery(shot, folder, christmasMorning());
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.path, (folder / "2026-12-25 10-31-07.png").string());
    // A file someone else put under the next name stays as it is.
    write("Pictures/Shellbright/2026-12-25 10-31-07 (2).png", "not ours");
    const engine::GalleryCopy again = engine::copyIntoGallery(shot, folder, christmasMorning());
    // The first copy holds the plain name and the foreign file holds (2), so the same moment now
    // gets (3).
    EXPECT_EQ(again.path, (folder / "2026-12-25 10-31-07 (3).png").string());
    EXPECT_EQ(read(first.path), "picture one");
    EXPECT_EQ(read(again.path), "picture one");
    EXPECT_EQ(read(folder / "2026-12-25 10-31-07 (2).png"), "not ours");
}

TEST_F(GalleryFolder, ACopyLeavesOnlyThePictureUnderItsName) {
    const fs::path shot = write("shot.png", "picture");
    const fs::path folder = root_ / "gallery";
    const engine::GalleryCopy copy = engine::copyIntoGallery(shot, folder, christmasMorning());
    EXPECT_EQ(copy.error, "");
    std::vector<std::string> names;
    // The iterator lists hidden files too, so a part file left beside the picture would show up
    // here.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"2026-12-25 10-31-07.png"});
}

// A copy killed midway leaves a hidden part file, never a picture; the next
// start removes the parts of runs that are gone, and nothing else.
TEST_F(GalleryFolder, TheNextStartRemovesWhatKilledCopiesLeftAndNothingElse) {
    // The number of a process that no longer runs, so parts bearing it belong to nobody.
    const std::string gone = std::to_string(testsupport::goneProcessId());
    const std::string own = std::to_string(getpid());
    // A part with this process's own number counts as left over as well, though the process is
    // alive: the sweep must not go by liveness alone.
    const std::vector<std::string> leftovers = {".shellbright-copy-" + gone + "-3.part",
                                                ".shellbright-copy-" + own + "-1.part"};
    // After the picture and the live run's part, each name misses the pattern by one thing: no
    // count after the process number, no leading dot, and a process number that is not a number.
    const std::vector<std::string> kept = {
        "2026-12-25 10-31-07.png",
        // pid 1 is alive: a copy of another run going on.
        ".shellbright-copy-1-1.part", ".shellbright-copy-" + gone + ".part",
        "shellbright-copy-" + gone + "-1.part", ".shellbright-copy-x-1.part"};
    for (const auto& name : leftovers) write("gallery/" + name, "half a pictu");
    for (const auto& name : kept) write("gallery/" + name, "kept");

    testsupport::RecordingSink sink;
    // The sweep works in the background like a copy does, so it needs the same wait and then
    // delivery before its files and log lines can be checked.
    engine::removeUnfinishedCopiesAsync((root_ / "gallery").string());
    engine::waitForPendingCopies();
    engine::deliverFinishedCopies();
    for (const auto& name : leftovers) {
        EXPECT_FALSE(fs::exists(root_ / "gallery" / name)) << name;
        EXPECT_EQ(sink.count("leftover", name), 1) << name;
    }
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(root_ / "gallery" / name)) << name;
    // Two in all, one for each leftover, so no kept file was reported as removed.
    EXPECT_EQ(sink.count("leftover"), 2);
}

TEST_F(GalleryFolder, AFailedCopySaysWhyAndLeavesNothingBehind) {
    const fs::path folder = root_ / "gallery";
    const engine::GalleryCopy missing =
        engine::copyIntoGallery((root_ / "gone.png").string(), folder, christmasMorning());
    EXPECT_EQ(missing.path, "");
    EXPECT_THAT(missing.error, testing::HasSubstr("cannot read '" + (root_ / "gone.png").string()));
    // is_empty throws for a folder that does not exist, so this also requires the folder to have
    // been made, with no part file left in it.
    EXPECT_TRUE(fs::is_empty(folder));

    const fs::path shot = write("shot.png", "picture");
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the tests run with.
    const fs::path blocked = write("blocked", "a file where the folder should be");
    const engine::GalleryCopy noFolder =
        engine::copyIntoGallery(shot, (blocked / "Shellbright").string(), christmasMorning());
    EXPECT_THAT(noFolder.error, testing::HasSubstr("cannot make the folder"));
    EXPECT_THAT(engine::copyIntoGallery(shot, "", christmasMorning()).error,
                testing::HasSubstr("no pictures folder"));
}

TEST_F(GalleryFolder, ACopyOffTheUiThreadIsReportedThereWhenDelivered) {
    testsupport::RecordingSink sink;
    const fs::path shot = write("shot.png", "picture");
    std::vector<engine::GalleryCopy> done;
    // Holds `done` by reference, so `done` has to live until the copies are delivered below.
    auto keep = [&](const engine::GalleryCopy& c) { done.push_back(c); };
    engine::copyIntoGalleryAsync(shot, (root_ / "gallery").string(), keep);
    engine::copyIntoGalleryAsync((root_ / "gone.png").string(), (root_ / "gallery").string(), keep);
    engine::waitForPendingCopies();
    // Both copies have ended by now, yet neither callback has run and nothing is logged: waiting
    // alone reports nothing, and delivery does both on the calling thread.
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(sink.count("gallery"), 0);
    engine::deliverFinishedCopies();
    // Both outcomes reach the callback, the failed one too, in the order they were asked for:
    // index 0 is the good copy and 1 the missing file.
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(read(done[0].path), "picture");
    EXPECT_THAT(done[1].error, testing::HasSubstr("cannot read"));
    EXPECT_EQ(sink.count("gallery", "\"path\":\"" + done[0].path + "\""), 1);
    EXPECT_EQ(sink.count("gallery", "\"error\":\"cannot read"), 1);
}

}  // namespace
