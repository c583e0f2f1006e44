#include "engine/base/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/base/EventLog.h"

namespace engine {
namespace {
std::string gRoot = "assets";
int gMissing = 0;

// Reads to the end, whatever size the file grew or shrank to since it was
// opened, but never more than one byte past `maxBytes`: a file that grew
// past the limit is refused without reading the rest.
std::optional<std::vector<uint8_t>> readWhole(int fd, size_t sizeHint, size_t maxBytes,
                                              bool* tooLarge) {
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min(sizeHint, maxBytes));
    uint8_t chunk[1 << 16];
    while (true) {
        size_t room = maxBytes - bytes.size();
        size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        if (size_t(n) > room) {
            if (tooLarge) *tooLarge = true;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}
}  // namespace

void setAssetRoot(std::string dir) {
    gRoot = std::move(dir);
}
const std::string& assetRoot() {
    return gRoot;
}

std::optional<std::string> assetPath(std::string_view name) {
    // Asset names are flat file names chosen by the game; refuse anything
    // that could step outside the asset folder.
    // A NUL byte would cut the path short, down to the folder itself.
    if (name.empty() ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos || name == "." ||
        name == "..")
        return std::nullopt;
    return gRoot + "/" + std::string(name);
}

std::optional<std::string> assetPathInSet(std::string_view name, int set) {
    if (set < 2 || set > 9 || !assetPath(name)) return std::nullopt;
    std::string path = gRoot + "/@" + std::to_string(set) + "x/" + std::string(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::optional<std::vector<uint8_t>> readAsset(std::string_view name, size_t maxBytes) {
    auto path = assetPath(name);
    std::optional<std::vector<uint8_t>> bytes;
    bool tooLarge = false;
    if (path) bytes = readFileBytes(*path, maxBytes, &tooLarge);
    if (!bytes) reportMissingFile(name, tooLarge ? largerThan(maxBytes) : "cannot be read");
    return bytes;
}

std::string largerThan(size_t maxBytes) {
    constexpr size_t kMiB = 1u << 20;
    if (maxBytes >= kMiB && maxBytes % kMiB == 0)
        return "larger than " + std::to_string(maxBytes / kMiB) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

void reportMissingFile(std::string_view name, std::string_view why) {
    ++gMissing;
    emitEvent("missing", {{"file", std::string(name)}, {"why", std::string(why)}});
}
void reportUnsupported(std::string_view file, std::string_view feature) {
    emitEvent("unsupported", {{"file", std::string(file)}, {"feature", std::string(feature)}});
}

int missingFileCount() {
    return gMissing;
}
void resetMissingFileCount() {
    gMissing = 0;
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path, size_t maxBytes,
                                                  bool* tooLarge) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    // Not blocking on open, so that a pipe under an asset name is refused like a folder.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (uint64_t(info.st_size) > maxBytes) {
            if (tooLarge) *tooLarge = true;
        } else {
            bytes = readWhole(fd, size_t(info.st_size), maxBytes, tooLarge);
        }
    }
    ::close(fd);
    return bytes;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A temporary name of its own per call, so that two writers of one path
    // never share a half-written file, and the bytes on disk before the rename.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::fchmodat(AT_FDCWD, tmp.c_str(), 0644, 0) == 0;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
