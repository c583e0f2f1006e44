// Host calls into a real JVM holding a recording stand-in for the host
// activity, compiled from tests/fixtures/services/java at build time.

#ifdef SHELLBRIGHT_HAVE_JNI

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>
#include <thread>

#include "engine/backends/jni/JniHostCalls.h"
#include "engine/backends/jni/Utf16.h"

namespace {

// Five strings and no result, so each Share call below has to pass exactly five arguments.
constexpr std::string_view kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;)V";

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
// GoogleTest finds this overload through the argument's type and prints the case by name. Without
// it a failure would show the struct's raw contents.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf16Conversion : public testing::TestWithParam<Utf8Case> {};

// In these cases each malformed byte becomes one U+FFFD of its own. A surrogate encoded in three
// bytes therefore gives three of them, and a sequence cut off after two bytes gives two.
TEST_P(Utf16Conversion, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(engine::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// The lambda at the end turns each case's name into part of the test's name, so the names must be
// unique and free of spaces and punctuation. BeyondTheBmp is the case where four bytes become a
// surrogate pair, two UTF-16 units for one character.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Conversion,
    testing::Values(Utf8Case{"Ascii", "screenshot1.png", u"screenshot1.png"},
                    Utf8Case{"Latin", "sch\xC3\xB6n", u"sch\u00F6n"},
                    Utf8Case{"Cjk", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
                    Utf8Case{"BeyondTheBmp", "\xF0\x9F\x90\x9A", u"\U0001F41A"},
                    Utf8Case{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                    Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"Truncated", "\xE6\x97", u"\uFFFD\uFFFD"},
                    Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Utf16Conversion, RoundTripsValidText) {
    const std::string text =
        "/data/Bilder/sch\xC3\xB6n_\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x9A.png";
    EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
    // A surrogate without its partner has no UTF-8 form, so it comes out as U+FFFD, the bytes EF
    // BF BD. This is why only valid text makes the round trip.
    EXPECT_EQ(engine::utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
}

#if defined(__SANITIZE_ADDRESS__)
#define SHELLBRIGHT_NO_JVM "a JVM cannot share the process with AddressSanitizer"
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The inner #if stands on
// its own line because a compiler without __has_feature could not parse the call.
#define SHELLBRIGHT_NO_JVM "a JVM cannot share the process with AddressSanitizer"
#endif
#endif
#if !defined(SHELLBRIGHT_NO_JVM) && !defined(SHELLBRIGHT_JAVA_CLASSES)
// The macro's text doubles as the reason shown when SetUp() skips, so it is set only if the
// sanitizer has not given one already.
#define SHELLBRIGHT_NO_JVM "the recording host class was not compiled"
#endif

constexpr const char* kHost = "shellbright/testhost/RecordingHost";

#ifndef SHELLBRIGHT_NO_JVM
// One JVM per process, as JNI allows no second one. -Xcheck:jni makes the VM
// report misuse, such as calling on with an exception pending.
JavaVM* sharedVm() {
    // The static runs the lambda once, on first use. A failed start is remembered as null too, so
    // later tests fail in SetUp() and do not try again.
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + SHELLBRIGHT_JAVA_CLASSES;
        // The options hold bare char pointers, hence the casts and the named string for the class
        // path. -Xrs makes the VM use fewer of the process's signals, and -Xmx64m caps its heap.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}
#endif

class JniHostCallsTest : public testing::Test {
  protected:
    void SetUp() override {
#ifdef SHELLBRIGHT_NO_JVM
        // Skipping here also keeps the test body from running, where host_ and env_ would still be
        // null.
        GTEST_SKIP() << SHELLBRIGHT_NO_JVM;
#else
        vm_ = sharedVm();
        ASSERT_NE(vm_, nullptr);
        // GetEnv() succeeds only on a thread the VM knows. The thread that created the VM is
        // attached by that, and the tests run on the same one.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        host_ = engine::makeJniHostCalls(vm_);
        // The VM and what the host class has noted outlive each test, so this throws away the
        // calls of earlier ones.
        takeCalls();
#endif
    }

    // What the host class noted since the last look, read back as UTF-8
    // encoded by Java itself.
    std::string takeCalls() {
        jclass cls = env_->FindClass(kHost);
        EXPECT_NE(cls, nullptr);
        if (!cls) return {};
        jmethodID take = env_->GetStaticMethodID(cls, "takeCalls", "()[B");
        // Java hands over a byte array, not a string, because JNI's own UTF functions use a
        // modified UTF-8 that spells characters beyond the BMP differently.
        auto bytes = static_cast<jbyteArray>(env_->CallStaticObjectMethod(cls, take));
        EXPECT_FALSE(env_->ExceptionCheck());
        std::string out(size_t(env_->GetArrayLength(bytes)), '\0');
        env_->GetByteArrayRegion(bytes, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
        // Local references are freed by themselves only on return to Java, which this thread never
        // does, so they are deleted by hand.
        env_->DeleteLocalRef(bytes);
        env_->DeleteLocalRef(cls);
        return out;
    }

    JavaVM* vm_ = nullptr;
    // Belongs to the test thread. Another thread needs an environment of its own and must not use
    // this one.
    JNIEnv* env_ = nullptr;
    std::unique_ptr<engine::HostCalls> host_;
};

TEST_F(JniHostCallsTest, EveryHostMethodIsCalled) {
    // The recording host's methods, named as the game's host names them.
    struct Call {
        const char* name;
        std::string_view signature;
        std::vector<std::string> args;
    };
    const Call calls[] = {
        {"showInterstitial", "()V", {}},
        {"showApplovinVedioAds", "()V", {}},
        {"showPopupAds", "()V", {}},
        {"showMoreGames", "()V", {}},
        {"Share",
         kShareSignature,
         {"Shellbright", "https://s.example/?id=1", "", "", "/d/screenshot1.png"}},
        {"exitByBackKey", "()V", {}},
    };
    for (const Call& c : calls) host_->callStatic(kHost, c.name, std::string(c.signature), c.args);
    // Each call is one line, with a bar before every argument. The two empty arguments of Share
    // therefore show up as three bars in a row.
    EXPECT_EQ(takeCalls(),
              "showInterstitial\nshowApplovinVedioAds\nshowPopupAds\nshowMoreGames\n"
              "Share|Shellbright|https://s.example/?id=1|||/d/screenshot1.png\nexitByBackKey\n");
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniHostCallsTest, TextBeyondAsciiArrivesIntact) {
    const std::string path = "/data/Bilder/sch\xC3\xB6n_\xE6\x97\xA5\xE6\x9C\xAC.png";
    const std::string title = "Shellbright \xF0\x9F\x90\x9A";
    // The title holds a character of four UTF-8 bytes and the path some of two and three, so each
    // length crosses into Java.
    host_->callStatic(kHost, "Share", std::string(kShareSignature), {title, "", "", "", path});
    EXPECT_EQ(takeCalls(), "Share|" + title + "||||" + path + "\n");
}

TEST_F(JniHostCallsTest, MissingClassesAndMethodsAreSilentNoOps) {
    host_->callStatic("no/such/HostActivity", "showPopupAds", "()V", {});
    host_->callStatic(kHost, "noSuchMethod", "()V", {});
    host_->callStatic(kHost, "showPopupAds", "(Ljava/lang/String;)V", {"wrong overload"});
    // A static lookup does not find an instance method, so this misses just as an unknown name
    // does.
    host_->callStatic(kHost, "instanceOnly", "()V", {});
    host_->callStatic(kHost, "showPopupAds", "(I)V", {"1"});
    host_->callStatic(kHost, "showPopupAds", "()V", {"one too many"});
    host_->callStatic("", "showPopupAds", "()V", {});
    // A failed class or method lookup in JNI leaves an exception pending, and it has to be cleared
    // before further calls are made.
    EXPECT_FALSE(env_->ExceptionCheck());
    // The VM is still in a state to take calls.
    host_->callStatic(kHost, "showPopupAds", "()V", {});
    EXPECT_EQ(takeCalls(), "showPopupAds\n");
}

TEST_F(JniHostCallsTest, AFailingHostMethodLeavesNoPendingException) {
    host_->callStatic(kHost, "failing", "()V", {});
    EXPECT_FALSE(env_->ExceptionCheck());
    host_->callStatic(kHost, "exitByBackKey", "()V", {});
    // The host notes the failing call before it throws, so it is listed, and the call after it
    // still gets through.
    EXPECT_EQ(takeCalls(), "failing\nexitByBackKey\n");
}

TEST_F(JniHostCallsTest, CallsReleaseTheStringsTheyMake) {
    // The test thread never returns to Java, so a string still held by a
    // leaked local reference would survive a full collection.
    for (int i = 0; i < 50; ++i)
        host_->callStatic(kHost, "track", "(Ljava/lang/String;)V",
                          {"tracked " + std::to_string(i)});
    jclass cls = env_->FindClass(kHost);
    ASSERT_NE(cls, nullptr);
    const jint live =
        env_->CallStaticIntMethod(cls, env_->GetStaticMethodID(cls, "liveTracked", "()I"));
    ASSERT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(cls);
    // One reference leaked per call would leave all 50 strings alive here.
    EXPECT_EQ(live, 0);
}

TEST_F(JniHostCallsTest, AThreadUnknownToTheVmIsAttachedForTheCall) {
    // The lambda goes through host_ and leaves env_ alone. Joining before takeCalls() makes sure
    // the call has ended when the notes are read.
    std::thread([this] { host_->callStatic(kHost, "showMoreGames", "()V", {}); }).join();
    EXPECT_EQ(takeCalls(), "showMoreGames\n");
}

}  // namespace

#endif  // SHELLBRIGHT_HAVE_JNI
