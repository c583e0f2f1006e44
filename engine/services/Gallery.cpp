#include "engine/services/Gallery.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/EventLog.h"
#include "engine/base/UnfinishedFiles.h"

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

// A copy is made whole under a name of its own that picture viewers skip
// (".shellbright-copy-<pid>-<n>.part"), synced, and only then given its
// final name, which it never takes from another picture. A kill midway
// leaves that part file, never a broken picture, and the next start removes
// it.
constexpr std::string_view kPartPrefix = ".shellbright-copy-";
constexpr std::string_view kPartSuffix = ".part";

std::string partName() {
    static std::atomic<unsigned> serial{0};
    return std::string(kPartPrefix) + std::to_string(getpid()) + "-" + std::to_string(++serial) +
           std::string(kPartSuffix);
}

// The process that wrote a part file, or 0 when the name is not one.
pid_t writerOfPart(std::string_view name) {
    if (!name.starts_with(kPartPrefix) || !name.ends_with(kPartSuffix)) return 0;
    name.remove_prefix(kPartPrefix.size());
    name.remove_suffix(kPartSuffix.size());
    return writerOfTail(name);
}

// Gives the finished part file `part` the name `path` unless that is taken:
// 0, EEXIST, or why it cannot. A hard link first; where the file system has
// none, a rename that refuses to replace.
int nameWithoutReplacing(const std::string& part, const std::string& path) {
    if (link(part.c_str(), path.c_str()) == 0) return 0;
    const int linkError = errno;
    if (linkError == EEXIST) return EEXIST;
#if defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno == EINVAL || errno == ENOSYS ? linkError : errno;
#else
    return linkError;
#endif
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// UI thread only, as the watchers are told there.
std::vector<std::weak_ptr<std::function<void(const GalleryCopy&)>>>& watchers() {
    static std::vector<std::weak_ptr<std::function<void(const GalleryCopy&)>>> list;
    return list;
}

void tellWatchers(const GalleryCopy& copy) {
    auto& list = watchers();
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    // A copy: a watcher may start or end watches while it is told.
    for (const auto& weak : std::vector(list))
        if (auto watcher = weak.lock()) (*watcher)(copy);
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
    fs::create_directories(folder, ec);
    if (ec) return failed(file, "cannot make the folder '" + folder + "': " + ec.message());

    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failed(file, "cannot read '" + file + "': " + errorText(errno));
    const std::string part = (fs::path(folder) / partName()).string();
    const int out = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int error = errno;
        close(in);
        return failed(file, "cannot write in '" + folder + "': " + errorText(error));
    }
    int error = copyBytes(in, out);
    close(in);
    if (error == 0 && fsync(out) != 0) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(part.c_str());
        return failed(file,
                      "cannot copy '" + file + "' into '" + folder + "': " + errorText(error));
    }

    std::string path;
    int named = EEXIST;
    for (int copy = 1; copy <= kMaxCopiesPerName && named == EEXIST; ++copy) {
        path = (fs::path(folder) / galleryFileName(when, copy)).string();
        named = nameWithoutReplacing(part, path);
    }
    // After a link both names are the picture; after a rename the part is gone.
    unlink(part.c_str());
    if (named == EEXIST)
        return failed(file, "every name for this second is taken in '" + folder + "'");
    if (named != 0) return failed(file, "cannot name the copy '" + path + "': " + errorText(named));
    // The new name itself survives a power cut only once the folder is synced.
    syncFolder(folder);
    return {file, path, ""};
}

GalleryWatch watchGalleryCopies(std::function<void(const GalleryCopy&)> watcher) {
    auto watch = std::make_shared<std::function<void(const GalleryCopy&)>>(std::move(watcher));
    watchers().push_back(watch);
    return watch;
}

std::vector<std::string> removeUnfinishedCopies(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    if (folder.empty()) return removed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = writerOfPart(name);
        if (writer <= 0 || !writerIsGone(writer)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) removed.push_back(it->path().string());
    }
    return removed;
}

void removeUnfinishedCopiesAsync(std::string folder) {
    if (folder.empty()) return;
    copier().submit([folder = std::move(folder)]() -> BackgroundJobs::Then {
        return [removed = removeUnfinishedCopies(folder)] {
            for (const std::string& path : removed) emitEvent("leftover", {{"path", path}});
        };
    });
}

void copyIntoGalleryAsync(std::string file, std::string folder,
                          std::function<void(const GalleryCopy&)> done) {
    copier().submit([file = std::move(file), folder = std::move(folder),
                     done = std::move(done)]() mutable -> BackgroundJobs::Then {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        GalleryCopy result = copyIntoGallery(file, folder, local);
        return [result = std::move(result), done = std::move(done)] {
            if (result.error.empty()) {
                emitEvent("gallery", {{"file", result.from}, {"path", result.path}});
            } else {
                emitEvent("gallery", {{"file", result.from}, {"error", result.error}});
            }
            if (done) done(result);
            tellWatchers(result);
        };
    });
}

void deliverFinishedCopies() {
    copier().deliverFinished();
}

void waitForPendingCopies() {
    copier().waitIdle();
}

bool copiesOutstanding() {
    return copier().outstanding();
}

}  // namespace engine
