#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"
#include "platform/Runtime.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale::platform {

enum class Reachability { Unknown, Available, Unavailable };

// Payload of "status".
struct ProbeStatusData {
    bool available = false;
};

// Tells whether one fixed web address answers. A probe is a short HEAD request through the HttpClient:
// any HTTP answer, whatever its status, means the address is reachable; no answer within the time-out
// (refused, unknown host, time-out, TLS failure) means it is not.
//
// Each answered probe sends "status" (and calls onStatus), also when the answer is the same as the one
// before: listeners that only care about changes compare with their own last state. While started, a
// probe runs every intervalMs on the runtime clock.
class ReachabilityProbe : public EventDispatcher {
public:
    static inline const std::string STATUS = "status";  // data: ProbeStatusData

    // The setting that names the probe address, and its default.
    static inline const std::string ADDRESS_SETTING = "probe_url";
    static inline const std::string DEFAULT_ADDRESS = "http://www.example.com/";
    static std::string addressFromSettings();

    struct Options {
        std::uint32_t timeoutMs = 5'000;    // the whole probe, connection included
        std::uint64_t intervalMs = 30'000;  // between probes while started; 0: no periodic probes
    };

    std::function<void(bool available)> onStatus;

    ReachabilityProbe(HttpClient& client, std::string address, Options options, Runtime& runtime = Runtime::get());
    ReachabilityProbe(HttpClient& client, std::string address)
        : ReachabilityProbe(client, std::move(address), Options{}) {}
    ~ReachabilityProbe() override;

    // Probes now and then every intervalMs until stop(). A second start() only probes now.
    void start();
    void stop();
    bool running() const { return running_; }
    // Probes now, started or not. While a probe is already under way its answer serves this call too.
    void checkNow();
    bool isChecking() const { return request_ != nullptr; }

    const std::string& address() const { return address_; }
    // The answer of the last probe that finished; Unknown until one has.
    Reachability lastAnswer() const { return last_; }
    bool available() const { return last_ == Reachability::Available; }

private:
    void scheduleNext();
    void answer(bool available);

    HttpClient& client_;
    Runtime& runtime_;
    std::string address_;
    Options options_;
    bool running_ = false;
    Runtime::TimerId timer_ = 0;
    std::shared_ptr<HttpRequest> request_;
    Reachability last_ = Reachability::Unknown;
};

}  // namespace quorvale::platform
