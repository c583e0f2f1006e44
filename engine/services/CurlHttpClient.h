#pragma once
// The libcurl client behind makeCurlHttpClient(), for tests that need to wait
// for replies. One worker thread drives every transfer of the client; a
// shutdown hands the old worker its stop and lets it wind down on its own, so
// the UI thread never waits for a transfer or a name look-up to end. The
// client's end waits a moment for its workers and leaves behind any that is
// still stuck, so a quit never waits either.

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/HttpCallbacks.h"
#include "engine/services/HttpClient.h"

namespace engine {

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest req, HttpCallback done) override;
    void enqueue(HttpRequest req, HttpCallback done) override;
    void deliverReplies() override;
    bool awaitingReplies() const override { return callbacks_.any(); }
    void shutdown() override;

    // Waits until at least `count` replies are ready for deliverReplies(), or
    // `limit` has passed; returns how many are ready.
    size_t waitForReplies(size_t count, std::chrono::milliseconds limit);

    struct Worker;

  private:
    void submit(HttpRequest req, HttpCallback done, bool queued);
    void joinFinishedWorkers();
    // How long the client's end waits for its workers to wind down.
    static constexpr std::chrono::milliseconds kWorkerExitWait{300};

    HttpLimits limits_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
    std::vector<std::pair<std::shared_ptr<Worker>, std::thread>> retired_;
    // Requests refused before reaching the worker are answered here at once.
    HttpCallbacks callbacks_;
};

}  // namespace engine
