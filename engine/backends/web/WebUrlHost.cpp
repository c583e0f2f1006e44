#include "engine/backends/web/WebUrlHost.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/services/WebAddress.h"

extern "C" {
void sb_url_open(const char* url);
// Offers the file at `path` (in the page's file system) as a download named `name`.
int sb_url_download(const char* path, const char* name);
}

namespace engine {
namespace {

class BrowserUrlOpener final : public UrlOpener {
  public:
    bool open(const std::string& url) override {
        // A refused address leaves no event. True means that the address was handed to the page,
        // not that a tab opened.
        if (!isWebAddress(url)) return false;
        emitEvent("url", {{"url", url}});
        sb_url_open(url.c_str());
        return true;
    }
};

class BrowserHostCalls final : public HostCalls {
  public:
    BrowserHostCalls(std::span<const HostMethod> methods, UrlOpener& urls, std::string storeUrl)
        : methods_(methods), urls_(urls), storeUrl_(std::move(storeUrl)) {}

    // The unnamed first argument takes no part in the match; a call that matches no row is dropped
    // without an event.
    void callStatic(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override {
        const HostMethod* m = findHostMethod(methods_, method, signature, args.size());
        if (!m) return;
        emitEvent("host", {{"method", method}, {"args", args}});
        switch (m->standIn) {
            case HostStandIn::Advert:
                std::printf("host: advert %s\n", method.c_str());
                break;
            case HostStandIn::OpenStorePage:
                urls_.open(storeUrl_);
                break;
            case HostStandIn::KeepInGallery:
                // The browser's downloads are the page's gallery.
                if (m->pictureArgument < args.size()) download(args[m->pictureArgument]);
                break;
            case HostStandIn::CloseWindow:
                break;
        }
    }

    // Looks up by name alone, as there is no signature or argument list to match. A row that opens
    // the store page is offered only when there is a store address to open.
    bool offers(std::string_view method) const override {
        const HostMethod* m = findHostMethodByName(methods_, method);
        return m && (m->standIn != HostStandIn::OpenStorePage || !storeUrl_.empty());
    }

  private:
    static void download(const std::string& path) {
        std::error_code ec;
        // With the error code given, a path that cannot be looked up counts as no file instead of
        // throwing; a folder is passed over too.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
        // The download is named by the last part of the path: "/a/b/pic.png" is offered as
        // "pic.png".
        const std::string name = std::filesystem::path(path).filename().string();
        sb_url_download(path.c_str(), name.c_str());
    }

    std::span<const HostMethod> methods_;
    // Not owned: the opener must outlive this object, as the table behind methods_ must.
    UrlOpener& urls_;
    std::string storeUrl_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeWebUrlOpener() {
    return std::make_unique<BrowserUrlOpener>();
}

std::unique_ptr<HostCalls> makeWebHostCalls(std::span<const HostMethod> methods, UrlOpener& urls,
                                            std::string storeUrl) {
    return std::make_unique<BrowserHostCalls>(methods, urls, std::move(storeUrl));
}

}  // namespace engine
