// The two advert services as the desktop makes them with the setting "ad_extensions" = "fake": the
// rewarded video and the interstitials over the scripted networks, answering on the runtime's clock,
// in the registry, with the rage screen's view of them.
#pragma once

#include <memory>

#include "app/core/CommonManager.hpp"
#include "online/ads/interstitial/AdsManager.hpp"
#include "online/ads/interstitial/ChartBoost.hpp"
#include "online/ads/interstitial/FakeChartboostExtension.hpp"
#include "online/ads/video/FakeMediaBrixExtension.hpp"
#include "online/ads/video/ZIVAdsManager.hpp"
#include "screens/rage/RageAdverts.hpp"

namespace quorvale::testing {

struct AdvertsOnFakes {
    FakeMediaBrixExtension videoNetwork;
    interstitial::FakeChartboostExtension interstitialNetwork;
    ZIVAdsManager video{[this] { return &videoNetwork; }};
    interstitial::AdsManager interstitials{
        [this] { return std::make_unique<interstitial::ChartBoost>(&interstitialNetwork, "id", "signature"); }};
    std::shared_ptr<RegistryAdverts> rageAdverts = std::make_shared<RegistryAdverts>();

    explicit AdvertsOnFakes(platform::DisplayObjectContainer* stage) {
        auto& registry = CommonManager::instance();
        registry.setAdsManager(&video);
        video.init();
        registry.setChartboostManager(&interstitials);
        interstitials.initialize(stage);
    }
    ~AdvertsOnFakes() {
        auto& registry = CommonManager::instance();
        registry.setAdsManager(nullptr);
        registry.setChartboostManager(nullptr);
    }
};

}  // namespace quorvale::testing
