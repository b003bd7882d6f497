/*
 * Plays a scripted video network on the runtime's timers and reports to a single listener. load
 * and show record the call first, then queue their answers through later, which does nothing
 * without a runtime. The send methods test the listener at the moment of sending, so an answer
 * still queued when the listener is removed goes nowhere.
 */
#include "online/ads/video/FakeMediaBrixExtension.hpp"

#include <algorithm>

namespace quorvale {

FakeMediaBrixExtension::~FakeMediaBrixExtension() {
    // The queued calls capture this, so those still waiting must not outlive the object.
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        for (auto id : timers_) runtime->cancel(id);
    }
}

void FakeMediaBrixExtension::initialize(const std::string& url, const std::string& id, IMediaBrixListener* listener) {
    baseURL = url;
    appId = id;
    listener_ = listener;
}

void FakeMediaBrixExtension::removeListener(IMediaBrixListener* listener) {
    // Another listener's removal leaves the current one in place.
    if (listener_ == listener) listener_ = nullptr;
}

void FakeMediaBrixExtension::later(std::uint64_t ms, std::function<void()> call) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    // Timers that have already run are dropped here, so the list does not grow with each call.
    std::erase_if(timers_, [runtime](platform::Runtime::TimerId id) { return !runtime->isScheduled(id); });
    timers_.push_back(runtime->callLater(ms, std::move(call)));
}

void FakeMediaBrixExtension::load(const std::string& zone, const MediaBrixVars& variables) {
    loads.push_back({zone, variables});
    if (!automatic) return;
    // Whether the zone fills is settled at the load; changing noFill during the wait does not
    // alter this answer.
    const bool fill = noFill.count(zone) == 0;
    later(readyMs, [this, zone, fill] { fill ? sendReady(zone) : sendUnavailable(zone); });
}

void FakeMediaBrixExtension::show(const std::string& zone) {
    shows.push_back(zone);
    if (!automatic) return;
    if (play == Play::Fail) {
        sendUnavailable(zone);
        return;
    }
    sendStarted(zone);
    // The outcome is copied at the show, so a later change of play affects the next show only.
    // With the default times, CloseBeforeReward closes at 3000 ms and confirms at 3300 ms.
    later(playMs, [this, zone, play = play] {
        switch (play) {
            case Play::Reward:
                sendReward(zone);
                sendClosed(zone);
                break;
            case Play::CloseBeforeReward:
                sendClosed(zone);
                later(lateRewardMs, [this, zone] { sendReward(zone); });
                break;
            default:
                sendClosed(zone);
                break;
        }
    });
}

void FakeMediaBrixExtension::sendReady(const std::string& zone) {
    if (listener_ != nullptr) listener_->onAdReady(zone);
}
void FakeMediaBrixExtension::sendClosed(const std::string& zone) {
    if (listener_ != nullptr) listener_->onAdClosed(zone);
}
void FakeMediaBrixExtension::sendReward(const std::string& zone) {
    if (listener_ != nullptr) listener_->onAdRewardConfirmation(zone);
}
void FakeMediaBrixExtension::sendUnavailable(const std::string& zone) {
    if (listener_ != nullptr) listener_->onAdUnavailable(zone);
}
void FakeMediaBrixExtension::sendStarted(const std::string& message) {
    if (listener_ != nullptr) listener_->onStarted(message);
}

}  // namespace quorvale
