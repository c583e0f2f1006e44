#include "engine/backends/jni/JniHostCalls.h"

#include <vector>

#include "engine/backends/jni/Utf16.h"
#include "engine/services/HostMethods.h"

namespace engine {
namespace {

// A local reference released when it goes out of scope, so that repeated
// calls from a long-lived native thread do not fill the local table.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(other.ref_) {
        other.ref_ = nullptr;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;
    jobject get() const { return ref_; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

// The JNIEnv of this thread, attaching it for the length of one call if the
// VM does not know it yet.
class ThreadEnv {
  public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        void* env = nullptr;
        const jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
        if (rc == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (rc == JNI_EDETACHED &&
                   vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attached_ = true;
        }
    }
    ~ThreadEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// True when a Java exception was pending; it is cleared either way, since
// native code must not carry on with one pending.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

class JniHostCalls final : public HostCalls {
  public:
    explicit JniHostCalls(JavaVM* vm) : vm_(vm) {}

    void callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const std::vector<std::string>& args) override {
        const auto count = stringParameterCount(signature);
        if (!vm_ || !count || *count != args.size()) return;
        ThreadEnv threadEnv(vm_);
        JNIEnv* env = threadEnv.get();
        if (!env) return;

        LocalRef cls(env, env->FindClass(classPath.c_str()));
        if (clearedException(env) || !cls.get()) return;
        const auto klass = static_cast<jclass>(cls.get());
        const jmethodID id = env->GetStaticMethodID(klass, method.c_str(), signature.c_str());
        if (clearedException(env) || !id) return;

        std::vector<LocalRef> strings;
        std::vector<jvalue> values(args.size());
        strings.reserve(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            const std::u16string text = utf8ToUtf16(args[i]);
            strings.emplace_back(env, env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                                     jsize(text.size())));
            if (clearedException(env) || !strings.back().get()) return;
            values[i].l = strings.back().get();
        }
        env->CallStaticVoidMethodA(klass, id, values.data());
        // Whatever the host threw stays in the host.
        clearedException(env);
    }

  private:
    JavaVM* vm_;
};

}  // namespace

std::unique_ptr<HostCalls> makeJniHostCalls(JavaVM* vm) {
    return std::make_unique<JniHostCalls>(vm);
}

}  // namespace engine
