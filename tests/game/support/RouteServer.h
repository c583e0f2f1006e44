/*
 * One background thread accepts connections and serves them one at a time, so a slow request
 * delays those behind it. The test's thread sets answers and reads counts through two maps that
 * share one mutex with the serving thread. Answers are looked up when a request is served, so a
 * route can be added or replaced while the server runs.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 whose answers a test sets per path: a
// status and a body, or no answer at all (the request hangs until the server
// stops). Requests are counted per path.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RouteServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        bool never = false;
    };

    RouteServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        // The port was left at zero, so the system picks a free one at bind; reading it back is
        // what lets base() name it.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { loop(); });
    }
    ~RouteServer() {
        stop_ = true;
        // Joining comes before the closes because the loop thread uses both fd_ and hanging_, the
        // latter without a lock.
        thread_.join();
        for (int c : hanging_) ::close(c);
        ::close(fd_);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void route(const std::string& pathAndQuery, Answer a) {
        std::lock_guard lock(mutex_);
        routes_[pathAndQuery] = std::move(a);
    }
    int hits(const std::string& pathAndQuery) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(pathAndQuery);
        return it == hits_.end() ? 0 : it->second;
    }

  private:
    void loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout lets an idle loop notice stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) serve(c);
        }
    }
    void serve(int c) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // from 4, query included.
        auto sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        std::string target = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Answer a{404, "not found", false};
        {
            std::lock_guard lock(mutex_);
            // Counted before any reply is written, and also for unknown or hanging paths.
            ++hits_[target];
            // Copied so that the write below happens without the lock.
            if (auto it = routes_.find(target); it != routes_.end()) a = it->second;
        }
        if (a.never) {
            hanging_.push_back(c);
            return;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(a.status) +
                            " X\r\nContent-Length: " + std::to_string(a.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + a.body;
        (void)!::write(c, reply.data(), reply.size());
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> routes_;
    std::map<std::string, int> hits_;
    std::vector<int> hanging_;
};
