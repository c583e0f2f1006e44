// The promotion server's reply. What it accepts must be valid UTF-8, as it
// reaches the scene dump and the event log.

#include <cstdio>

#include "fuzz/FuzzSupport.h"
#include "fuzz/Utf8Check.h"
#include "platform/CrossPromotionIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto promotion = platform::parsePromotionReply(std::string(fuzzsupport::asText(data, size)));
    if (!promotion) return 0;
    for (const std::string* s : {&promotion->appUrl, &promotion->appIcon, &promotion->id}) {
        if (!fuzzsupport::isValidUtf8(*s)) {
            std::fprintf(stderr, "accepted a reply that is not valid UTF-8\n");
            std::abort();
        }
    }
    return 0;
}
