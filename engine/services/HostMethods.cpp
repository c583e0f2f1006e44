#include "engine/services/HostMethods.h"

namespace engine {

std::optional<HostMethod> findHostMethod(std::string_view name, std::string_view signature) {
    for (const HostMethodInfo& m : kHostMethods)
        if (m.name == name && m.signature == signature) return m.id;
    return std::nullopt;
}

std::optional<size_t> stringParameterCount(std::string_view signature) {
    static constexpr std::string_view kString = "Ljava/lang/String;";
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

}  // namespace engine
