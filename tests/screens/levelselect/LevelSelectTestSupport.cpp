/*
 * Sets up and takes down the surroundings the level select needs: recorders in the shared manager
 * registry, a shop with floor prices, the three-floor tower and a plain coloured picture for the
 * names the screen asks for. Registry, scale, stage size and splash hooks are global, so the
 * destructor undoes what the constructor changed. The small helpers open a panel on the tower and
 * count recorded events.
 */
#include "LevelSelectTestSupport.hpp"

namespace quorvale::testing {

LevelSelectFixture::LevelSelectFixture() {
    auto& registry = CommonManager::instance();
    registry.setDailyRewards(&rewards);
    registry.setUser(&player);
    registry.setAnalyticsManager(&analytics);
    registry.setSocialManager(&social);
    pugi::xml_document store;
    // The floor's base price and the price per missing star: being three stars short of t2 would
    // cost 1000 + 3 * 50 = 1150.
    const std::string markup = storeFile({{"floor-unlock-2", 1000}, {"floor-unlock-star-cost", 50}});
    EXPECT_TRUE(store.load_string(markup.c_str()));
    towerShop.initialize(store);
    registry.setStore(&towerShop);
    // The documents are added before the tower is initialised with them, and deserialize() then
    // reads the floor list, whose xml attributes use these same names.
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
    // Nothing is drawn: the splash is counted and its callback kept, so a test decides when it
    // closes.
    LevelSelectSocial::showSplash = [this](std::function<void()> onClosed) {
        ++splashes;
        closeSplash = std::move(onClosed);
    };
    LevelSelectSocial::loggedIn = nullptr;
    // Registers a plain rectangle under a name. Tests can then recognise a widget by its colour or
    // compare textures by identity.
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
    // Names are padded to four digits, so 7 becomes 0007 and 12 becomes 0012. Each number exists
    // in three fonts with their own colours, which tells them apart in a picture.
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

LevelSelectFixture::~LevelSelectFixture() {
    // Pending work runs first, while the managers it may call are still registered.
    turn();
    auto& registry = CommonManager::instance();
    registry.setDailyRewards(nullptr);
    registry.setUser(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setSocialManager(nullptr);
    // The shop and floors go back to those of the base fixture instead of null, because it is
    // destroyed after this and its own teardown still follows.
    registry.setStore(&shop);
    registry.setFloorsManager(&floors);
    // The splash hook captures this fixture, so it must not stay in place after the fixture is
    // gone.
    LevelSelectSocial::showSplash = nullptr;
    LevelSelectSocial::loggedIn = nullptr;
    CommonConstants::ASSETS_SCALE_FACTOR = savedScale;
    CommonConstants::STAGE_WIDTH = savedWidth;
    CommonConstants::STAGE_HEIGHT = savedHeight;
}

std::shared_ptr<LevelSelectPanel> LevelSelectFixture::openSelect(bool rageWasWithoutPlay) {
    return open(std::make_shared<LevelSelectPanel>(tower, rageWasWithoutPlay));
}

int LevelSelectFixture::eventsOf(const std::string& type) const {
    int n = 0;
    // Counts exact matches of the type and ignores the payload.
    for (const auto& [t, payload] : analytics.events) n += t == type ? 1 : 0;
    return n;
}

void EventRecorder::trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) {
    events.emplace_back(type, payload);
}

}  // namespace quorvale::testing
