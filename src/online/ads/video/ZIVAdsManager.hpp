#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/api/IMBXAdsManager.hpp"
#include "online/ads/video/AdParameterConstants.hpp"
#include "online/ads/video/IAdsProvider.hpp"
#include "online/ads/video/IMediaBrixExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

class ApplicationContext;

// The rewarded-video service. init() builds the module container with the ads module and takes its
// IAdsProvider; without the extension it keeps no provider, and then nothing is ever loaded and every
// request does nothing. Each zone has a loaded flag: set by the zone's "event.ready", cleared by its
// show. Every provider event is passed on under its own type (AdEventData with the zone) before the
// manager reacts to it; a zone's "event.ad.stopped" preloads the zone again.
//
// A rewarding zone (rescue, rewards) that closes before its reward confirmation keeps the reward
// pending: the close is held back for up to REWARD_GRACE_MS, so that a confirmation arriving late
// still reaches the listeners first; the close follows it, or the time limit, or a failure.
class ZIVAdsManager : public IMBXAdsManager, public AdVariableNames {
public:
    static inline const std::string AD_UNIT_PATH = "adUnitPath";

    // Settings: the network's manifest address, its application id and the reward icon's address.
    static inline const std::string MANIFEST_URL_SETTING = "video_ads_manifest_url";
    static inline const std::string APP_ID_SETTING = "video_ads_app_id";
    static inline const std::string REWARD_ICON_SETTING = "video_ads_reward_icon_url";

    static constexpr std::uint64_t REWARD_GRACE_MS = 5000;

    // obtainExtension: the video extension's instance (empty, nullptr or an exception: none here).
    explicit ZIVAdsManager(MediaBrixObtainer obtainExtension = {});
    ~ZIVAdsManager() override;

    void init() override;
    void activate() override;
    void deactivate() override;
    void exiting();
    void isSupported(bool) {}

    bool isViewAdLoaded() const override { return zones_[VIEW].loaded; }
    bool isFlexAdLoaded() const override { return zones_[FLEX].loaded; }
    bool isRewardAdLoaded() const override { return zones_[REWARDS].loaded; }
    void loadViews() override { load(VIEW); }
    void loadFlex() override { load(FLEX); }
    void loadRewards() override { load(REWARDS); }
    void showViewAd() override { show(VIEW); }
    void showFlexAd() override { show(FLEX); }
    void showRewardAd() override { show(REWARDS); }
    // Removes the manager's handlers from the provider.
    void destroy();

    const std::string& adZoneViews() const { return zones_[VIEW].name; }
    const std::string& adZoneFlex() const { return zones_[FLEX].name; }
    const std::string& adZoneRewards() const { return zones_[REWARDS].name; }
    IAdsProvider* adsProvider() const { return provider_; }

private:
    enum ZoneIndex { VIEW, FLEX, REWARDS, ZONE_COUNT };
    struct Zone {
        std::string name;
        std::string adType;
        std::string loadLine;
        bool rewarding = false;
        bool loaded = false;
        bool awaitingReward = false;  // shown, and neither confirmed nor failed since
        platform::Runtime::TimerId heldClose = 0;
    };

    void load(int zone);
    void show(int zone);
    AdParams preloadTexts(int zone) const;
    void onProviderEvent(const platform::Event& event);
    void releaseClose(int zone);
    void cancelHeldCloses();
    int zoneNamed(const std::string& name) const;

    MediaBrixObtainer obtainExtension_;
    std::unique_ptr<ApplicationContext> context_;
    IAdsProvider* provider_ = nullptr;
    std::array<Zone, ZONE_COUNT> zones_;
};

}  // namespace quorvale
