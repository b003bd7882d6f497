// The level select on the screens fixture: made-up pictures for every name the screen and its floor
// map ask for, and recorders for the daily reward, the player record, the analytics and the social
// network it talks to.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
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

// Opaque colours, alpha byte first. Open and locked stairs differ, so a sampled pixel tells which
// kind of floor was drawn.
inline constexpr std::uint32_t kStairs = 0xFF4A3D8F;
inline constexpr std::uint32_t kStairsLocked = 0xFF403A55;
inline constexpr std::uint32_t kWall = 0xFF2B2160;
inline constexpr std::uint32_t kFloorChain = 0xFFB9B3C8;
inline constexpr std::uint32_t kBuyButton = 0xFF3FBF5A;

// Only counts how often the daily reward is asked for; no pop-up opens, so nothing covers the
// panel under test.
class CountingRewards : public IDailyRewardsManager {
public:
    int asked = 0;
    void deserialize(const pugi::xml_node&) override {}
    void initialize() override {}
    void showPopUp() override { ++asked; }
};

// Holds the two flags the panel's first appearance depends on. Assigning a fresh value clears
// both, which is how a test starts over with a new player.
class PlayerRecord : public IUserData {
public:
    bool first = false, splashShown = false;
    void initialize(const pugi::xml_node&) override {}
    void identifyState() override {}
    bool atFirst() const override { return first; }
    void setAtFirst(bool value) override { first = value; }
    bool facebookSplashShown() const override { return splashShown; }
    void setFacebookSplashShown(bool value) override { splashShown = value; }
    // A fixed answer: the setter below stores nothing, so purchases cannot change it.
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
    using IAnalyticsManager::onTagEvent;
    // Keeps the name only and drops the payload, unlike trackCustomEvent, which keeps both.
    void onTagEvent(const std::string& name, nlohmann::json) override { tags.push_back(name); }
    void onActivate() override {}
    void onDeactivate() override {}
    void onExiting() override {}
    // One object plays both roles, so events sent through either interface end up in the same
    // recorder.
    IPlatformAnalyticsManager& platform() override { return *this; }
    using IPlatformAnalyticsManager::trackCustomEvent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) override;
    // Only the step number is kept, in the order sent, and that is what the tests compare.
    void trackFueEvent(const FUEAnalyticsData& data, bool) override { fueSteps.push_back(data.step); }
};

// Starts available and signed out. login() is counted but does not sign in, so a test that needs a
// signed-in player sets signedIn itself.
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
    // The board is a member, so the pointer stays valid as long as this object lives.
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

// The levels form a chain: 001 is free, 002 needs 001 and 003 needs 002, so finishing one opens
// the next.
inline constexpr const char* kTowerA = R"(<floor>
  <level id="001" url="assets/levels/a/1.xml" title="1" position="10,314"><settings time="60"/></level>
  <level id="002" url="assets/levels/a/2.xml" title="2" position="90,294">
    <Requirements><Requirement type="level" options='{"key":"001"}'/></Requirements><settings time="60"/>
  </level>
  <level id="003" url="assets/levels/a/3.xml" title="3" position="10,241">
    <Requirements><Requirement type="level" options='{"key":"002"}'/></Requirements><settings time="60"/>
  </level>
</floor>)";

// 004 has no requirement of its own; it is held back by its floor, and 005 then waits for 004.
inline constexpr const char* kTowerB = R"(<floor>
  <level id="004" url="assets/levels/b/4.xml" title="4" position="10,314"><settings time="60"/></level>
  <level id="005" url="assets/levels/b/5.xml" title="5" position="90,294">
    <Requirements><Requirement type="level" options='{"key":"004"}'/></Requirements><settings time="60"/>
  </level>
</floor>)";

// Not a gtest class itself: a test struct derives from this and from ::testing::Test. The tower
// holds a pointer to towerFiles, which is declared first and so is destroyed after it.
struct LevelSelectFixture : LevelWidgetsFixture {
    FloorDocuments towerFiles;
    FloorsManager tower;
    // Spends from the base fixture's inventory, the same one finishLevel adds stars to.
    Store towerShop{&inventory};
    CountingRewards rewards;
    PlayerRecord player;
    EventRecorder analytics;
    Social social;
    int splashes = 0;
    // Empty until a splash has been asked for; calling it reports that splash as closed.
    std::function<void()> closeSplash;
    // These initialisers run before the constructor's body changes the globals, so they hold the
    // values the destructor has to put back.
    double savedWidth = CommonConstants::STAGE_WIDTH, savedHeight = CommonConstants::STAGE_HEIGHT;
    double savedScale = CommonConstants::ASSETS_SCALE_FACTOR;

    LevelSelectFixture();
    ~LevelSelectFixture();

    std::shared_ptr<LevelSelectPanel> openSelect(bool rageWasWithoutPlay = false);
    // Finishes a level of the tower with that many stars (counted in the total) and re-checks the locks.
    void finishLevel(const std::string& levelId, int stars) {
        // Quantities add up, so finishing the same level again raises both its own stars and the
        // total.
        inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId), stars);
        inventory.addQuantity(CatalogItemKey::STARS, stars);
        // Comes after both additions: a floor may need a finished level and a star total together,
        // and checking earlier would miss one of them.
        tower.checkRequirements();
    }
    int eventsOf(const std::string& type) const;
};

}  // namespace quorvale::testing
