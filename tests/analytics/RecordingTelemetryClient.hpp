/*
 * Takes the place of the telemetry service in tests by storing each event as a name with its JSON
 * payload. The calls for start, identity, end and custom events all lead into keep, which stores
 * the event and returns true, or returns false while accepting is off. Tests read the result from
 * sent, or through names and last.
 */
#pragma once

#include <string>
#include <vector>

#include "analytics/ITelemetryClient.hpp"

namespace quorvale::testing {

// Keeps every event the builder hands over; refuses them while accepting is false.
class RecordingTelemetryClient : public ITelemetryClient {
public:
    struct Sent {
        std::string name;
        nlohmann::json payload;
    };
    RecordingTelemetryClient() = default;
    // Also writes every kept event into that log, which may outlive the client.
    explicit RecordingTelemetryClient(std::vector<Sent>& log) : log_(&log) {}
    // Grows with each kept event, so a pointer from last may no longer hold after the next one.
    std::vector<Sent> sent;
    bool accepting = true;
    bool started = false;

    bool start(const std::string&, nlohmann::json payload) override {
        // Set even if keep then refuses the event.
        started = true;
        return keep("BeginSession", std::move(payload));
    }
    bool userIdentity(const std::string& identity, const std::string& provider, nlohmann::json payload) override {
        // Identity and provider arrive beside the payload and are put into it, so that a test
        // finds them as ordinary fields.
        payload["Identity"] = identity;
        payload["IdentityProvider"] = provider;
        return keep("UserIdentity", std::move(payload));
    }
    bool endSession(nlohmann::json payload) override { return keep("EndSession", std::move(payload)); }
    bool customEvent(const std::string& name, nlohmann::json payload) override {
        return keep(name, std::move(payload));
    }
    bool takesEvents() const override { return accepting; }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.name);
        return out;
    }
    const Sent* last(const std::string& name) const {
        // Searches from the end, so the newest of several events with one name is found.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

private:
    bool keep(const std::string& name, nlohmann::json payload) {
        if (!accepting) return false;
        // Copied before the next line moves the payload away; in the other order the log would get
        // a moved-from value.
        if (log_ != nullptr) log_->push_back({name, payload});
        sent.push_back({name, std::move(payload)});
        return true;
    }
    std::vector<Sent>* log_ = nullptr;
};

}  // namespace quorvale::testing
