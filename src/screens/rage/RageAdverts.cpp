#include "screens/rage/RageAdverts.hpp"

#include "app/api/IAdsManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale {

bool RegistryAdverts::isSupported(const std::string& network) const {
    IAdsManager* interstitials = CommonManager::instance().chartboostManager();
    return interstitials != nullptr && interstitials->isSupported(network);
}

bool RegistryAdverts::preloadInterstitialAd(const std::string& network, bool show) {
    IAdsManager* interstitials = CommonManager::instance().chartboostManager();
    if (interstitials == nullptr) return false;
    relay(*interstitials, {LOADING_FAIL, DISMISS_AD, CLOSE_AD, CLICK_AD});
    return interstitials->preloadInterstitialAd(network, show);
}

bool RegistryAdverts::isFlexAdLoaded() const {
    IMBXAdsManager* video = CommonManager::instance().adsManager();
    return video != nullptr && video->isFlexAdLoaded();
}

void RegistryAdverts::showFlexAd() {
    IMBXAdsManager* video = CommonManager::instance().adsManager();
    if (video == nullptr) return;
    relay(*video, {AD_CLICKED, AD_FAILED, AD_ERROR, AD_STARTED, AD_STOPPED});
    video->showFlexAd();
}

void RegistryAdverts::relay(platform::EventDispatcher& service, const std::vector<std::string>& types) {
    std::weak_ptr<int> life = life_;
    for (const std::string& type : types) {
        // Registered once per service: the same owner and type count once.
        service.addEventListener(type, this, [this, life, type](platform::Event& e) {
            if (!life.expired()) dispatchEventWith(type, false, e.data());
        });
    }
}

}  // namespace quorvale
