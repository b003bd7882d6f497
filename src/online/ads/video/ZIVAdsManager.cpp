/*
 * Runs three video zones over one provider and matches its events to them by zone name. init has
 * to come first, since load and show do nothing without a provider. Requests go out through load
 * and show; answers return through onProviderEvent, which passes them on and updates the zone's
 * flags. A held close leaves through releaseClose, called by its timer or by a reward or failure,
 * and both ways a close gets out end in load.
 */
#include "online/ads/video/ZIVAdsManager.hpp"

#include <exception>

#include "app/core/Trace.hpp"
#include "online/ads/video/AdParameterConstants.hpp"
#include "online/ads/video/AdsModule.hpp"
#include "online/modules/ApplicationContext.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

namespace {
// Only the types listed here are subscribed to, so a provider event of another type does not reach
// the manager's listeners.
const std::string* const kProviderEvents[] = {
    &AdEvent::EVENT_AD_CLICKED, &AdEvent::EVENT_AD_FAILED,      &AdEvent::EVENT_ERROR, &AdEvent::EVENT_AD_STARTED,
    &AdEvent::EVENT_AD_STOPPED, &AdEvent::EVENT_REWARD_CONFIRM, &AdEvent::EVENT_READY};
}  // namespace

ZIVAdsManager::ZIVAdsManager(MediaBrixObtainer obtainExtension) : obtainExtension_(std::move(obtainExtension)) {
    zones_[VIEW] = {"Android_Rescue", AdParameterConstants::AD_OBJECT_TYPE_VIEW, "Try to load Views", true};
    zones_[FLEX] = {"Android_Encourage", AdParameterConstants::AD_OBJECT_TYPE_VIEW, "Try to load Flex", false};
    zones_[REWARDS] = {"Android_Rewards", AdParameterConstants::AD_OBJECT_TYPE_REWARD, "Try to load Rewards", true};
}

ZIVAdsManager::~ZIVAdsManager() {
    // The timers of held closes capture this and must be cancelled before the zones go. Both steps
    // run in the body, while context_ and the module it was given still exist.
    cancelHeldCloses();
    destroy();
}

void ZIVAdsManager::init() {
    context_ = std::make_unique<ApplicationContext>();
    try {
        context_->addModule(std::make_shared<AdsModule>(obtainExtension_));
        context_->initialize({{AdsModule::PARAM_APP_ID, platform::Settings::get(APP_ID_SETTING, "")},
                              {AdsModule::PARAM_BASE_URL, platform::Settings::get(MANIFEST_URL_SETTING, "")}});
        provider_ = context_->getRealization<IAdsProvider>();
    } catch (const std::exception& e) {
        Trace::line(std::string("ZIVAdsManager :: no video provider: ") + e.what());
        // A missing extension surfaces as an exception from the provider's constructor. It ends
        // here, so the application starts without videos instead of failing.
        provider_ = nullptr;
    }
    if (provider_ == nullptr) {
        Trace::line("ZIVAdsManager :: the video service stays off");
        return;
    }
    for (const std::string* type : kProviderEvents) {
        // The handlers are registered under this as their owner, which is the key destroy() uses
        // to remove them together.
        provider_->addEventListener(*type, this, [this](platform::Event& e) { onProviderEvent(e); });
    }
}

void ZIVAdsManager::activate() {
    if (provider_ != nullptr) provider_->resume();
}

void ZIVAdsManager::deactivate() {
    if (provider_ != nullptr) provider_->pause();
}

void ZIVAdsManager::exiting() { Trace::line("onExiting"); }

void ZIVAdsManager::destroy() {
    if (provider_ != nullptr) provider_->removeAllListeners(this);
}

AdParams ZIVAdsManager::preloadTexts(int zone) const {
    // Names left out here fall back on the provider's defaults: FLEX gives no useMBbutton, so
    // "true" is sent for it unless that default was changed.
    AdParams texts{{AD_PARAM_ZONE, zones_[zone].name}, {AD_PARAM_UID, "UID"}};
    switch (zone) {
        case VIEW:
            texts.insert({{AD_PARAM_USE_MBUTTON, "true"},
                          {AD_PARAM_OPTIN_BUTTON_TEXT, "Tap for your free sword!"},
                          {AD_PARAM_ENTICE_TEXT, "Watch a short message and get"},
                          {AD_PARAM_RESCUE_TITLE, "Want a sword?"},
                          {AD_PARAM_RESCUE_TEXT, "is here to help!"},
                          {AD_PARAM_REWARD_TEXT, "a free sword!"},
                          {AD_PARAM_REWARD_ICON, platform::Settings::get(REWARD_ICON_SETTING, "")}});
            break;
        case FLEX:
            texts.insert({{AD_PARAM_OPTIN_BUTTON_TEXT, "Optin Button text"},
                          {AD_PARAM_ENTICE_TEXT, "Entice text"},
                          {AD_PARAM_RESCUE_TITLE, "Rescue title"},
                          {AD_PARAM_RESCUE_TEXT, "Rescue text"},
                          {AD_PARAM_LOADING_TEXT, "Preparing Level"},
                          {AD_PARAM_REWARD_TEXT, "Reward text"}});
            break;
        default:
            texts.insert({{AD_PARAM_LOADING_TEXT, "Preparing Level"},
                          {AD_PARAM_REWARD_TEXT, "Reward text"},
                          {AD_PARAM_ACHIEVEMENT_TEXT, "Achievment text"}});
            break;
    }
    return texts;
}

void ZIVAdsManager::load(int zone) {
    if (provider_ == nullptr) return;
    Trace::line(zones_[zone].loadLine);
    const AdParams texts = preloadTexts(zone);
    provider_->preload(zones_[zone].adType, &texts);
}

void ZIVAdsManager::show(int zone) {
    if (provider_ == nullptr) return;
    const AdParams params{{AD_PARAM_ZONE, zones_[zone].name}};
    Zone& z = zones_[zone];
    // This is set before the provider's show because an answer can arrive inside that call. The
    // fake extension's Fail reports unavailable at once, which clears the flag; setting it
    // afterwards would leave a reward pending for a video that never started.
    z.awaitingReward = z.rewarding;
    provider_->show(z.adType, &params);
    z.loaded = false;
}

int ZIVAdsManager::zoneNamed(const std::string& name) const {
    for (int i = 0; i < ZONE_COUNT; ++i) {
        if (zones_[i].name == name) return i;
    }
    // An event's text need not be a zone name. Such an event is still passed on, but changes no
    // zone.
    return -1;
}

void ZIVAdsManager::onProviderEvent(const platform::Event& event) {
    const auto* data = event.dataAs<AdEventData>();
    const std::string message = data != nullptr ? data->message : std::string{};
    const std::string type = event.type();
    const int zone = zoneNamed(message);
    // With a close at 3000 ms and the reward at 3300 ms, the listeners get the reward and then the
    // close, both at 3300 ms. With no reward or failure, the close goes out at 8000 ms.
    if (type == AdEvent::EVENT_AD_STOPPED && zone >= 0 && zones_[zone].awaitingReward) {
        Zone& z = zones_[zone];
        // A close is already waiting, so a repeated one is dropped and listeners get a single
        // close.
        if (z.heldClose != 0) return;
        // Without a runtime there is no timer to end the wait, so the close falls through and is
        // passed on at once.
        if (platform::Runtime* runtime = platform::Runtime::current()) {
            Trace::line("ZIVAdsManager :: " + z.name + " closed before its reward; waiting for it");
            z.heldClose = runtime->callLater(REWARD_GRACE_MS, [this, zone] {
                // The timer is running now, so its id is cleared first and releaseClose has
                // nothing to cancel.
                zones_[zone].heldClose = 0;
                releaseClose(zone);
            });
            return;
        }
    }
    dispatchEventWith(type, false, AdEventData{message});
    if (zone < 0) return;
    Zone& z = zones_[zone];
    if (type == AdEvent::EVENT_READY) {
        z.loaded = true;
    } else if (type == AdEvent::EVENT_AD_STOPPED) {
        z.awaitingReward = false;
        load(zone);
    } else if (type == AdEvent::EVENT_REWARD_CONFIRM || type == AdEvent::EVENT_AD_FAILED ||
               type == AdEvent::EVENT_ERROR) {
        // When the reward comes before the close, as usual, this lets the coming close pass
        // without being held.
        z.awaitingReward = false;
        if (z.heldClose != 0) releaseClose(zone);
    }
}

void ZIVAdsManager::releaseClose(int zone) {
    Zone& z = zones_[zone];
    if (z.heldClose != 0) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(z.heldClose);
        z.heldClose = 0;
    }
    // The pending state is reset before the dispatch, so a listener that shows the zone again from
    // this event keeps the new state.
    z.awaitingReward = false;
    dispatchEventWith(AdEvent::EVENT_AD_STOPPED, false, AdEventData{z.name});
    load(zone);
}

void ZIVAdsManager::cancelHeldCloses() {
    platform::Runtime* runtime = platform::Runtime::current();
    for (Zone& z : zones_) {
        // An id of 0 means that no close is held. Cancelled closes are not sent to the listeners.
        if (z.heldClose != 0 && runtime != nullptr) runtime->cancel(z.heldClose);
        z.heldClose = 0;
    }
}

}  // namespace quorvale
