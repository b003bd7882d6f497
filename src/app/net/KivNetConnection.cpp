/*
 * Keeps one yes-or-no connection state from a periodic web probe and announces its changes.
 * initialize() builds the client and the probe and subscribes to the probe's answers; each answer
 * goes through onProbeAnswer(), which compares it with status_ and dispatches an event only when
 * the two differ. destroy() undoes this, so that initialize() can run again.
 */
#include "app/net/KivNetConnection.hpp"

#include "app/core/Trace.hpp"

namespace quorvale {

KivNetConnection& KivNetConnection::instance() {
    // Never destroyed: the process may end after its runtime, which the probe refers to.
    static KivNetConnection* monitor = new KivNetConnection();
    return *monitor;
}

std::string KivNetConnection::URL_CHECK() { return platform::ReachabilityProbe::addressFromSettings(); }

void KivNetConnection::initialize() { initialize(Options{}); }

void KivNetConnection::initialize(Options options, platform::Runtime& runtime) {
    // The options of a second call are dropped; a new address needs destroy() first.
    if (monitor_) return;
    runtime_ = &runtime;
    std::string address = options.address.empty() ? URL_CHECK() : options.address;
    client_ = std::make_unique<platform::HttpClient>(runtime);
    monitor_ = std::make_unique<KivUrlMonitor>(
        *client_, std::move(address),
        platform::ReachabilityProbe::Options{.timeoutMs = options.timeoutMs, .intervalMs = options.intervalMs},
        runtime);
    // Subscribed before start(), so that the first answer cannot be missed.
    monitor_->addEventListener(platform::ReachabilityProbe::STATUS, this, [this](platform::Event& event) {
        if (const auto* data = event.dataAs<platform::ProbeStatusData>()) onProbeAnswer(data->available);
    });
    monitor_->start();
}

bool KivNetConnection::isConnected() {
    if (!monitor_) return status_;
    monitor_->checkInternetStatus();
    status_ = monitor_->available();
    return status_;
}

void KivNetConnection::onProbeAnswer(bool available) {
    // Answers of false, true, true, false announce connected once and disconnected once.
    if (available == status_) return;
    status_ = available;
    Trace::line(std::string("KivNetConnection :: ") + (available ? "connected" : "disconnected"));
    dispatchEventWith(available ? KivNetConnectionEvent::CONNECTED : KivNetConnectionEvent::DISCONNECTED);
}

void KivNetConnection::destroy() {
    if (monitor_) {
        // Detached before stopping, so that nothing reaches onProbeAnswer() during the teardown.
        monitor_->removeAllListeners(this);
        monitor_->stop();
        // The probe and its client may be in the middle of reporting: release them after this turn.
        if (runtime_ != nullptr && platform::Runtime::current() == runtime_) {
            runtime_->disposeLater(std::shared_ptr<KivUrlMonitor>(std::move(monitor_)));
            runtime_->disposeLater(std::shared_ptr<platform::HttpClient>(std::move(client_)));
        }
        // Outside the runtime's turn both are released here, the probe first because it was built
        // on a reference to the client.
        monitor_.reset();
        client_.reset();
    }
    runtime_ = nullptr;
    status_ = false;
}

}  // namespace quorvale
