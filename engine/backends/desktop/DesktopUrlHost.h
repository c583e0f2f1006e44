#pragma once
// Desktop stand-ins for the browser and the host activity. Pages and pictures
// are handed to the system's opener as separate arguments, never through a
// shell, and the UI thread never waits for it.

#include <functional>
#include <memory>
#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/UrlOpener.h"

namespace engine {

// `program` is looked up on the PATH and run as `program URL`.
std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program = "xdg-open");

// The host's six methods in C++: adverts are noted on stderr, more games opens
// `storeUrl` through `urls`, Share opens the snapshot (its fifth argument)
// with `viewer`, and exitByBackKey calls `closeWindow`. Like the host, it
// ignores calls whose name, signature or argument count do not match.
std::unique_ptr<HostCalls> makeDesktopHostCalls(UrlOpener& urls, std::string storeUrl,
                                                std::function<void()> closeWindow,
                                                std::string viewer = "xdg-open");

}  // namespace engine
