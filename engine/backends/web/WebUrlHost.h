#pragma once
// The browser's stand-ins for the system browser and the host activity.
// Pages open in a new tab with no way back to this one (noopener); a shared
// picture is offered as a download of its PNG (the browser's downloads are
// the page's gallery); an advert is a note on the console. The grown-ups'
// gate is asked before a call gets here, as on every backend.

#include <memory>
#include <span>
#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/HostMethods.h"
#include "engine/services/UrlOpener.h"

namespace engine {

std::unique_ptr<UrlOpener> makeWebUrlOpener();

// Answers the calls that match one of `methods` by name, signature and
// argument count, as a device's host does, each with a `host` event and what
// its row's stand-in says. A page cannot close its own tab: leaving by the
// back key does nothing more. `methods` must outlive the result.
std::unique_ptr<HostCalls> makeWebHostCalls(std::span<const HostMethod> methods, UrlOpener& urls,
                                            std::string storeUrl);

}  // namespace engine
