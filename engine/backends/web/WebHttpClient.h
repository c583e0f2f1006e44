#pragma once
// Requests through the browser's fetch, with the limits of HttpLimits: the
// connect timeout holds until the reply's headers arrive, the total timeout
// until its last byte, the low-speed rule and the size cap while the body
// streams in; redirects are followed as the browser follows them. Replies
// are handed over from the frame loop, as with every client.

#include <memory>

#include "engine/services/HttpClient.h"

namespace engine {

std::unique_ptr<HttpClient> makeWebHttpClient(HttpLimits limits = {});

}  // namespace engine
