#include "engine/services/HostMethods.h"

#include "engine/base/Check.h"

namespace engine {

const HostMethod* findHostMethod(std::span<const HostMethod> methods, std::string_view name,
                                 std::string_view signature, size_t argumentCount) {
    if (stringParameterCount(signature) != argumentCount) return nullptr;
    for (const HostMethod& m : methods) {
        if (m.name != name || m.signature != signature) continue;
        // A picture that is none of the arguments is a mistake in the game's table.
        SB_ASSERT(m.standIn != HostStandIn::KeepInGallery || m.pictureArgument < argumentCount);
        return &m;
    }
    return nullptr;
}

const HostMethod* findHostMethodByName(std::span<const HostMethod> methods, std::string_view name) {
    for (const HostMethod& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace engine
