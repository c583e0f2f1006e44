#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the client's tests, one thread per
// connection. Routes:
//   /hello               200 "hello"
//   /missing             404
//   /garbage             bytes that are not HTTP
//   /slow?ms=N           200 after N milliseconds
//   /bytes?n=N           200 with N bytes and a Content-Length
//   /huge                200, chunked, 16 MiB unless the client leaves first
//   /hang                200 headers and part of the body, then nothing
//   /trickle             200, one byte every 100 ms
//   /echo                200, the method, the header lines and the body
//   /redirect?n=K        302 to /redirect?n=K-1; n=0 answers 200 "landed"
//   /to-file             302 to a file:// address

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
  public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string url(const std::string& path) const;
    // Request targets in order of arrival.
    std::vector<std::string> targets() const;
    bool waitForTarget(const std::string& target, std::chrono::milliseconds limit);
    // True once the client has closed a /hang connection.
    bool waitForHangClosed(std::chrono::milliseconds limit);
    uint64_t hugeBytesSent() const;

    static constexpr uint64_t kHugeBytes = 16u << 20;

  private:
    void acceptLoop();
    void serve(int fd);
    bool idle(int fd, std::chrono::milliseconds span);

    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> targets_;
    std::vector<std::thread> connections_;
    bool stopping_ = false;
    bool hangClosed_ = false;
    uint64_t hugeSent_ = 0;
    std::thread acceptor_;
};
