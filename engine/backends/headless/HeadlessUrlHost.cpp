#include "engine/backends/headless/HeadlessUrlHost.h"

#include "engine/base/EventLog.h"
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
    explicit HeadlessHostCalls(std::span<const HostMethod> methods) : methods_(methods) {}

    void callStatic(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override {
        if (!findHostMethod(methods_, method, signature, args.size())) return;
        emitEvent("host", {{"method", method}, {"args", args}});
    }

  private:
    std::span<const HostMethod> methods_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeHeadlessUrlOpener() {
    return std::make_unique<HeadlessUrlOpener>();
}

std::unique_ptr<HostCalls> makeHeadlessHostCalls(std::span<const HostMethod> methods) {
    return std::make_unique<HeadlessHostCalls>(methods);
}

}  // namespace engine
