// The in-level store's free sword with the fake advert networks, played with the mouse: the free
// badge shows once a video is loaded, and the video's reward gives the weapon for nothing.
#include "PlayThrough.hpp"

#include <cstdlib>

#include "app/api/IFloorsManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/level/LevelConfig.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "screens/store/InGameStorePanel.hpp"
#include "screens/store/StoreItemList.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {
namespace {

using testing::PlayThrough;
namespace fs = std::filesystem;

class FakeAdverts : public PlayThrough {
protected:
    void SetUp() override { setenv("QUORVALE_AD_EXTENSIONS", "fake", 1); }
    void TearDown() override {
        PlayThrough::TearDown();
        unsetenv("QUORVALE_AD_EXTENSIONS");
    }
};

TEST_F(FakeAdverts, TheMonksFreeSwordIsGivenByTheVideosReward) {
    boot({});
    passStory();
    openLevel("001");
    pressPlay();
    auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(framesUntil(600, [&] { return root->game() && root->game()->state() == VevadGame::State::Playing; }));
    // This level's monk offers the double-bladed sword, the weapon of the video offer.
    auto config = CommonManager::instance().floorsManager()->getLevelConfig(0);
    ASSERT_NE(config, nullptr);
    pugi::xml_document settings;
    ASSERT_TRUE(
        settings.load_string(R"(<settings time="90"><store pu="sword_hit_doubleblade;sword_hit_knife"/></settings>)"));
    engine::SeededRandom random(1);
    config->deserializeSettings(settings.child("settings"), random);
    // The ninja meets the monk.
    root->game()->dispatchEventWith(engine::VevadGameEvent::OPEN_IN_GAME_STORE, false, GameScoreData{0});
    ASSERT_TRUE(framesUntil(600, [&] {
        return topName() == PanelNames::IN_GAME_STORE && topPanel()->state() == KivPanel::State::Open;
    })) << topName();
    auto store = std::dynamic_pointer_cast<InGameStorePanel>(CommonManager::instance().panelManager()->getTopPanel());
    ASSERT_NE(store, nullptr);
    std::shared_ptr<StoreItemRenderer> free;
    framesUntil(300, [&] {
        for (const auto& tile : store->grid()->tiles()) {
            auto item = std::dynamic_pointer_cast<StoreItemRenderer>(tile);
            if (item && item->drawnFree()) free = item;
        }
        return free != nullptr;
    });
    ASSERT_NE(free, nullptr) << "a loaded video draws one weapon free";
    frames(180);
    ASSERT_NE(screenshot("store-free-sword"), nullptr);
    ASSERT_NE(free->freeBadge(), nullptr);
    EXPECT_TRUE(free->freeBadge()->visible());

    const std::int32_t coins = CommonManager::instance().inventory()->getQuantity("currency-soft");
    click(*free->back());
    ASSERT_NE(free->yes(), nullptr);
    click(*free->yes());
    // The fake video plays for 3 s, then its reward closes the store with the weapon.
    EXPECT_TRUE(framesUntil(600, [&] { return topName() != PanelNames::IN_GAME_STORE; })) << topName();
    EXPECT_EQ(CommonManager::instance().inventory()->getQuantity("currency-soft"), coins) << "no coins paid";
    EXPECT_TRUE(store->purchasedSomething());
}

}  // namespace
}  // namespace quorvale
