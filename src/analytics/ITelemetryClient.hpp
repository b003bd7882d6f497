#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

// What the event builder asks of the telemetry client. Each call answers whether the client took the
// event into its queue; a client that is not running takes nothing.
class ITelemetryClient {
public:
    virtual ~ITelemetryClient() = default;
    // Starts the client and queues BeginSession with the payload; false when the client did not start.
    virtual bool start(const std::string& appVersion, nlohmann::json beginSessionPayload) = 0;
    virtual bool userIdentity(const std::string& identity, const std::string& identityProvider,
                              nlohmann::json payload) = 0;
    virtual bool endSession(nlohmann::json payload) = 0;
    virtual bool customEvent(const std::string& eventName, nlohmann::json payload) = 0;
    // Whether a custom event would be taken now, so that one that would not is never built.
    virtual bool takesEvents() const { return true; }
    // The cap of one payload text value; longer values are cut to it.
    virtual std::size_t maxValueLength() const { return 100; }
    virtual std::size_t maxKeyLength() const { return 50; }
};

}  // namespace quorvale
