// The two result screens drawn with the baked pictures and fonts, as the game shows them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../ScreenshotSupport.hpp"
#include "ResultsTestSupport.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "platform/Files.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/TextField.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/results/CurrencyReward.hpp"
#include "screens/results/FacebookLoginButton.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/results/LevelFailPanel.hpp"
#include "screens/results/SaveVevadBuyButton.hpp"
#include "screens/results/StarsBar.hpp"
#include "screens/results/StatisticBar.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using platform::testing::near;
using platform::testing::pixelAt;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct ResultScreensShot : testing::ResultsFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;
    KivAssetManager baked{1.0};
    std::vector<std::string> fonts;

    ResultScreensShot() {
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        stage->setColor(0x141033);
        window = testing::screenshotWindow(stage, kWidth, kHeight);
        const fs::path content = QUORVALE_BAKED_CONTENT;
        platform::Files::setApplicationFolder(content);
        for (const auto& entry : fs::directory_iterator(content / "assets/2x/fonts")) {
            if (entry.path().extension() == ".fnt") fonts.push_back(entry.path().stem().string());
        }
        baked.enqueue({"assets/2x/common", "assets/2x/panels/common", "assets/2x/fonts"});
        baked.loadQueue([](double) {});
        runtime.advance(1000);
        CommonManager::instance().setAssetManager(&baked);
    }
    ~ResultScreensShot() override {
        turn();
        CommonManager::instance().setAssetManager(&assets);
        for (const auto& font : fonts) platform::TextField::unregisterBitmapFont(font);
    }

    SDL_Surface* shoot(const std::string& name) {
        SDL_Surface* shot = window->capture();
        if (shot != nullptr)
            IMG_SavePNG(shot, (std::string(QUORVALE_BAKED_CONTENT) + "/../screens-" + name + ".png").c_str());
        return shot;
    }
    // The share of the object's box (on the stage) whose pixels are nearly that colour.
    static double share(const SDL_Surface* shot, const platform::Rectangle& box, std::uint32_t colour, int tolerance) {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                ++all;
                hits += near(pixelAt(shot, x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return all > 0 ? static_cast<double>(hits) / all : 0.0;
    }
    platform::Rectangle boxOf(const platform::DisplayObject& object) { return object.getBounds(stage.get()); }
    std::uint32_t centreOf(const SDL_Surface* shot, const platform::DisplayObject& object) {
        auto b = boxOf(object);
        return pixelAt(shot, static_cast<int>(b.x + b.width / 2), static_cast<int>(b.y + b.height / 2));
    }
};

TEST_F(ResultScreensShot, TheCompleteScreenShowsEarnedStarsTheScoreTheCoinsAndItsButtons) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(baked.lastErrors().empty()) << baked.lastErrors().front();
    testing::Finished f;
    f.monsters = 4;
    f.killed = 3;
    f.scrolls = 2;
    f.collected = 1;
    auto panel = push(std::make_shared<LevelCompletePanel>(finished(f)));
    play(3000);
    SDL_Surface* shot = shoot("level-complete");
    ASSERT_NE(shot, nullptr);

    const auto& stars = panel->starsBar()->stars();
    const std::uint32_t gold = 0xFFFFF1A8, dim = 0xFF5E5680;
    EXPECT_TRUE(near(centreOf(shot, *stars[0]), gold, 16)) << std::hex << centreOf(shot, *stars[0]);
    EXPECT_TRUE(near(centreOf(shot, *stars[1]), gold, 16)) << std::hex << centreOf(shot, *stars[1]);
    EXPECT_TRUE(near(centreOf(shot, *stars[2]), dim, 16)) << std::hex << centreOf(shot, *stars[2]);
    // White digits with their dark outline in the score's box, and in the coin count.
    EXPECT_GT(share(shot, boxOf(*panel->scoreText()), 0xFFFFFFFF, 10), 0.03);
    EXPECT_GT(share(shot, boxOf(*panel->scoreText()), 0xFF1B1035, 24), 0.02);
    EXPECT_GT(share(shot, boxOf(*panel->currencyReward()->caption()), 0xFFFFFFFF, 10), 0.03);
    EXPECT_EQ(panel->statisticBar()->renderers().size(), 3u);
    for (const auto& item : panel->statisticBar()->renderers()) {
        // Pale digits in a dark outline on the lower half of the board.
        EXPECT_GT(share(shot, boxOf(*item->caption()), 0xFF1B1035, 24), 0.02) << item->caption()->text();
    }
    // The buttons have come in at the bottom: the replay button's blue, the next button's orange.
    EXPECT_GT(share(shot, boxOf(*panel->replayButton()), 0xFF2F7FD0, 16), 0.15);
    EXPECT_GT(share(shot, boxOf(*panel->closeButton()), 0xFFE2631B, 16), 0.15);
    EXPECT_GT(boxOf(*panel->closeButton()).y, kHeight * 0.8);
    SDL_FreeSurface(shot);
}

TEST_F(ResultScreensShot, TheSecondRageLevelBringsTheCupFromItsOwnFolder) {
    ASSERT_NE(window, nullptr);
    KivFlumpAnimationMaster master(&baked);
    CommonManager::instance().setFlumpAnimation(&master);
    testing::Finished f;
    const std::string rage = " originalRewards='rage-level,1'";
    f.stars = "<star score='100'" + rage + "/><star score='1000'" + rage + "/><star score='5000'/>";
    auto panel = push(std::make_shared<LevelCompletePanel>(finished(f)));
    play(3000);
    ASSERT_NE(panel->cup(), nullptr) << "the library was loaded with the screen and built";
    SDL_Surface* shot = shoot("level-complete-cup");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(share(shot, boxOf(*panel->cup()), 0xFFFFD23C, 16), 0.1) << "the gold cup";
    EXPECT_GT(boxOf(*panel->cup()).x, kWidth * 0.7);
    SDL_FreeSurface(shot);
    tapOn(*panel->closeButton());
    play(1000);
    turn();
    CommonManager::instance().setFlumpAnimation(&flump);
}

TEST_F(ResultScreensShot, TheFailedScreenShowsHowTheCoinsAndTheRevivePrice) {
    ASSERT_NE(window, nullptr);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 1234);
    LevelFailPanelData data;
    data.failType = "killed_by_monster";
    data.monsterType = "1";
    auto panel = push(std::make_shared<LevelFailPanel>(data));
    play(2000);
    SDL_Surface* shot = shoot("level-fail");
    ASSERT_NE(shot, nullptr);

    ASSERT_NE(panel->failImage(), nullptr);
    EXPECT_EQ(panel->failImageName(), "fail_monster_1");
    EXPECT_GT(share(shot, boxOf(*panel->failImage()), 0xFFB9B3C8, 16), 0.05) << "the spikes";
    ASSERT_NE(panel->reviveButton(), nullptr);
    const auto revive = boxOf(*panel->reviveButton());
    EXPECT_GT(share(shot, revive, 0xFF3FBF5A, 16), 0.2) << "the revive plate";
    EXPECT_GT(share(shot, revive, 0xFFFFFFFF, 10), 0.01) << "the price";
    EXPECT_GT(revive.y, boxOf(*panel->failImage()).y) << "below the picture";
    const auto balance = boxOf(*panel->currencyBalance());
    EXPECT_LT(balance.y, boxOf(*panel->failImage()).y) << "above the picture";
    EXPECT_GT(share(shot, boxOf(*panel->currencyBalance()->caption()), 0xFFFFFFFF, 10), 0.03) << "1,234";
    SDL_FreeSurface(shot);
}

TEST_F(ResultScreensShot, EveryPictureFontLibraryAndSoundTheScreensAskForIsBaked) {
    std::vector<std::string> pictures = {LevelCompletePanel::BOTTOM_BACK,
                                         LevelCompletePanel::REPLAY_TEXTURE,
                                         LevelCompletePanel::ACHIEVEMENTS_TEXTURE,
                                         LevelCompletePanel::ICON_TIMER,
                                         LevelCompletePanel::ICON_ENEMY,
                                         LevelCompletePanel::ICON_SCROLL,
                                         CurrencyReward::ICON,
                                         StarBarRenderer::DISABLED_STAR,
                                         StarBarRenderer::METER,
                                         StarBarRenderer::ENABLED_STAR,
                                         FacebookLoginButton::ON_TEXTURE,
                                         FacebookLoginButton::OFF_TEXTURE,
                                         LevelFailPanel::REVIVE_ICON,
                                         LevelFailPanel::REVIVE_UP,
                                         LevelFailPanel::REVIVE_DOWN,
                                         LevelFailPanel::PRICE_ICON,
                                         CurrencyBalance::DEFAULT_BACK,
                                         CurrencyBalance::DEFAULT_BUTTON};
    for (const char* type : {"time_is_over", "killed_by_falling", "other"})
        pictures.push_back(LevelFailPanel::failPicture(type, ""));
    for (int monster = 0; monster <= 5; ++monster) {
        pictures.push_back(LevelFailPanel::failPicture("killed_by_monster", std::to_string(monster)));
    }
    for (const auto& name : pictures) EXPECT_NE(baked.getTexture(name), nullptr) << name;
    EXPECT_GE(baked.getTextures(StarBarRenderer::RAGE_FIRE_PREFIX).size(), 2u);
    for (const auto& font : {LevelCompletePanel::SCORE_FONT, StatisticBarRenderer::FONT, CurrencyReward::FONT,
                             LevelFailPanel::PRICE_FONT}) {
        EXPECT_NE(platform::TextField::getBitmapFont(font), nullptr) << font;
    }
    const fs::path content = QUORVALE_BAKED_CONTENT;
    for (const char* scale : {"1", "2"}) {
        CommonConstants::ASSETS_SCALE_FACTOR = std::stoi(scale);
        EXPECT_TRUE(
            fs::is_regular_file(content / LevelCompletePanel::cupFolder() / (LevelCompletePanel::CUP_LIBRARY + ".zip")))
            << scale;
    }
    std::ifstream list(content / "assets/config/sounds.xml");
    std::string sounds((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    for (const std::string name :
         {"gainStar1", "gainStar2", "gainStar3", "starGainRage", "messageWindowOpen", "btn_click"}) {
        EXPECT_NE(sounds.find("assets/sounds/" + name + ".wav"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace quorvale
