/*
 * Finds the folder for the gallery and copies pictures into it under names made from a date and
 * time. galleryFolder() picks the base folder, falling back on the XDG look-up when no root is
 * given, and copyIntoGallery() does the file work on whichever thread calls it. The asynchronous
 * route wraps that same function in a job on one shared queue and hands back a second step, which
 * records the event and calls the caller back. That step waits for deliverFinishedCopies(), so the
 * copying and the reporting stay apart.
 */
#include "engine/services/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/EventLog.h"
#include "engine/services/BackgroundJobs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// user-dirs.dirs is a few lines; anything larger is not one.
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;
// Shares of one second beyond this are refused rather than searched for ever.
constexpr int kMaxCopiesPerName = 9999;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// `"$HOME/Pictures"` or `"/srv/pictures"`; nothing for any other value.
std::optional<std::string> quotedFolder(std::string_view v, std::string_view home) {
    // The size test comes first because a lone quote is both front and back, and the length below
    // would wrap round at size 1.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    v = v.substr(1, v.size() - 2);
    std::string out;
    constexpr std::string_view kHome = "$HOME";
    // The name must end right after $HOME: `$HOME/Pics` passes, while `$HOMER/Pics` falls to the
    // next branch and is refused for lacking a leading slash.
    if (v.starts_with(kHome) && (v.size() == kHome.size() || v[kHome.size()] == '/')) {
        if (home.empty()) return std::nullopt;
        out = std::string(home);
        v.remove_prefix(kHome.size());
    } else if (!v.starts_with('/')) {
        return std::nullopt;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        // The backslash is dropped and the character after it kept as it is, so `a\"b` becomes
        // `a"b`; a backslash at the very end stays.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    return out;
}

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

GalleryCopy failed(const std::string& from, std::string why) {
    return {from, "", std::move(why)};
}

// Writes all of `in` to `out`; the errno of the first failure, or 0.
int copyBytes(int in, int out) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            // write() may take fewer bytes than offered, so the loop carries on from `done` until
            // the whole block is out.
            ssize_t put = write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
    }
}

// Built on first use and shared by the three functions at the end, so waiting and delivering act
// on the same jobs that were submitted.
BackgroundJobs& copier() {
    static BackgroundJobs jobs;
    return jobs;
}

}  // namespace

std::optional<std::string> picturesDirIn(std::string_view userDirs, std::string_view home) {
    std::optional<std::string> found;
    while (!userDirs.empty()) {
        const size_t end = userDirs.find('\n');
        std::string_view line = trimmed(userDirs.substr(0, end));
        // A last line without a newline uses up all that is left, which ends the loop.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR";
        if (!line.starts_with(kKey)) continue;
        line = trimmed(line.substr(kKey.size()));
        // Also turns away longer keys that merely begin the same way, such as
        // XDG_PICTURES_DIR_OLD.
        if (!line.starts_with('=')) continue;
        // A later line with a bad value leaves an earlier good one standing.
        if (auto folder = quotedFolder(trimmed(line.substr(1)), home)) found = std::move(folder);
    }
    return found;
}

std::optional<std::string> userPicturesDir(const char* xdgConfigHome, const char* home) {
    // A relative home counts as none, which also makes quotedFolder() refuse values that begin
    // with $HOME.
    const std::string homeDir = home && home[0] == '/' ? home : "";
    // The XDG rules ignore a relative XDG_CONFIG_HOME, as they do XDG_DATA_HOME.
    std::string config = xdgConfigHome && xdgConfigHome[0] == '/' ? xdgConfigHome : "";
    if (config.empty() && !homeDir.empty()) config = homeDir + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
        std::string text(size_t(kMaxUserDirsBytes), '\0');
        in.read(text.data(), kMaxUserDirsBytes);
        // A missing file reads as zero bytes, so the text ends up empty and the search falls
        // through to ~/Pictures.
        text.resize(size_t(in.gcount()));
        if (auto dir = picturesDirIn(text, homeDir)) return dir;
    }
    if (homeDir.empty()) return std::nullopt;
    return homeDir + "/Pictures";
}

std::string galleryFolder(const std::string& root, std::string_view folderName,
                          const char* xdgConfigHome, const char* home) {
    std::string base = root;
    if (base.empty()) base = userPicturesDir(xdgConfigHome, home).value_or("");
    if (base.empty()) return {};
    // `folderName` has to be relative: joining an absolute path would discard `base` altogether.
    return (fs::path(base) / folderName).string();
}

std::string galleryFileName(const std::tm& when, int copy) {
    char stamp[32];
    // strftime() returns 0 when the text does not fit and leaves the buffer unspecified, hence the
    // reset to an empty string.
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when) == 0) stamp[0] = '\0';
    std::string name = stamp;
    if (copy > 1) name += " (" + std::to_string(copy) + ")";
    return name + ".png";
}

GalleryCopy copyIntoGallery(const std::string& file, const std::string& folder,
                            const std::tm& when) {
    if (folder.empty()) return failed(file, "no pictures folder to keep the gallery in");
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, ec);
    if (ec) return failed(file, "cannot make the folder '" + folder + "': " + ec.message());

    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failed(file, "cannot read '" + file + "': " + errorText(errno));
    std::string path;
    int out = -1;
    // O_EXCL: a name that is taken, even by a copy made at this moment
    // elsewhere, is never written over.
    for (int copy = 1; copy <= kMaxCopiesPerName && out < 0; ++copy) {
        // Only a taken name leads to another round: with the plain name and " (2)" present, the
        // third try creates " (3)".
        path = (fs::path(folder) / galleryFileName(when, copy)).string();
        out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno != EEXIST) {
            // Saved before close(), which may overwrite errno.
            const int error = errno;
            close(in);
            return failed(file, "cannot write '" + path + "': " + errorText(error));
        }
    }
    if (out < 0) {
        close(in);
        return failed(file, "every name for this second is taken in '" + folder + "'");
    }
    int error = copyBytes(in, out);
    close(in);
    // Some file systems report a failed write only at close, so its result counts too, but an
    // earlier error keeps its place as the cause.
    if (close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        // Removes the partial file, so that no broken picture stays in the gallery and the name is
        // free again.
        unlink(path.c_str());
        return failed(file, "cannot copy '" + file + "' to '" + path + "': " + errorText(error));
    }
    return {file, path, ""};
}

void copyIntoGalleryAsync(std::string file, std::string folder,
                          std::function<void(const GalleryCopy&)> done) {
    copier().submit([file = std::move(file), folder = std::move(folder),
                     done = std::move(done)]() mutable -> BackgroundJobs::Then {
        // Read when the job runs, so a copy that waited in the queue is named after its start and
        // not after the request.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        GalleryCopy result = copyIntoGallery(file, folder, local);
        // The result is moved into the returned step, which therefore needs nothing from the job
        // once that has ended.
        return [result = std::move(result), done = std::move(done)] {
            if (result.error.empty()) {
                emitEvent("gallery", {{"file", result.from}, {"path", result.path}});
            } else {
                emitEvent("gallery", {{"file", result.from}, {"error", result.error}});
            }
            if (done) done(result);
        };
    });
}

void deliverFinishedCopies() {
    copier().deliverFinished();
}

void waitForPendingCopies() {
    copier().waitIdle();
}

}  // namespace engine
