#pragma once
// How a game describes the host activity it calls: the class path and each
// static method's name and signature. The engine knows no host of its own;
// the backends that stand in for one (headless, desktop) answer only the
// methods a game describes, as a device answers only those its host has.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// What the desktop, which has no host activity, does in a method's place.
enum class HostStandIn {
    Advert,         // noted on stderr: the desktop shows no adverts
    OpenStorePage,  // the game's own store page (gameStorePage) in the browser
    KeepInGallery,  // the picture an argument names copied into the gallery, whose
                    // folder is then opened
    CloseWindow,    // the window closes, as leaving the app
};

struct HostMethod {
    std::string_view name;
    std::string_view signature;  // JVM form, string parameters only: "(Ljava/lang/String;)V"
    HostStandIn standIn;
    size_t pictureArgument = 0;  // KeepInGallery: the argument that holds the file's path
};

// A game's tables are static data: backends keep the views, not copies.
struct HostActivity {
    std::string_view classPath;  // the default; a config file's host_class overrides it
    std::span<const HostMethod> methods;
    // Follows the store's address to make the game's own page: "?id=org.example.game".
    std::string_view storePageQuery;
};

// The row of `methods` named `name`, whatever its signature; null when none is.
[[nodiscard]] const HostMethod* findHostMethodByName(std::span<const HostMethod> methods,
                                                     std::string_view name);

// The number of parameters of "(Ljava/lang/String;…)V", or nothing for any
// other signature: only string parameters and a void result can be passed.
constexpr std::optional<size_t> stringParameterCount(std::string_view signature) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (signature.size() < 3 || signature.front() != '(' || !signature.ends_with(")V"))
        return std::nullopt;
    std::string_view params = signature.substr(1, signature.size() - 3);
    size_t count = 0;
    while (!params.empty()) {
        if (!params.starts_with(kString)) return std::nullopt;
        params.remove_prefix(kString.size());
        ++count;
    }
    return count;
}

// The method a call reaches: name and signature match and the arguments fit
// the signature; null otherwise, as when a look-up on a device fails.
[[nodiscard]] const HostMethod* findHostMethod(std::span<const HostMethod> methods,
                                               std::string_view name, std::string_view signature,
                                               size_t argumentCount);

}  // namespace engine
