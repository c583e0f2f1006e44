#pragma once
// Requests over HTTP and HTTPS on a worker thread; replies come back on the UI
// thread, from deliverReplies() in the frame loop. All calls are for the UI
// thread. A callback may send new requests or shut the client down.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post } method = Method::Get;
    std::string url;
    // Whole header lines, "Name: value".
    std::vector<std::string> headers;
    std::string body;
};

struct HttpReply {
    // The transfer finished; the status may still be any code.
    bool success = false;
    long status = 0;
    std::string body;
};

using HttpCallback = std::function<void(const HttpReply&)>;

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    // Abort when slower than this many bytes a second for this long.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 10;
    size_t maxBodyBytes = 2 * 1024 * 1024;
    long maxRedirects = 3;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Starts at once, beside anything else in flight.
    virtual void send(HttpRequest req, HttpCallback done) = 0;
    // One shared queue: one request at a time, in the order given.
    virtual void enqueue(HttpRequest req, HttpCallback done) = 0;
    // Runs the callbacks of finished requests, in the order they finished.
    virtual void deliverReplies() = 0;
    // A request waits for its reply or its callback for deliverReplies(); a
    // client that cannot tell says so always.
    virtual bool awaitingReplies() const { return true; }
    // Drops everything queued, in flight or finished but undelivered; no
    // callback runs after it returns. The client takes new requests afterwards.
    virtual void shutdown() = 0;
};

std::unique_ptr<HttpClient> makeCurlHttpClient(HttpLimits limits = {});

}  // namespace engine
