#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/TestCertificate.hpp"

// The resolver's compatibility header (reached through httplib) defines STATUS, which would hide the
// probe's event type of the same name.
#ifdef STATUS
#undef STATUS
#endif

namespace quorvale::test {

// A loopback server (HTTP, or HTTPS with a self-signed certificate made for the run) whose answers the
// test sets per path, for GET and POST alike. Paths without an answer get 404; a "hang" answer never
// comes until the server stops. The last request to each path is kept (its body and content type).
class ReplyServer {
public:
    struct Reply {
        int status = 200;
        std::string body = {};
        bool hang = false;
    };
    struct Request {
        std::string body;
        std::string contentType;
    };

    explicit ReplyServer(bool https = false) {
        if (https) {
            cert_ = std::make_unique<testing::TestCertificate>("quorvale-update-ca-");
            server_ = std::make_unique<httplib::SSLServer>(cert_->certificate(), cert_->key());
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        // One request a connection: stopping the server never waits for an idle client's keep-alive.
        server_->set_keep_alive_max_count(1);
        auto answer = [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++hits_[req.path];
                requests_[req.path] = {req.body, req.get_header_value("Content-Type")};
                if (auto it = replies_.find(req.path); it != replies_.end()) {
                    reply = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                res.set_content("missing", "text/plain");
                return;
            }
            if (reply.hang) {
                std::unique_lock<std::mutex> lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/octet-stream");
        };
        server_->Get(R"(/.*)", answer);
        server_->Post(R"(/.*)", answer);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }

    ~ReplyServer() {
        stop();
        server_.reset();
        cert_.reset();
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    void set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(reply);
    }

    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[path];
    }

    // The last request to the path (empty when there was none).
    Request request(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_[path];
    }

    std::string base() const {
        return std::string(https() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
    }
    std::string url(const std::string& path) const { return base() + path; }
    bool https() const { return cert_ != nullptr; }
    std::string caFile() const { return cert_ ? cert_->caFile().string() : std::string(); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<testing::TestCertificate> cert_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::map<std::string, Request> requests_;
};

}  // namespace quorvale::test
