// A telemetry server on 127.0.0.1 for the client's tests, on its own thread.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvale::test {

// Accepts "POST api/event/batch", "POST api/event/track" and "GET api/event/ping" under "/".
//   Record:  answers 200 and keeps every batch it took.
//   Fail500: answers 500 to everything.
//   Delay:   holds every request until release() or stop(), then answers as Record does.
// Refused names: a batch holding an event of such a name is answered 400 (and not kept).
// stop() closes the port, so the client's requests are refused; start() opens the same port again.
class TelemetryServer {
public:
    enum class Mode { Record, Fail500, Delay };

    TelemetryServer() { start(); }
    ~TelemetryServer() { stop(); }

    void start() {
        if (thread_.joinable()) return;
        server_ = std::make_unique<httplib::Server>();
        server_->set_keep_alive_max_count(1);
        server_->Post("/api/event/batch",
                      [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, true); });
        server_->Post("/api/event/track",
                      [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, false); });
        server_->Get("/api/event/ping", [this](const httplib::Request& req, httplib::Response& res) {
            ++pings_;
            answer(req, res, false);
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = false;
        }
        if (port_ == 0) {
            port_ = server_->bind_to_any_port("127.0.0.1");
        } else if (!server_->bind_to_port("127.0.0.1", port_)) {
            port_ = -1;
        }
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop() before the loop runs would be lost: wait for it.
        while (!server_->is_running()) std::this_thread::yield();
    }

    void stop() {
        release();
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    void setMode(Mode mode) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mode == Mode::Delay) released_ = false;
        mode_ = mode;
    }
    void refuseEventsNamed(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        refused_.insert(name);
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int requests() const { return requests_.load(); }
    int pings() const { return pings_.load(); }
    int waiting() const { return waiting_.load(); }
    int mostInFlight() const { return mostInFlight_.load(); }

    std::vector<nlohmann::json> batches() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return batches_;
    }
    // The events of every batch taken, in the order they came.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        for (const auto& b : batches())
            for (const auto& e : b["eventMessages"]) out.push_back(e);
        return out;
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events()) out.push_back(e["eventName"].get<std::string>());
        return out;
    }
    // The Content-Type of the last batch request.
    std::string lastContentType() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return contentType_;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res, bool batch) {
        ++requests_;
        int now = ++inFlight_;
        for (int m = mostInFlight_.load(); now > m && !mostInFlight_.compare_exchange_weak(m, now);) {
        }
        Mode mode = mode_.load();
        if (mode == Mode::Delay) {
            ++waiting_;
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            --waiting_;
        }
        --inFlight_;
        if (mode == Mode::Fail500) {
            res.status = 500;
            return;
        }
        if (!batch) {
            res.status = 200;
            return;
        }
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex_);
        contentType_ = req.get_header_value("Content-Type");
        if (body.is_object() && body.contains("eventMessages")) {
            for (const auto& e : body["eventMessages"])
                if (e.contains("eventName") && refused_.count(e["eventName"].get<std::string>())) {
                    res.status = 400;
                    return;
                }
        } else {
            res.status = 400;
            return;
        }
        res.status = 200;
        batches_.push_back(std::move(body));
    }

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::atomic<Mode> mode_{Mode::Record};
    std::set<std::string> refused_;
    std::vector<nlohmann::json> batches_;
    std::string contentType_;
    std::atomic<int> requests_{0};
    std::atomic<int> pings_{0};
    std::atomic<int> waiting_{0};
    std::atomic<int> inFlight_{0};
    std::atomic<int> mostInFlight_{0};
};

}  // namespace quorvale::test
