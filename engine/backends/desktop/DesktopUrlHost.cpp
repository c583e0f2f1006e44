#include "engine/backends/desktop/DesktopUrlHost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/services/Gallery.h"
#include "engine/services/WebAddress.h"

extern char** environ;

namespace engine {
namespace {

// Starts `argv` with stdin from /dev/null and reaps it on a thread of its
// own, so that no zombie is left and the caller never waits.
bool launchDetached(const std::vector<std::string>& argv) {
    // The pointers borrow the strings' own storage, so `argv` must stay unchanged until the spawn
    // returns. The cast is needed because posix_spawnp takes non-const pointers, and the closing
    // null marks the end of the list.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. The child gets this process's
    // environment.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "open: cannot start %s\n", argv[0].c_str());
        return false;
    }
    try {
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait, so EINTR tries again; any other result ends the
            // thread. The pid is captured by value because the caller's frame is gone by then.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until the game exits.
    }
    // True says only that the program started; its exit status is dropped, so a page that fails to
    // open goes unnoticed here.
    return true;
}

class DesktopUrlOpener final : public UrlOpener {
  public:
    explicit DesktopUrlOpener(std::string program) : program_(std::move(program)) {}
    bool open(const std::string& url) override {
        // The address is checked first, so text that is no web address starts no process and gives
        // false.
        return isWebAddress(url) && launchDetached({program_, url});
    }

  private:
    std::string program_;
};

class DesktopHostCalls final : public HostCalls {
  public:
    DesktopHostCalls(std::span<const HostMethod> methods, UrlOpener& urls, std::string storeUrl,
                     std::function<void()> closeWindow, std::string galleryDir, std::string opener)
        : methods_(methods),
          urls_(urls),
          storeUrl_(std::move(storeUrl)),
          closeWindow_(std::move(closeWindow)),
          galleryDir_(std::move(galleryDir)),
          opener_(std::move(opener)) {}

    void callStatic(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override {
        const HostMethod* m = findHostMethod(methods_, method, signature, args.size());
        if (!m) return;
        switch (m->standIn) {
            case HostStandIn::Advert:
                std::fprintf(stderr, "host: advert %s\n", method.c_str());
                break;
            case HostStandIn::OpenStorePage:
                urls_.open(storeUrl_);
                break;
            case HostStandIn::KeepInGallery:
                // The index comes from the table, not from the call, so a row pointing past the
                // arguments given does nothing.
                if (m->pictureArgument < args.size()) keepInGallery(args[m->pictureArgument]);
                break;
            case HostStandIn::CloseWindow:
                if (closeWindow_) closeWindow_();
                break;
        }
    }

    bool offers(std::string_view method) const override {
        const HostMethod* m = findHostMethodByName(methods_, method);
        // Looks up by name alone, unlike callStatic, which also needs the signature and argument
        // count to match. An offered method can therefore still ignore a call.
        return m && (m->standIn != HostStandIn::OpenStorePage || !storeUrl_.empty());
    }

  private:
    // The call back holds copies, not this: it may run after the host calls have gone.
    void keepInGallery(const std::string& path) {
        copyIntoGalleryAsync(
            path, galleryDir_, [opener = opener_, folder = galleryDir_](const GalleryCopy& copy) {
                // An empty error means the copy succeeded; otherwise the folder stays closed.
                if (!copy.error.empty()) {
                    std::fprintf(stderr, "gallery: %s\n", copy.error.c_str());
                    return;
                }
                // A relative name starting with '-' must not read as an option.
                launchDetached({opener, folder.front() == '/' ? folder : "./" + folder});
            });
    }

    std::span<const HostMethod> methods_;
    UrlOpener& urls_;
    std::string storeUrl_;
    std::function<void()> closeWindow_;
    std::string galleryDir_;
    std::string opener_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program) {
    return std::make_unique<DesktopUrlOpener>(std::move(program));
}

std::unique_ptr<HostCalls> makeDesktopHostCalls(std::span<const HostMethod> methods,
                                                UrlOpener& urls, std::string storeUrl,
                                                std::function<void()> closeWindow,
                                                std::string galleryDir, std::string opener) {
    return std::make_unique<DesktopHostCalls>(methods, urls, std::move(storeUrl),
                                              std::move(closeWindow), std::move(galleryDir),
                                              std::move(opener));
}

}  // namespace engine
