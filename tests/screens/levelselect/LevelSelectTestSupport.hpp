// The level select on the screens fixture: made-up pictures for every name the screen and its floor
// map ask for, and recorders for the daily reward, the player record, the analytics and the social
// network it talks to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LevelWidgetsTestSupport.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IUserData.hpp"
#include "app/core/CommonConstants.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"

namespace quorvale::testing {

inline constexpr std::uint32_t kStairs = 0xFF4A3D8F;
inline constexpr std::uint32_t kStairsLocked = 0xFF403A55;
inline constexpr std::uint32_t kWall = 0xFF2B2160;
inline constexpr std::uint32_t kFloorChain = 0xFFB9B3C8;
inline constexpr std::uint32_t kBuyButton = 0xFF3FBF5A;

class CountingRewards : public IDailyRewardsManager {
public:
    int asked = 0;
    void deserialize(const pugi::xml_node&) override {}
    void initialize() override {}
    void showPopUp() override { ++asked; }
};

class PlayerRecord : public IUserData {
public:
    bool first = false, splashShown = false;
    void initialize(const pugi::xml_node&) override {}
    void identifyState() override {}
    bool atFirst() const override { return first; }
    void setAtFirst(bool value) override { first = value; }
    bool facebookSplashShown() const override { return splashShown; }
    void setFacebookSplashShown(bool value) override { splashShown = value; }
    int purchaseStatus() const override { return 0; }
    void setPurchaseStatus(int) override {}
    void destroy() override {}
};

// Keeps the custom events and first-use steps.
class EventRecorder : public IAnalyticsManager, public IPlatformAnalyticsManager {
public:
    std::vector<std::string> tags;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::vector<int> fueSteps;
    void initialize() override {}
    void onTagEvent(const std::string& name, nlohmann::json) override { tags.push_back(name); }
    void onActivate() override {}
    void onDeactivate() override {}
    void onExiting() override {}
    IPlatformAnalyticsManager& platform() override { return *this; }
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) override {
        events.emplace_back(type, payload);
    }
    void trackFueEvent(const FUEAnalyticsData& data, bool) override { fueSteps.push_back(data.step); }
};

class SignedOutBoard : public ILeaderBoard {
public:
    bool available = true;
    bool signedIn = false;
    int logins = 0, shown = 0;
    bool isAvailable() const override { return available; }
    bool isSignedIn() const override { return signedIn; }
    void login(std::shared_ptr<ICommand>) override { ++logins; }
    void showAchievements() override { ++shown; }
    void showLeaderboardByLevelNum(int) override {}
    void submitScoreByLevelNum(int, int) override {}
    void submitAchievementByNum(int) override {}
};

class Social : public ISocialManager {
public:
    SignedOutBoard board;
    ILeaderBoard* leaderBoard() override { return &board; }
};

// A small tower: t1 with 001..003 climbing its stairs, t2 (004, 005) locked until 003 is finished and
// 6 stars are owned, for sale as "floor-unlock-2", and t3 still to come.
inline constexpr const char* kTowerList = R"(<floors>
  <Floor id="t1" xml="towerA"/>
  <Floor id="t2" xml="towerB" unlockKey="floor-unlock-2">
    <Requirements>
      <Requirement type="stars" options='{"key":"stars","quantity":6}'/>
      <Requirement type="level" options='{"key":"003"}'/>
    </Requirements>
  </Floor>
  <Floor id="t3" xml="towerC" comingSoon="true"/>
</floors>)";

inline constexpr const char* kTowerA = R"(<floor>
  <level id="001" url="assets/levels/a/1.xml" title="1" position="10,314"><settings time="60"/></level>
  <level id="002" url="assets/levels/a/2.xml" title="2" position="90,294">
    <Requirements><Requirement type="level" options='{"key":"001"}'/></Requirements><settings time="60"/>
  </level>
  <level id="003" url="assets/levels/a/3.xml" title="3" position="10,241">
    <Requirements><Requirement type="level" options='{"key":"002"}'/></Requirements><settings time="60"/>
  </level>
</floor>)";

inline constexpr const char* kTowerB = R"(<floor>
  <level id="004" url="assets/levels/b/4.xml" title="4" position="10,314"><settings time="60"/></level>
  <level id="005" url="assets/levels/b/5.xml" title="5" position="90,294">
    <Requirements><Requirement type="level" options='{"key":"004"}'/></Requirements><settings time="60"/>
  </level>
</floor>)";

struct LevelSelectFixture : LevelWidgetsFixture {
    FloorDocuments towerFiles;
    FloorsManager tower;
    Store towerShop{&inventory};
    CountingRewards rewards;
    PlayerRecord player;
    EventRecorder analytics;
    Social social;
    int splashes = 0;
    std::function<void()> closeSplash;
    double savedWidth = CommonConstants::STAGE_WIDTH, savedHeight = CommonConstants::STAGE_HEIGHT;
    double savedScale = CommonConstants::ASSETS_SCALE_FACTOR;

    LevelSelectFixture() {
        auto& registry = CommonManager::instance();
        registry.setDailyRewards(&rewards);
        registry.setUser(&player);
        registry.setAnalyticsManager(&analytics);
        registry.setSocialManager(&social);
        pugi::xml_document store;
        const std::string markup = storeFile({{"floor-unlock-2", 1000}, {"floor-unlock-star-cost", 50}});
        EXPECT_TRUE(store.load_string(markup.c_str()));
        towerShop.initialize(store);
        registry.setStore(&towerShop);
        towerFiles.add("floors", kTowerList);
        towerFiles.add("towerA", kTowerA);
        towerFiles.add("towerB", kTowerB);
        towerFiles.add("towerC", "<floor/>");
        registry.setFloorsManager(&tower);
        tower.initialize(&towerFiles);
        tower.deserialize(*towerFiles.getConfigXML("floors"));
        // The made-up pictures are drawn at 2x sizes.
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        stage->setStageSize(800, 480);
        CommonConstants::STAGE_WIDTH = 800;
        CommonConstants::STAGE_HEIGHT = 480;
        LevelSelectSocial::showSplash = [this](std::function<void()> onClosed) {
            ++splashes;
            closeSplash = std::move(onClosed);
        };
        LevelSelectSocial::loggedIn = nullptr;
        auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
            assets.textures[name] = platform::Texture::fromColor(w, h, argb);
        };
        color("levelSelect_stairs", 278, 146, kStairs);
        color("levelSelect_stairs_locked", 278, 146, kStairsLocked);
        color("levelSelect_center_top", 300, 40, 0xFFB07A3C);
        color("levelSelect_stage_chain", 240, 120, kFloorChain);
        for (int n = 1; n <= 5; ++n) {
            color("left_stage" + std::to_string(n), 152, 730, kWall);
            color("right_stage" + std::to_string(n), 152, 730, kWall);
        }
        color("levelSelect_bamboo", 80, 240, 0xFF4FA04A);
        // The quit question's buttons, asked by the back key.
        color("btn_cancel_normal", 76, 50, 0xFFD04030);
        color("btn_confirm_normal", 76, 50, 0xFF40B060);
        color("levelSelect_stage_star", 40, 40, kStarActive);
        for (int d = 0; d <= 12; ++d) {
            const std::string n = (d < 10 ? "000" : "00") + std::to_string(d);
            color("DomCasualStd/" + n, 24, 34, kDigit);
            color("DomCasualStdRed/" + n, 24, 34, kStarRed);
            color("DomCasualStd - Black/" + n, 24, 34, 0xFF302840);
        }
        color("levelSelect_lock", 40, 48, kLock);
        color("btn_unlock_floor_buy_normal", 192, 96, kBuyButton);
        color("btn_unlock_floor_buy_press", 192, 96, 0xFF2F8F47);
        color("levelSelect_icon_coin", 28, 28, 0xFFFFD23D);
        color("comingSoon_bubble", 300, 128, 0xFFFFF4DC);
        color("help_bubble", 320, 112, 0xFFFFF4DD);
        for (const char* link :
             {"btn_comingSoon_fb_normal", "btn_comingSoon_email_normal", "btn_comingSoon_twiiter_normal"})
            color(link, 88, 88, 0xFF3B5BB0);
        color("gradient_cutscenes", 128, 120, 0x800D0824);
        for (const char* button :
             {"btn_cutscene_normal", "btn_feedback_normal", "btn_pause_volume_normal", "btn_pause_volumeOff_normal",
              "btn_facebook_login", "btn_facebook_logout", "btn_leaderboard"})
            color(button, 88, 88, 0xFFB07A3D);
        color("levelSelect_currency_balane_back", 320, 52, kBalanceBack);
        color("levelSelect_currency_balane_btn_add_normal", 52, 52, kAddButton);
        for (int f = 0; f < 3; ++f) color("replayLevelArrow000" + std::to_string(f), 44, 60, 0xFFFF5A4A);
    }
    ~LevelSelectFixture() {
        turn();
        auto& registry = CommonManager::instance();
        registry.setDailyRewards(nullptr);
        registry.setUser(nullptr);
        registry.setAnalyticsManager(nullptr);
        registry.setSocialManager(nullptr);
        registry.setStore(&shop);
        registry.setFloorsManager(&floors);
        LevelSelectSocial::showSplash = nullptr;
        LevelSelectSocial::loggedIn = nullptr;
        CommonConstants::ASSETS_SCALE_FACTOR = savedScale;
        CommonConstants::STAGE_WIDTH = savedWidth;
        CommonConstants::STAGE_HEIGHT = savedHeight;
    }

    std::shared_ptr<LevelSelectPanel> openSelect(bool rageWasWithoutPlay = false) {
        return open(std::make_shared<LevelSelectPanel>(tower, rageWasWithoutPlay));
    }
    // Finishes a level of the tower with that many stars (counted in the total) and re-checks the locks.
    void finishLevel(const std::string& levelId, int stars) {
        inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId), stars);
        inventory.addQuantity(CatalogItemKey::STARS, stars);
        tower.checkRequirements();
    }
    int eventsOf(const std::string& type) const {
        int n = 0;
        for (const auto& [t, payload] : analytics.events) n += t == type ? 1 : 0;
        return n;
    }
};

}  // namespace quorvale::testing
