#include "engine/services/WebAddress.h"

#include <array>
#include <cctype>

namespace engine {

bool isWebAddress(std::string_view url) {
    static constexpr std::array<std::string_view, 2> kSchemes{"http://", "https://"};
    for (std::string_view scheme : kSchemes) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (!same) continue;
        std::string_view rest = url.substr(scheme.size());
        // The authority must not be empty, and nothing may read as a second
        // argument or a header once the address leaves the process.
        if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
            return false;
        for (unsigned char ch : url)
            if (ch <= 0x20 || ch == 0x7f) return false;
        return true;
    }
    return false;
}

}  // namespace engine
