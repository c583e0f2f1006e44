#pragma once
// The host activity's six methods, shared by the backends that stand in for
// the host, and the shape of signature every backend can call.

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class HostMethod { Interstitial, VideoAd, PopupAd, MoreGames, Share, ExitByBackKey };

struct HostMethodInfo {
    HostMethod id;
    std::string_view name;
    std::string_view signature;
};

inline constexpr std::string_view kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;)V";

inline constexpr std::array<HostMethodInfo, 6> kHostMethods{{
    {HostMethod::Interstitial, "showInterstitial", "()V"},
    {HostMethod::VideoAd, "showApplovinVedioAds", "()V"},
    {HostMethod::PopupAd, "showPopupAds", "()V"},
    {HostMethod::MoreGames, "showMoreGames", "()V"},
    {HostMethod::Share, "Share", kShareSignature},
    {HostMethod::ExitByBackKey, "exitByBackKey", "()V"},
}};

// The method with this name and exactly this signature, if the host has one.
std::optional<HostMethod> findHostMethod(std::string_view name, std::string_view signature);

// The number of parameters of "(Ljava/lang/String;…)V", or nothing for any
// other signature: only string parameters and a void result can be passed.
std::optional<size_t> stringParameterCount(std::string_view signature);

}  // namespace engine
