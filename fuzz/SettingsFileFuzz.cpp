// A settings file, read from the scratch folder.

#include "engine/services/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzsupport::scratchDir() + "/shellbright.conf";
    if (!fuzzsupport::writeWhole(path, data, size)) std::abort();
    (void)engine::loadSettingsFile(path);
    return 0;
}
