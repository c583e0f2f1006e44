// One line of a headless script (the driver splits the file into lines; a
// line here may hold anything, a line break too).

#include "engine/backends/headless/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::parseScriptLine(fuzzsupport::asText(data, size));
    return 0;
}
