#pragma once
// The gallery: a folder of the user's pictures where every shared snapshot is
// kept under the date and time it was shared, so that parents find what the
// child made. Nothing in it is ever replaced.

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The value that a user-dirs.dirs text gives XDG_PICTURES_DIR ("$HOME/…" or
// "/…", double-quoted, backslash escapes), the last line winning; nothing
// when no line sets it or its value is neither form.
[[nodiscard]] std::optional<std::string> picturesDirIn(std::string_view userDirs,
                                                       std::string_view home);
// The user's pictures folder by the XDG rules: XDG_PICTURES_DIR from
// user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config), else ~/Pictures;
// nothing without an absolute home. Reads a file: for start-up only.
[[nodiscard]] std::optional<std::string> userPicturesDir(const char* xdgConfigHome,
                                                         const char* home);
// `folderName` inside `root`, or inside the user's pictures folder when
// `root` is empty; empty when there is neither.
std::string galleryFolder(const std::string& root, std::string_view folderName,
                          const char* xdgConfigHome, const char* home);

// "2026-12-25 10-31-07.png" for the first copy, then "… (2).png", "… (3).png".
std::string galleryFileName(const std::tm& when, int copy);

struct GalleryCopy {
    std::string from;
    std::string path;   // the new file; empty when the copy failed
    std::string error;  // why it failed; empty when it worked
};

// Copies `file` into `folder` (made when missing) under the first name for
// `when` that is not taken. The picture appears under that name whole or not
// at all: it is written and synced under a hidden part name first. On the
// calling thread: tests and the worker.
[[nodiscard]] GalleryCopy copyIntoGallery(const std::string& file, const std::string& folder,
                                          const std::tm& when);
// The same on a worker thread, at the local time of the copy. Its outcome is
// recorded as a `gallery` event (file and path, or file and error), then
// `done` runs; both in deliverFinishedCopies().
void copyIntoGalleryAsync(std::string file, std::string folder,
                          std::function<void(const GalleryCopy&)> done = {});
// Each copy's outcome is also handed, on the UI thread after its event, to
// every watcher whose token is still held: the photo frame shows a failure
// to the player. Dropping the token ends the watch.
using GalleryWatch = std::shared_ptr<std::function<void(const GalleryCopy&)>>;
GalleryWatch watchGalleryCopies(std::function<void(const GalleryCopy&)> watcher);
// Removes the part files that copies of a run killed midway left in
// `folder`, and returns their paths. For the start, before any copy.
std::vector<std::string> removeUnfinishedCopies(const std::string& folder);
// The same on the copy worker, ahead of every copy asked for after it; each
// file removed is a `leftover` event (path) in deliverFinishedCopies().
void removeUnfinishedCopiesAsync(std::string folder);
// The frame loop calls it every frame.
void deliverFinishedCopies();
// Blocks until every requested copy has been made or has failed.
void waitForPendingCopies();
// A copy is under way or its call back waits for deliverFinishedCopies().
bool copiesOutstanding();

}  // namespace engine
