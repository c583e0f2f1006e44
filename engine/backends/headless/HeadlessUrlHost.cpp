/*
 * Turns browser and host requests into events instead of carrying them out. An address is filtered
 * and then logged; a host call is looked up by method, signature and argument count, logged, and
 * for a gallery picture followed by a copy. The class name passed to callStatic plays no part in
 * the look-up.
 */
#include "engine/backends/headless/HeadlessUrlHost.h"

#include "engine/base/EventLog.h"
#include "engine/services/Gallery.h"
#include "engine/services/WebAddress.h"

namespace engine {
namespace {

class HeadlessUrlOpener final : public UrlOpener {
  public:
    bool open(const std::string& url) override {
        if (!isWebAddress(url)) return false;
        emitEvent("url", {{"url", url}});
        return true;
    }
};

class HeadlessHostCalls final : public HostCalls {
  public:
    HeadlessHostCalls(std::span<const HostMethod> methods, std::string galleryDir)
        : methods_(methods), galleryDir_(std::move(galleryDir)) {}

    void callStatic(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override {
        const HostMethod* m = findHostMethod(methods_, method, signature, args.size());
        if (!m) return;
        // A picture index outside the arguments also ends here, so args is indexed below only when
        // the index is in range.
        if (m->standIn != HostStandIn::KeepInGallery || m->pictureArgument >= args.size()) {
            emitEvent("host", {{"method", method}, {"args", args}});
            return;
        }
        // Emitted before the copy is started, so the `host` event comes ahead of anything the copy
        // reports.
        emitEvent("host", {{"method", method}, {"args", args}, {"gallery", galleryDir_}});
        copyIntoGalleryAsync(args[m->pictureArgument], galleryDir_);
    }

  private:
    std::span<const HostMethod> methods_;
    std::string galleryDir_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeHeadlessUrlOpener() {
    return std::make_unique<HeadlessUrlOpener>();
}

std::unique_ptr<HostCalls> makeHeadlessHostCalls(std::span<const HostMethod> methods,
                                                 std::string galleryDir) {
    return std::make_unique<HeadlessHostCalls>(methods, std::move(galleryDir));
}

}  // namespace engine
