#include "engine/base/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/base/EventLog.h"

namespace engine {
namespace {
std::string gRoot = "assets";
int gMissing = 0;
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
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    return gRoot + "/" + std::string(name);
}

std::optional<std::vector<uint8_t>> readAsset(std::string_view name) {
    auto path = assetPath(name);
    std::optional<std::vector<uint8_t>> bytes;
    if (path) bytes = readFileBytes(*path);
    if (!bytes) reportMissingFile(name);
    return bytes;
}

void reportMissingFile(std::string_view name) {
    ++gMissing;
    emitEvent("missing", {{"file", std::string(name)}});
}
int missingFileCount() {
    return gMissing;
}
void resetMissingFileCount() {
    gMissing = 0;
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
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
