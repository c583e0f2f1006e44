#pragma once
// Host calls into a JVM: the host activity's static methods, called on the
// thread that asks (attached for the call if it is not attached already).

#include <jni.h>

#include <memory>

#include "engine/services/HostCalls.h"

namespace engine {

// The VM is not owned and must outlive the returned object.
std::unique_ptr<HostCalls> makeJniHostCalls(JavaVM* vm);

}  // namespace engine
