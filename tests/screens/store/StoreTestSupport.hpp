// The store screens on the screens fixture: made-up pictures of known sizes and colours under the names
// the stores ask for, a store folder that loads when the test says so, a monk library the test answers,
// a scriptable rewarded-video service, the billing client over the scriptable billing service, and the
// game's analytics facade recording everything the stores report.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../ScreenAnalytics.hpp"
#include "../ScreensTestSupport.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IInAppPurchaseManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "engine/level/SwordConfig.hpp"
#include "platform/display/Texture.hpp"
#include "progress/BillingKeys.hpp"
#include "progress/FakeBillingService.hpp"
#include "progress/billing/AndroidPurchaseAPI.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "screens/store/CoinStoreHooks.hpp"
#include "screens/store/IRewardedVideo.hpp"
#include "screens/store/InGameStorePanel.hpp"
#include "screens/store/MonkAnimation.hpp"
#include "support/ScriptedFlump.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::testing {

inline constexpr std::uint32_t kIcon = 0xFFE0E0E0;
inline constexpr std::uint32_t kMonk = 0xFFE07A1F;

// The store folder "loads" (its atlas appears) when the test calls finishLoading(); atlases removed
// are noted.
class StoreAssets : public FakeAssetManager {
public:
    std::set<std::string> atlases;
    std::vector<std::string> removedAtlases;
    bool hasAtlas(const std::string& name) const override;
    void removeTextureAtlas(const std::string& name, bool) override;
    void finishLoading();
};

// The monk library: its movies arrive when answer() is called (or at once), or never exist.
class MonkLibrary final : public testing::ScriptedFlump {
public:
    MonkLibrary();

private:
    static std::shared_ptr<flump::Library> library();
};

// The rescue video: loaded or not, counting the plays; the test sends its events.
class ScriptedVideo : public IRewardedVideo {
public:
    bool loaded = true;
    int shows = 0;
    bool isViewAdLoaded() const override { return loaded; }
    void showViewAd() override {
        ++shows;
        loaded = false;
    }
    void send(const std::string& type, const std::string& zone = RESCUE_ZONE) {
        dispatchEventWith(type, false, AdEventData{zone});
    }
};

// The weapons of the test store.
class TestWeapons : public IConfigsManager {
public:
    std::map<std::string, engine::SwordConfig> swords;
    void add(const std::string& key, bool timed, int value);
    void deserializeSwords(const pugi::xml_node&) override;
    const engine::SwordConfig* getSwordConfig(const std::string& key) const override;
    std::vector<std::string> getSwordKeys() const override;
    void deserializeFBConfig(const pugi::xml_node&) override;
    const FBConfig* facebookConfig() const override;
};

// A gate that always opens, with the billing client of the test.
class TestGate : public IInAppPurchaseManager {
public:
    IAppPurchaseAPI* client = nullptr;
    void init() override;
    IAppPurchaseAPI* currentPurchaseClient() const override;
    bool checkShowStore() override;
    std::shared_ptr<platform::DisplayObject> showStore(const InAppStorePanelData&, const IAnalyticsObject&,
                                                       bool) override;
    bool hadTransactions() const override;
};

struct StoreFixture : ScreensFixture {
    StoreAssets storeAssets;
    MonkLibrary monkLibrary;
    ScriptedVideo video;
    TestWeapons weapons;
    ScreenAnalytics telemetry;
    FakeBillingService billing;
    platform::EventDispatcher connectivity;
    std::unique_ptr<AndroidPurchaseAPI> client;
    TestGate gate;
    bool online = true;
    std::vector<std::string> hookScreens;
    std::int64_t wallClock = 1700000000000;

    StoreFixture();
    ~StoreFixture();

    // A level whose store offers these keys, as the flow hands it to the in-level store.
    InGameStorePanelData storeData(const std::vector<std::string>& keys, int levelIndex = 4);
    // Pushes a store as the flow does, loads its folder and lets it open.
    template <class T>
    std::shared_ptr<T> openStore(std::shared_ptr<T> store, const std::vector<std::string>& types = {}) {
        watch(*store, types);
        panels.addPopUp(store, true, false);
        runtime.advance(50);
        storeAssets.finishLoading();
        runtime.advance(1000);
        return store;
    }
    std::shared_ptr<InGameStorePanel> openInGameStore(const std::vector<std::string>& keys);
    int coins() const;
};

}  // namespace quorvale::testing
