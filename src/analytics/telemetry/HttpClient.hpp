#pragma once

#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale::telemetry {

// Payload of both outcomes: the HTTP status when the server answered, else 0.
struct HttpOutcome {
    std::string outcome;  // "complete" or "error"
    int status = 0;
    bool refused() const { return status >= 400 && status < 500; }
};

// One telemetry request to one address. It announces exactly one of "complete" (a 2xx answer) or
// "error" (any other status, no connection, a time-out, a TLS failure, an address refused at once).
class HttpClient : public platform::EventDispatcher {
public:
    static inline const std::string COMPLETE = "complete";
    static inline const std::string ERROR = "error";

    HttpClient(std::string requestUri, platform::HttpClient& transport, platform::HttpOptions options);
    ~HttpClient() override;

    // Body text (JSON in UTF-8, empty for a ping) and method, "POST" unless "GET" is asked.
    void send(const std::string& message = {}, const std::string& requestMethod = "POST");
    // Stops the request; nothing is announced.
    void cancel();

private:
    std::string uri_;
    platform::HttpClient& transport_;
    platform::HttpOptions options_;
    std::shared_ptr<platform::HttpRequest> request_;
};

}  // namespace quorvale::telemetry
