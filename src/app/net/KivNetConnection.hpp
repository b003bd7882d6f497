#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/net/KivNetConnectionEvent.hpp"
#include "app/net/KivUrlMonitor.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Runtime.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale {

// The application-wide connectivity monitor. It probes one web address and announces each change of
// the answer: "kivnetconnectionevent.connected" when the address turns reachable,
// "kivnetconnectionevent.disconnected" when it turns unreachable. The known state starts as
// unreachable, so a first answer of unreachable announces nothing.
//
// The desktop has no network-change notification; the probe's periodic re-check stands in for it.
class KivNetConnection : public platform::EventDispatcher {
public:
    struct Options {
        std::string address;                // the probe address; empty: URL_CHECK()
        std::uint32_t timeoutMs = 5'000;    // one probe, connection included
        std::uint64_t intervalMs = 30'000;  // between periodic probes; 0: none
    };

    // The single monitor, created on first use. It lives for the whole process.
    static KivNetConnection& instance();

    // The probe address: the setting "probe_url" (default "http://www.example.com/").
    static std::string URL_CHECK();

    // Creates the probe, listens to its answers and starts it. Called once, first thing at start-up;
    // a second call while probing does nothing. The runtime must outlive the probing (see destroy()).
    void initialize();
    void initialize(Options options, platform::Runtime& runtime = platform::Runtime::get());

    // Starts a new probe and answers with the last finished probe's answer, which also becomes the
    // known state without any announcement. False before initialize() and before the first answer.
    bool isConnected();

    bool isInitialized() const { return monitor_ != nullptr; }
    // The probe; nullptr before initialize().
    KivUrlMonitor* monitor() const { return monitor_.get(); }

    // Stops probing and forgets the known state; initialize() may start again afterwards. Listeners
    // that others added stay. Safe inside one of the monitor's own announcements.
    void destroy();

    KivNetConnection(const KivNetConnection&) = delete;
    KivNetConnection& operator=(const KivNetConnection&) = delete;

private:
    KivNetConnection() = default;
    ~KivNetConnection() override = default;
    void onProbeAnswer(bool available);

    bool status_ = false;
    platform::Runtime* runtime_ = nullptr;
    std::unique_ptr<platform::HttpClient> client_;
    std::unique_ptr<KivUrlMonitor> monitor_;
};

}  // namespace quorvale
