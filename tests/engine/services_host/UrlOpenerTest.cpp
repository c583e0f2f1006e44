/*
 * Checks which addresses count as web addresses, then that two URL openers refuse the rest. An
 * open returns just a bool, so the tests also look at the trace it leaves: the headless opener
 * writes a log line that a recording sink collects, while the desktop opener starts a script that
 * records its arguments. A refused address must give false and leave no trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/services/WebAddress.h"

namespace {

struct AddressCase {
    const char* url;
    bool web;
};
// GoogleTest finds this by argument-dependent lookup and prints the address in its messages
// instead of the struct's raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.url;
}

class WebAddressCase : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressCase, OnlyHttpAndHttpsWithAHostPass) {
    EXPECT_EQ(engine::isWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressCase,
    testing::Values(
        AddressCase{"https://play.google.com/store/apps/details?id=x", true},
        AddressCase{"http://127.0.0.1:9/", true}, AddressCase{"HTTPS://Example.org", true},
        AddressCase{"https://", false}, AddressCase{"http:///etc/passwd", false},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"--help https://example.org", false},
        AddressCase{"https://example.org/a b", false},
        AddressCase{"https://example.org/\nX-Injected: 1", false},
        AddressCase{"market://details?id=com.velmora.Pearlwynn", false}, AddressCase{"", false}));

TEST(HeadlessUrlOpener, LogsWebAddressesAndRefusesOthers) {
    hosttest::RecordingSink sink;
    auto opener = engine::makeHeadlessUrlOpener();
    EXPECT_TRUE(opener->open("https://example.org/game?id=7"));
    EXPECT_FALSE(opener->open("file:///etc/passwd"));
    EXPECT_THAT(
        sink.lines,
        testing::ElementsAre(R"({"t":0.0000,"ev":"url","url":"https://example.org/game?id=7"})"));
}

TEST(DesktopUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    hosttest::ArgsRecord record;
    auto opener = engine::makeDesktopUrlOpener(hosttest::ArgsRecord::program());
    // Every character here means something to a shell.
    const std::string url = "https://example.org/a;b&c|d'e\"f$(touch${IFS}x)`g`${IFS}*?h=1#i";
    EXPECT_TRUE(opener->open(url));
    // A shell would have split or expanded the text, so one unchanged line shows that none was
    // involved.
    EXPECT_THAT(record.waitForLines(1), testing::ElementsAre(url));
}

TEST(DesktopUrlOpener, RefusesOtherSchemesAndAMissingProgram) {
    hosttest::ArgsRecord record;
    auto opener = engine::makeDesktopUrlOpener(hosttest::ArgsRecord::program());
    EXPECT_FALSE(opener->open("file:///etc/passwd"));
    EXPECT_FALSE(opener->open("--version"));
    auto missing = engine::makeDesktopUrlOpener("shellbright-no-such-opener");
    EXPECT_FALSE(missing->open("https://example.org/"));
    // Only this one reaches the script.
    EXPECT_TRUE(opener->open("https://example.org/last"));
    // The accepted open comes last as a marker, so the test can wait for a line that must come
    // instead of sleeping to show that none did.
    EXPECT_THAT(record.waitForLines(1), testing::ElementsAre("https://example.org/last"));
}

}  // namespace
