/*
 * Sends HEAD probes one at a time and turns the end of each into a yes or no. checkNow() keeps the
 * request in request_ while it runs; answer() empties that slot, stores the result and reports it.
 * A runtime timer repeats this while running_ is set, and stop() ends the timer but lets a probe
 * under way finish.
 */
#include "platform/net/ReachabilityProbe.hpp"

#include "platform/Settings.hpp"

namespace quorvale::platform {

std::string ReachabilityProbe::addressFromSettings() { return Settings::get(ADDRESS_SETTING, DEFAULT_ADDRESS); }

ReachabilityProbe::ReachabilityProbe(HttpClient& client, std::string address, Options options, Runtime& runtime)
    : client_(client), runtime_(runtime), address_(std::move(address)), options_(options) {}

ReachabilityProbe::~ReachabilityProbe() {
    stop();
    if (request_) {
        request_->cancel();
        request_.reset();
    }
}

void ReachabilityProbe::start() {
    if (!running_) {
        running_ = true;
        scheduleNext();
    }
    checkNow();
}

void ReachabilityProbe::stop() {
    running_ = false;
    if (timer_ != 0) {
        runtime_.cancel(timer_);
        timer_ = 0;
    }
}

void ReachabilityProbe::scheduleNext() {
    if (!running_ || options_.intervalMs == 0) return;
    timer_ = runtime_.callLater(options_.intervalMs, [this] {
        timer_ = 0;
        // Rearmed first, so the next probe is due one interval after this one began, however long
        // the answer takes.
        scheduleNext();
        checkNow();
    });
}

void ReachabilityProbe::checkNow() {
    if (request_) return;
    HttpOptions o;
    o.head = true;
    o.acceptAnyStatus = true;
    o.totalTimeoutMs = options_.timeoutMs;
    o.connectTimeoutMs = options_.timeoutMs;
    // A redirection already proves that the address answers, so it is not followed.
    o.maxRedirects = 0;
    o.maxBodyBytes = 64 * 1024;
    o.lowSpeedSeconds = 0;
    request_ = client_.head(address_, o);
    request_->onComplete = [this](const HttpResponse&) { answer(true); };
    request_->onError = [this](const HttpError&) { answer(false); };
}

void ReachabilityProbe::answer(bool available) {
    // Keep the finished request alive until its report is over; it is not reused.
    auto finished = std::move(request_);
    // The slot is empty before the reports go out, so a listener may call checkNow() and start a
    // new probe.
    request_.reset();
    last_ = available ? Reachability::Available : Reachability::Unavailable;
    if (onStatus) onStatus(available);
    dispatchEventWith(STATUS, false, ProbeStatusData{available});
    runtime_.disposeLater(std::move(finished));
}

}  // namespace quorvale::platform
