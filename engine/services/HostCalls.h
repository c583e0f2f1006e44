#pragma once
// Fire-and-forget calls into the host activity: static void methods found by
// class path ("org/example/Host"), name and JVM signature, called with string
// arguments. A missing class or method, or arguments that do not fit the
// signature, make a call a silent no-op.

#include <string>
#include <vector>

namespace engine {

class HostCalls {
  public:
    virtual ~HostCalls() = default;
    virtual void callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& args) = 0;
};

}  // namespace engine
