#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "analytics/telemetry/EventMessage.hpp"
#include "analytics/telemetry/HttpClient.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Runtime.hpp"

namespace quorvale::telemetry {

using SendCallback = std::function<void(const HttpOutcome&)>;

class IEventSender : public platform::EventDispatcher {
public:
    virtual void send(const EventMessage& message, SendCallback callback = {}) = 0;
    virtual void sendBatch(const EventMessageBatch& batch, SendCallback callback = {}) = 0;
    virtual void sendPing(SendCallback callback = {}) = 0;
    // Moves requests on and reports what ended; the loop does it every frame, the exit drain itself.
    virtual void poll() {}
};

// Posts events and batches as JSON to the telemetry server and pings it. Every request is bounded by
// the options' time-outs. The base address (http or https) ends in "/".
class HttpEventSender : public IEventSender {
public:
    static inline const std::string TRACK_PATH = "api/event/track";
    static inline const std::string BATCH_PATH = "api/event/batch";
    static inline const std::string PING_PATH = "api/event/ping";

    HttpEventSender(std::string baseAddress, platform::HttpOptions options = {},
                    platform::Runtime& runtime = platform::Runtime::get());
    ~HttpEventSender() override;

    void send(const EventMessage& message, SendCallback callback = {}) override;
    void sendBatch(const EventMessageBatch& batch, SendCallback callback = {}) override;
    void sendPing(SendCallback callback = {}) override;

    // Requests not yet reported.
    std::size_t pendingCount() const { return requests_.size(); }
    void poll() override { transport_.poll(); }

private:
    void start(const std::string& path, const std::string& body, const std::string& method, SendCallback callback);

    std::string base_;
    platform::HttpOptions options_;
    platform::Runtime& runtime_;
    platform::HttpClient transport_;
    std::map<HttpClient*, std::pair<std::shared_ptr<HttpClient>, SendCallback>> requests_;
};

}  // namespace quorvale::telemetry
