/*
 * Runs the HTTP client against a real server on the loopback address and checks replies, limits,
 * ordering and shutdown. A request goes out with send or enqueue, waitForReplies blocks until
 * replies are ready, and deliverReplies then runs the callbacks on the test's own thread. That
 * split lets the tests step in between, for example to shut the client down while a reply is ready
 * but undelivered. The server's record of targets and closed connections shows what the client
 * really did on the wire.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "TestHttpServer.h"
#include "engine/base/EventLog.h"
#include "engine/services/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;
using engine::CurlHttpClient;
using engine::HttpLimits;
using engine::HttpReply;
using engine::HttpRequest;

// A ceiling for waits that should end much sooner. It has to stay well above the delays the tests
// cause on purpose, such as the one-second low-speed limit.
constexpr auto kPatience = 10s;

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

class HttpClientTest : public testing::Test {
  protected:
    // Sends one request and waits for its reply, delivered through the frame
    // loop's call.
    std::optional<HttpReply> fetch(HttpRequest req, HttpLimits limits = {}) {
        CurlHttpClient client(limits);
        // Stays empty if no callback ran, which is different from a reply with success false.
        // Callers assert on it before they read the reply.
        std::optional<HttpReply> got;
        client.send(std::move(req), [&](const HttpReply& r) { got = r; });
        client.waitForReplies(1, kPatience);
        client.deliverReplies();
        return got;
    }

    // GoogleTest builds a new fixture for each test, so the recorded targets and counters start
    // empty. As a fixture member the server also outlives the clients, which are locals of the
    // test bodies.
    TestHttpServer server_;
};

TEST_F(HttpClientTest, GetGivesStatusAndBody) {
    auto reply = fetch(get(server_.url("/hello")));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->success);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "hello");
}

TEST_F(HttpClientTest, AnErrorStatusIsAFinishedTransfer) {
    auto reply = fetch(get(server_.url("/missing")));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->success);
    EXPECT_EQ(reply->status, 404);
}

TEST_F(HttpClientTest, PostCarriesHeadersAndBody) {
    HttpRequest req = get(server_.url("/echo"));
    req.method = HttpRequest::Method::Post;
    req.headers = {"Content-Type: application/json; charset=utf-8", "X-Game: shellbright"};
    req.body = R"({"current_game":"com.velmora.Pearlwynn"})";
    auto reply = fetch(req);
    ASSERT_TRUE(reply);
    EXPECT_THAT(reply->body, testing::StartsWith("POST\n"));
    EXPECT_THAT(reply->body, testing::HasSubstr("Content-Type: application/json; charset=utf-8"));
    EXPECT_THAT(reply->body, testing::HasSubstr("X-Game: shellbright"));
    // The echo route puts a blank line between the headers and the body, so this match shows that
    // the body arrived whole with nothing before or after it.
    EXPECT_THAT(reply->body, testing::EndsWith("\n\n" + req.body));
}

TEST_F(HttpClientTest, AnEmptyPostSendsNoBody) {
    HttpRequest req = get(server_.url("/echo"));
    req.method = HttpRequest::Method::Post;
    auto reply = fetch(req);
    ASSERT_TRUE(reply);
    // The length has to be stated even when it is zero, since that header tells the server not to
    // expect a body.
    EXPECT_THAT(reply->body, testing::HasSubstr("Content-Length: 0"));
}

TEST_F(HttpClientTest, SendingIsLogged) {
    struct Sink : engine::EventSink {
        void record(std::string_view ev, std::span<const engine::EventField> f) override {
            // The time is fixed at 0, which gives "t":0.0000 in each line and lets the test
            // compare whole lines.
            lines.push_back(engine::formatEventJson(0, ev, f));
        }
        std::vector<std::string> lines;
    } sink;
    engine::setEventSink(&sink);
    HttpRequest post = get(server_.url("/echo"));
    post.method = HttpRequest::Method::Post;
    fetch(get(server_.url("/hello")));
    fetch(post);
    // The sink is a local, so the log must let go of its address before the test returns.
    engine::setEventSink(nullptr);
    EXPECT_THAT(
        sink.lines,
        testing::ElementsAre(
            R"({"t":0.0000,"ev":"http","method":"GET","url":")" + server_.url("/hello") + "\"}",
            R"({"t":0.0000,"ev":"http","method":"POST","url":")" + server_.url("/echo") + "\"}"));
}

struct Refusal {
    const char* name;
    // A function and not a finished request, because the parameters are built before the fixture
    // has started its server and the port is known.
    std::function<HttpRequest(TestHttpServer&)> make;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

// HttpClientTest already derives from testing::Test, so the parameter comes in through the
// interface alone; TestWithParam would add a second Test base.
class RefusedRequest : public HttpClientTest, public testing::WithParamInterface<Refusal> {};

// Each fails without reaching anything but the test server, which must not
// have answered a request whose text was altered.
TEST_P(RefusedRequest, FailsQuietly) {
    auto reply = fetch(GetParam().make(server_));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->success);
    EXPECT_TRUE(reply->body.empty());
    EXPECT_THAT(server_.targets(), testing::Not(testing::Contains("/hello?injected")));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequest,
    testing::Values(
        Refusal{"FileScheme", [](auto&) { return get("file:///etc/hostname"); }},
        Refusal{"FtpScheme", [](auto& s) { return get("ftp" + s.url("/hello").substr(4)); }},
        Refusal{"NotAnAddress", [](auto&) { return get("kivgame/index.php"); }},
        Refusal{"RedirectToFile", [](auto& s) { return get(s.url("/to-file")); }},
        Refusal{"HeaderWithLineBreak",
                [](auto& s) {
                    // Sent as it stands, the blank line inside this header would end the request
                    // early and the rest would read as a second request for /hello?injected. The
                    // test looks for that target on the server.
                    HttpRequest r = get(s.url("/echo"));
                    r.headers = {"X-A: 1\r\n\r\nGET /hello?injected HTTP/1.1"};
                    return r;
                }},
        Refusal{"GarbageReply", [](auto& s) { return get(s.url("/garbage")); }},
        Refusal{"TooManyRedirects", [](auto& s) { return get(s.url("/redirect?n=4")); }},
        Refusal{"NobodyListening", [](auto&) { return get("http://127.0.0.1:9/"); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
    // The hops go from n=3 to 2, 1 and 0, and n=0 answers "landed": three redirects, the most that
    // pass.
    auto reply = fetch(get(server_.url("/redirect?n=3")));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->success);
    EXPECT_EQ(reply->body, "landed");
}

// A body of 1000 bytes passes a cap of 1000 and one of 1001 fails. The failed reply carries no
// body at all, not the first 1000 bytes.
TEST_F(HttpClientTest, BodySizeCapIsExact) {
    HttpLimits limits;
    limits.maxBodyBytes = 1000;
    auto atCap = fetch(get(server_.url("/bytes?n=1000")), limits);
    auto overCap = fetch(get(server_.url("/bytes?n=1001")), limits);
    ASSERT_TRUE(atCap && overCap);
    EXPECT_TRUE(atCap->success);
    EXPECT_EQ(atCap->body.size(), 1000u);
    EXPECT_FALSE(overCap->success);
    EXPECT_TRUE(overCap->body.empty());
}

TEST_F(HttpClientTest, ChunkedBodyOverTheCapIsCutOff) {
    // A chunked reply announces no total length, so the client can only find the excess by
    // counting while it reads.
    auto reply = fetch(get(server_.url("/huge")));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->success);
    EXPECT_TRUE(reply->body.empty());
    // The client stopped reading long before the server had sent it all.
    EXPECT_LT(server_.hugeBytesSent(), TestHttpServer::kHugeBytes / 2);
}

// Two different limits are at work. /hang sends part of a body and goes silent, which the 300 ms
// total ends. /trickle keeps sending about 10 bytes a second, far below the required 1000, so one
// second of low speed ends it long before its 100 bytes would be through, after about 10 seconds.
TEST_F(HttpClientTest, StalledTransfersAreAbandoned) {
    HttpLimits total;
    total.totalTimeoutMs = 300;
    HttpLimits lowSpeed;
    lowSpeed.lowSpeedBytesPerSecond = 1000;
    lowSpeed.lowSpeedSeconds = 1;
    auto hung = fetch(get(server_.url("/hang")), total);
    auto trickled = fetch(get(server_.url("/trickle")), lowSpeed);
    ASSERT_TRUE(hung && trickled);
    EXPECT_FALSE(hung->success);
    EXPECT_FALSE(trickled->success);
}

TEST_F(HttpClientTest, QueuedRequestsRunOneAtATimeInOrder) {
    CurlHttpClient client;
    std::vector<std::string> finished;
    auto note = [&](const HttpReply& r) { finished.push_back(r.body); };
    // /slow answers with its own target as the body, so the finished list names the requests. If
    // the queue ran both at once, the one with no delay would finish first.
    client.enqueue(get(server_.url("/slow?ms=200")), note);
    client.enqueue(get(server_.url("/slow?ms=0")), note);
    // Sent at once, so it overtakes the queue.
    client.send(get(server_.url("/hello")), note);
    for (size_t want = 1; want <= 3; ++want) {
        client.waitForReplies(1, kPatience);
        client.deliverReplies();
    }
    EXPECT_THAT(finished, testing::ElementsAre("hello", "/slow?ms=200", "/slow?ms=0"));
    // The second queued request reached the server only after the first was answered.
    EXPECT_THAT(server_.targets(), testing::IsSupersetOf({"/slow?ms=200", "/slow?ms=0"}));
    // targets() returns a copy, so both searches must use this one vector; iterators from two
    // calls could not be compared.
    auto targets = server_.targets();
    EXPECT_LT(std::find(targets.begin(), targets.end(), "/slow?ms=200"),
              std::find(targets.begin(), targets.end(), "/slow?ms=0"));
}

TEST_F(HttpClientTest, ShutdownMidTransferDropsTheReplyAndClosesTheConnection) {
    CurlHttpClient client;
    bool called = false;
    client.send(get(server_.url("/hang")), [&](const HttpReply&) { called = true; });
    client.enqueue(get(server_.url("/hello")), [&](const HttpReply&) { called = true; });
    // Without this wait the shutdown might come before the request had left, and no transfer would
    // be cut off. The request queued behind it must be dropped as well, so both callbacks set the
    // same flag.
    ASSERT_TRUE(server_.waitForTarget("/hang", kPatience));
    client.shutdown();
    EXPECT_TRUE(server_.waitForHangClosed(kPatience));
    client.deliverReplies();
    EXPECT_FALSE(called);

    // The client takes new work after a shutdown, as a new screen expects.
    std::optional<HttpReply> later;
    client.send(get(server_.url("/hello")), [&](const HttpReply& r) { later = r; });
    client.waitForReplies(1, kPatience);
    client.deliverReplies();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->body, "hello");
    // Checked again because a dropped reply could still have come out with the later delivery.
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ShutdownDropsRepliesThatWaitForDelivery) {
    CurlHttpClient client;
    int calls = 0;
    client.send(get(server_.url("/hello")), [&](const HttpReply&) { ++calls; });
    client.send(get("not a url"), [&](const HttpReply&) { ++calls; });
    // Both replies must be ready before the shutdown, or a count of zero would prove nothing. The
    // malformed address counts too: its failure is delivered like any other reply.
    ASSERT_EQ(client.waitForReplies(2, kPatience), 2u);
    client.shutdown();
    // A second shutdown, with nothing left to drop, must do no harm.
    client.shutdown();
    client.deliverReplies();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ShutdownFromACallbackDropsTheRestOfTheFrame) {
    CurlHttpClient client;
    int calls = 0;
    // Both requests share this callback, so whichever runs first shuts the client down from inside
    // deliverReplies, while the other reply is ready in the same batch.
    auto leave = [&](const HttpReply&) {
        ++calls;
        client.shutdown();
    };
    client.send(get(server_.url("/hello")), leave);
    client.send(get(server_.url("/hello")), leave);
    ASSERT_EQ(client.waitForReplies(2, kPatience), 2u);
    client.deliverReplies();
    // A second delivery shows that the other reply was dropped and not merely put off.
    client.deliverReplies();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferIsSafe) {
    bool called = false;
    {
        // The inner scope destroys the client in mid-transfer without a call to shutdown, so the
        // destructor itself has to close the connection. The flag lies outside the scope because
        // it is read afterwards.
        auto client = engine::makeCurlHttpClient();
        client->send(get(server_.url("/hang")), [&](const HttpReply&) { called = true; });
        ASSERT_TRUE(server_.waitForTarget("/hang", kPatience));
    }
    EXPECT_TRUE(server_.waitForHangClosed(kPatience));
    EXPECT_FALSE(called);
}

}  // namespace
