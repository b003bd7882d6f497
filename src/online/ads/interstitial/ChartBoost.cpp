/*
 * Turns game requests into calls on the native extension, and the extension's events into AdsEvent
 * events. Requests move a shared counter that decides when show() or the caching step is reached;
 * show() sets it back to 0. Answers come back through onExtensionEvent(), which looks them up in
 * kTranslations, the same table initialize() subscribes from, so a new event needs only a new row.
 */
#include "online/ads/interstitial/ChartBoost.hpp"

#include "app/api/AdsEvent.hpp"
#include "app/core/Trace.hpp"
#include "platform/Settings.hpp"

namespace quorvale::interstitial {

namespace {
struct Translation {
    const std::string* extensionEvent;
    const char* logLine;
    const std::string* raised;
    bool unlocks;
};
// Caching is the one event here that ends no show, so its row alone leaves the lock as it is.
const Translation kTranslations[] = {
    {&IChartboostExtension::DID_CACHE_INTERSTITIAL, "ChartBoost :: onCacheAd", &AdsEvent::CACHE_AD, false},
    {&IChartboostExtension::DID_DISMISS_INTERSTITIAL, "ChartBoost :: onDismissAd", &AdsEvent::DISMISS_AD, true},
    {&IChartboostExtension::DID_CLOSE_INTERSTITIAL, "ChartBoost :: onCloseAd", &AdsEvent::CLOSE_AD, true},
    {&IChartboostExtension::DID_CLICK_INTERSTITIAL, "ChartBoost :: onClickAd", &AdsEvent::CLICK_AD, true},
    {&IChartboostExtension::DID_FAIL_TO_LOAD_INTERSTITIAL, "ChartBoost :: onFailedLoadingAd", &AdsEvent::LOADING_FAIL,
     true},
};
}  // namespace

ChartBoost::ChartBoost(IChartboostExtension* extension)
    : ChartBoost(extension, platform::Settings::get(APP_ID_SETTING, ""),
                 platform::Settings::get(APP_SIGNATURE_SETTING, "")) {}

// The extension is not owned: it must live until destroy() has run, at the latest in the
// destructor.
ChartBoost::ChartBoost(IChartboostExtension* extension, std::string appId, std::string appSignature)
    : extension_(extension), appId_(std::move(appId)), appSignature_(std::move(appSignature)) {
    initialize();
}

ChartBoost::~ChartBoost() { destroy(); }

void ChartBoost::initialize() {
    if (extension_ == nullptr) return;
    for (const Translation& t : kTranslations) {
        const std::string type = *t.extensionEvent;
        extension_->addEventListener(type, this, [this, type](platform::Event&) { onExtensionEvent(type); });
    }
    // The handlers are added first, so an event sent while the session starts is heard.
    extension_->startSession(appId_, appSignature_);
}

bool ChartBoost::isSupported() const { return extension_ != nullptr && extension_->isChartboostSupported(); }

bool ChartBoost::showInterstitialAd() {
    if (extension_ == nullptr) return false;
    // From 0, two calls return false and the third shows. After two counted preloads that found
    // nothing cached, the counter is 2 and the next call here shows.
    if (++counter_ < LIMIT_DISPLAY_INTERSTITIAL) return false;
    show();
    return true;
}

bool ChartBoost::preloadInterstitialAd(bool showInstantly) {
    if (extension_ == nullptr) return false;
    if (showInstantly) return cachingStep();
    ++counter_;
    Trace::line("ChartBoost :: _countInterstitial " + std::to_string(counter_) + " of " +
                std::to_string(LIMIT_DISPLAY_INTERSTITIAL));
    // Finding nothing cached does not reset the counter, so after a miss at 2 the next preload, at
    // 3, tries again.
    return counter_ >= LIMIT_START_CASH_INTERSTITIAL && cachingStep();
}

void ChartBoost::cacheInterstitial() {
    if (extension_ != nullptr && !extension_->hasCachedInterstitial()) extension_->cacheInterstitial();
}

// Callers check extension_ for null first; this step does not.
bool ChartBoost::cachingStep() {
    if (extension_->hasCachedInterstitial()) {
        show();
        return true;
    }
    extension_->cacheInterstitial();
    return false;
}

void ChartBoost::show() {
    // The lock goes out before the extension is called, because the extension may report a failure
    // from inside showInterstitial(), and that unlock must come after this lock.
    dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{true});
    counter_ = 0;
    extension_->showInterstitial();
}

void ChartBoost::onExtensionEvent(const std::string& type) {
    for (const Translation& t : kTranslations) {
        if (*t.extensionEvent != type) continue;
        Trace::line(t.logLine);
        if (t.unlocks) dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{false});
        dispatchEventWith(*t.raised);
        return;
    }
}

void ChartBoost::destroy() {
    if (extension_ == nullptr) return;
    extension_->removeAllListeners(this);
    extension_ = nullptr;
}

}  // namespace quorvale::interstitial
