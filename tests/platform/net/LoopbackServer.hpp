#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Runtime.hpp"

namespace quorvale::test {

// 256 KiB whose every byte value occurs, zeros included.
inline std::string patternBytes(std::size_t n = 256 * 1024) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) % 256);
    return s;
}

// An HTTP server on 127.0.0.1 at a free port, running on its own thread for the life of the object.
//   /text            a short text
//   /bytes           patternBytes() with its length announced
//   /big             100 KiB with its length announced
//   /big-chunked     100 KiB in chunks, no length announced
//   /hang            never answers (until the server stops)
//   /redirect        302 to /text
//   /redirect-file   302 to file:///etc/passwd
//   /loop            302 to itself
//   anything else    404
class LoopbackServer {
public:
    LoopbackServer() {
        // One request a connection: stopping the server never waits for an idle client's keep-alive.
        server_.set_keep_alive_max_count(1);
        server_.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_content("hello over the loop", "text/plain");
        });
        server_.Get("/bytes", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_content(patternBytes(), "application/octet-stream");
        });
        server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_content(std::string(100 * 1024, 'b'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 100 * 1024) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(4096, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            res.set_content("too late", "text/plain");
        });
        server_.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_redirect("/text", 302);
        });
        server_.Get("/redirect-file", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_redirect("file:///etc/passwd", 302);
        });
        server_.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_redirect("/loop", 302);
        });
        server_.set_error_handler([this](const httplib::Request&, httplib::Response&) { ++requests_; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() { stop(); }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_.load(); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::atomic<int> requests_{0};
};

// A loopback port that refuses connections for the life of the object: bound, never listening.
class ClosedPort {
public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("cannot bind a loopback port");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Steps the loop until done() holds or a few seconds of real time have passed. The runtime runs on the
// manual clock, so frames come as fast as the loop can turn; libcurl works in real time meanwhile.
template <class Done>
bool spinUntil(platform::Runtime& runtime, Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.advance(16);
        std::this_thread::yield();
    }
    return true;
}

// How long a test lets the loop run on to show that nothing more arrives: loopback transfers answer
// within milliseconds, so a stray report would come well inside it.
inline constexpr std::chrono::milliseconds kQuietSpell{40};
// A time-out for the tests that wait one out: long against a loopback answer, short on the wall clock.
inline constexpr std::uint32_t kWaitedTimeoutMs = 100;

// Steps the loop for a stretch of real time, to show that nothing more arrives.
inline void spinFor(platform::Runtime& runtime, std::chrono::milliseconds span = kQuietSpell) {
    spinUntil(
        runtime, [] { return false; }, span);
}

}  // namespace quorvale::test
