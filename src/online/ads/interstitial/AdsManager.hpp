#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/api/AdsManager.hpp"
#include "online/ads/interstitial/IBaseAd.hpp"
#include "platform/Runtime.hpp"

namespace quorvale::platform {
class Quad;
}

namespace quorvale::interstitial {

// The interstitials manager with its networks by key (one: "ChartBoost", made by the maker given).
// Two rules of its own:
// - the purchase lock: while the stored "lastPurchasedTime" reads as a non-zero number (the time of
//   the player's last coin-pack purchase), every operation answers false and nothing is cached or
//   shown; it is read at every call, so a purchase during the run counts at once;
// - the cover: a black rectangle of the stage's size at half opacity lies on top of the stage while
//   an interstitial shows. It goes when the network reports the end, before the end event reaches the
//   listeners. A network that reports nothing within ANSWER_TIMEOUT_MS of the show is taken as
//   failed: the cover goes and "AdsEvent.loadingFail" is sent, so no caller waits for ever.
// The networks' end and cache events are sent again on the manager, without data.
class AdsManager final : public quorvale::AdsManager {
public:
    using NetworkMaker = std::function<std::unique_ptr<IBaseAd>()>;
    static constexpr std::uint64_t ANSWER_TIMEOUT_MS = 30'000;
    static constexpr double COVER_ALPHA = 0.5;
    static inline const std::string LAST_PURCHASED_TIME = "lastPurchasedTime";

    // makeChartBoost: the "ChartBoost" network, made at initialize (empty: no network).
    explicit AdsManager(NetworkMaker makeChartBoost = {});
    ~AdsManager() override;

    void initialize(platform::DisplayObjectContainer* container) override;
    bool isSupported(const std::string& adType) const override;
    bool preloadInterstitialAd(const std::string& adType, bool showInstantly = false) override;
    bool showInterstitialAd(const std::string& adType) override;
    bool cacheInterstitial(const std::string& adType) override;
    // Removes the manager's handlers from every network; destroys none.
    void destroy();

    bool purchaseLocked() const;
    IBaseAd* network(const std::string& key) const;
    const std::shared_ptr<platform::Quad>& cover() const { return cover_; }

private:
    IBaseAd* supportedNetwork(const std::string& adType) const;
    void onLock(bool lock);
    void removeCover();
    void onAnswerTimeout();

    NetworkMaker makeChartBoost_;
    std::map<std::string, std::unique_ptr<IBaseAd>> networks_;
    platform::DisplayObjectContainer* stage_ = nullptr;
    std::shared_ptr<platform::Quad> cover_;
    platform::Runtime::TimerId timeout_ = 0;
};

}  // namespace quorvale::interstitial
