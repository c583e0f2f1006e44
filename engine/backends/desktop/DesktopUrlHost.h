#pragma once
// Desktop stand-ins for the browser and the host activity. Pages and folders
// are handed to the system's opener as separate arguments, never through a
// shell, and the UI thread never waits for it.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/HostMethods.h"
#include "engine/services/UrlOpener.h"

namespace engine {

// `program` is looked up on the PATH and run as `program URL`.
std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program = "xdg-open");

// The host's methods in C++, each doing what its row's stand-in says: a note
// on stderr for an advert, `storeUrl` (the game's own store page; empty: none,
// and the method is not offered) opened through `urls`, the picture an
// argument names copied into `galleryDir` off the UI thread and the folder
// then opened with `opener` (a failed copy is told on stderr and in the event
// log instead), or `closeWindow` called. Like the host, it ignores calls that
// match no row by name, signature and argument count. `methods` must outlive
// the result.
std::unique_ptr<HostCalls> makeDesktopHostCalls(std::span<const HostMethod> methods,
                                                UrlOpener& urls, std::string storeUrl,
                                                std::function<void()> closeWindow,
                                                std::string galleryDir,
                                                std::string opener = "xdg-open");

}  // namespace engine
