#pragma once
// Fire-and-forget calls into the host activity: static void methods found by
// class path ("org/example/Host"), name and JVM signature, called with string
// arguments. A missing class or method, or arguments that do not fit the
// signature, make a call a silent no-op.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HostCalls {
  public:
    virtual ~HostCalls() = default;
    virtual void callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& args) = 0;
    // Whether calling `method` would do anything here. A stand-in that lacks
    // what the method needs (a store page to open) says no, so that the game
    // shows no button that does nothing; a real host is taken to have all.
    virtual bool offers(std::string_view method) const {
        (void)method;
        return true;
    }
};

}  // namespace engine
