/*
 * Stands between the game and its interstitial networks: requests go down to a network looked up
 * by key, and its events come back through the handlers set in initialize(). The show, preload and
 * cache requests go through supportedNetwork(), so the purchase lock and the support check hold
 * for each. LOCK_GAME is used up here to raise or remove the cover, while the events in kPassedOn
 * are sent on under their own names. The cover and its timer are set up in onLock() and cleared in
 * removeCover().
 */
#include "online/ads/interstitial/AdsManager.hpp"

#include <cmath>

#include "app/api/AdsEvent.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "online/ads/interstitial/AdsConstants.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"

namespace quorvale::interstitial {

namespace {
const std::string* const kPassedOn[] = {&AdsEvent::LOADING_FAIL, &AdsEvent::CLICK_AD, &AdsEvent::CLOSE_AD,
                                        &AdsEvent::DISMISS_AD, &AdsEvent::CACHE_AD};
}  // namespace

AdsManager::AdsManager(NetworkMaker makeChartBoost) : makeChartBoost_(std::move(makeChartBoost)) {}

// The timer's callback holds this, so a pending one is cancelled before the object goes.
AdsManager::~AdsManager() {
    if (timeout_ != 0) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(timeout_);
    }
    destroy();
}

void AdsManager::initialize(platform::DisplayObjectContainer* container) {
    quorvale::AdsManager::initialize(container);
    stage_ = container;
    // A second call sets the container for later covers but keeps the network already made, so its
    // handlers are not added twice.
    if (!makeChartBoost_ || networks_.count(AdsConstants::CHART_BOOST) != 0) return;
    std::unique_ptr<IBaseAd> network = makeChartBoost_();
    if (!network) return;
    for (const std::string* type : kPassedOn) {
        const std::string passed = *type;
        network->addEventListener(passed, this, [this, passed](platform::Event&) { dispatchEventWith(passed); });
    }
    network->addEventListener(AdsEvent::LOCK_GAME, this, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<AdsLockData>()) onLock(data->lock);
    });
    networks_[AdsConstants::CHART_BOOST] = std::move(network);
}

void AdsManager::destroy() {
    for (auto& [key, network] : networks_) network->removeAllListeners(this);
}

bool AdsManager::purchaseLocked() const {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return false;
    // After a restart the stored time comes back as text; either form counts.
    const double last = storage->getValue(LAST_PURCHASED_TIME).toNumber();
    // NaN compares unequal to 0.0, so without the isnan test a value that reads as no number would
    // lock the ads.
    return !std::isnan(last) && last != 0.0;
}

IBaseAd* AdsManager::network(const std::string& key) const {
    auto it = networks_.find(key);
    return it != networks_.end() ? it->second.get() : nullptr;
}

IBaseAd* AdsManager::supportedNetwork(const std::string& adType) const {
    if (purchaseLocked()) return nullptr;
    IBaseAd* ad = network(adType);
    return ad != nullptr && ad->isSupported() ? ad : nullptr;
}

bool AdsManager::isSupported(const std::string& adType) const { return supportedNetwork(adType) != nullptr; }

bool AdsManager::preloadInterstitialAd(const std::string& adType, bool showInstantly) {
    IBaseAd* ad = supportedNetwork(adType);
    return ad != nullptr && ad->preloadInterstitialAd(showInstantly);
}

bool AdsManager::showInterstitialAd(const std::string& adType) {
    IBaseAd* ad = supportedNetwork(adType);
    return ad != nullptr && ad->showInterstitialAd();
}

// Answers false even when the request went out; the outcome arrives later as CACHE_AD or
// LOADING_FAIL.
bool AdsManager::cacheInterstitial(const std::string& adType) {
    if (IBaseAd* ad = supportedNetwork(adType)) ad->cacheInterstitial();
    return false;
}

void AdsManager::onLock(bool lock) {
    if (!lock) {
        removeCover();
        return;
    }
    // A second lock while the cover is up adds neither a cover nor a timer; the 30 seconds still
    // run from the first.
    if (cover_) return;
    cover_ = std::make_shared<platform::Quad>(CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT, 0x000000);
    cover_->setAlpha(COVER_ALPHA);
    if (stage_ != nullptr) stage_->addChild(cover_);
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        timeout_ = runtime->callLater(ANSWER_TIMEOUT_MS, [this] {
            // The timer has already fired, so its id is cleared first and removeCover() has
            // nothing to cancel.
            timeout_ = 0;
            onAnswerTimeout();
        });
    }
}

// One show may report two ends, such as dismissed and then closed; the second finds no timer and
// no cover and changes nothing.
void AdsManager::removeCover() {
    if (timeout_ != 0) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(timeout_);
        timeout_ = 0;
    }
    if (!cover_) return;
    if (cover_->parent() != nullptr) cover_->parent()->removeChild(cover_.get());
    cover_.reset();
}

void AdsManager::onAnswerTimeout() {
    Trace::warning("AdsManager :: no answer from the interstitial within " + std::to_string(ANSWER_TIMEOUT_MS) +
                   " ms; taken as failed");
    removeCover();
    dispatchEventWith(AdsEvent::LOADING_FAIL);
}

}  // namespace quorvale::interstitial
