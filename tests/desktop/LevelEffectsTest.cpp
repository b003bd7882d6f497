// The particles of a level played in the booted game, at both asset scales: every particle configuration
// and texture the level view asks for comes from the folders the game loads itself, the effects are on
// the level's particle layer, and no atlas is loaded twice when the rage screen and the level select
// open again after the level.
#include "PlayThrough.hpp"

#include <string>
#include <vector>

#include "app/core/CommonConstants.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "screens/rage/VevadAnimations.hpp"
#include "view/VevadViewObject.hpp"
#include "view/ViewConstants.hpp"
#include "view/WorldView.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

struct Scale {
    const char* name;
    int width;
    int height;
    double assetScale;
};

class LevelEffects : public testing::PlayThrough, public ::testing::WithParamInterface<Scale> {
protected:
    // The game's log (warnings go to standard error), from the boot on.
    void captureLog() {
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }
    std::string capturedLog() {
        capturing_ = false;
        return ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        if (capturing_) capturedLog();  // a failed step still gives standard error back
        PlayThrough::TearDown();
    }
    view::WorldView* worldView() {
        auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
        if (!root || !root->game()) return nullptr;
        auto* engine = dynamic_cast<engine::PlatformerEngine*>(root->game()->engine());
        return engine != nullptr ? dynamic_cast<view::WorldView*>(engine->view()) : nullptr;
    }
    view::VevadViewObject* ninjaView() {
        auto* world = worldView();
        return world != nullptr ? dynamic_cast<view::VevadViewObject*>(world->vevadView().get()) : nullptr;
    }
    bool playing() {
        auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
        return root && root->game() && root->game()->state() == VevadGame::State::Playing;
    }
    // A drag to the right over the level: a run swipe.
    void runSwipe() {
        const int y = windowHeight * 2 / 3;
        runtime->handleSdlEvent(testing::mouseButton(true, windowWidth / 4, y));
        for (int x = windowWidth / 4; x <= windowWidth / 2; x += windowWidth / 60) {
            runtime->handleSdlEvent(testing::mouseMotion(x, y, windowWidth / 60, 0, SDL_BUTTON_LMASK));
            frames(1);
        }
        runtime->handleSdlEvent(testing::mouseButton(false, windowWidth / 2, y));
    }
    // The pause menu's way out, confirmed: the level ends and the rage screen opens again.
    void leaveLevel() {
        auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
        ASSERT_NE(root->game()->hud(), nullptr);
        click(*root->game()->hud()->pauseButton());
        auto* menu = dynamic_cast<OptionsPanel*>(topPanel());
        ASSERT_NE(menu, nullptr) << topName();
        click(*menu->levelSelectButton());
        auto* question = dynamic_cast<AreYouSureQuitPanel*>(topPanel());
        ASSERT_NE(question, nullptr) << topName();
        click(*question->yesButton());
        frames(120);
    }
    // The rage screen's Menu, once it has come in: back to the level select.
    void pressMenu() {
        auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
        ASSERT_NE(rage, nullptr) << topName();
        for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
        ASSERT_TRUE(rage->openingDone());
        ASSERT_NE(rage->ninja(), nullptr);
        EXPECT_NE(rage->ninja()->movie(), nullptr) << "the ninja's library, disposed with the screen, is loaded again";
        frames(30);
        ASSERT_NE(rage->menuButton(), nullptr);
        click(*rage->menuButton());
        frames(120);
    }

private:
    bool capturing_ = false;
};

// The lines of the log that name a missing effect or an asset loaded twice.
std::vector<std::string> faultLines(const std::string& log) {
    std::vector<std::string> faults;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        for (const char* fault : {"no particle configuration", "no particle texture", "Duplicate"}) {
            if (line.find(fault) != std::string::npos) faults.push_back(line);
        }
        start = end + 1;
    }
    return faults;
}

TEST_P(LevelEffects, APlayedLevelHasEveryParticleEffectAndNoAssetIsLoadedTwice) {
    windowWidth = GetParam().width;
    windowHeight = GetParam().height;
    captureLog();
    boot({});
    ASSERT_EQ(CommonConstants::ASSETS_SCALE_FACTOR, GetParam().assetScale);
    passStory();
    openLevel("001");
    pressPlay();
    for (int i = 0; i < 200 && !playing(); ++i) frames(1);
    ASSERT_TRUE(playing());
    frames(60);

    view::WorldView* world = worldView();
    view::VevadViewObject* ninja = ninjaView();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(ninja, nullptr);
    const bool allEffects = GetParam().assetScale != 1;
    const view::VevadParticles& effects = ninja->particles();
    const struct {
        const char* name;
        std::shared_ptr<platform::ParticleSystem> system;
        bool everyScale;
    } systems[] = {
        {"weapon trail", effects.trail(), true},
        {"weapon glow", effects.glow(), false},
        {"run dust", effects.runDust(), false},
        {"slide dust", effects.slideDust(), false},
        {"landing dust", effects.landDust(), false},
        {"monster hit", effects.hitMonster(), false},
        {"weapon broke", effects.weaponBroke(), false},
        {"gem pick-up", world->pickupParticles("gem"), false},
        {"scroll pick-up", world->pickupParticles("scroll"), false},
        {"hourglass pick-up", world->pickupParticles("hourglass"), false},
    };
    for (const auto& expected : systems) {
        SCOPED_TRACE(expected.name);
        if (!allEffects && !expected.everyScale) {
            EXPECT_EQ(expected.system, nullptr) << "only the trail exists at asset scale 1";
            continue;
        }
        ASSERT_NE(expected.system, nullptr);
        EXPECT_NE(expected.system->texture(), nullptr);
        ASSERT_NE(expected.system->parent(), nullptr);
        EXPECT_EQ(expected.system->parent()->name(), view::ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES);
    }

    runSwipe();
    frames(20);
    if (allEffects) {
        ASSERT_TRUE(effects.runDust()->isEmitting()) << "the ninja runs";
        EXPECT_GT(effects.runDust()->numParticles(), 0);
        // The dust rises at the ninja's feet, in world units.
        const double s = GetParam().assetScale;
        EXPECT_NEAR(effects.runDust()->emitterX(), ninja->container()->x(), 12 * s);
        EXPECT_NEAR(effects.runDust()->emitterY(), ninja->container()->y() + 26 * s, 1);
        ASSERT_NE(screenshot(std::string("effects-") + GetParam().name), nullptr);
    }

    // Out of the level and back to the level select: the rage screen and the level select open a
    // second time, on the atlases they loaded the first time.
    leaveLevel();
    ASSERT_EQ(topName(), "PanelNames.rage");
    pressMenu();
    ASSERT_EQ(topName(), "PanelNames.level_select");
    ASSERT_NE(levelNode("001"), nullptr) << "the level select is drawn again";
    auto* assets = CommonManager::instance().assetManager();
    EXPECT_TRUE(assets->hasAtlas("rage"));
    EXPECT_TRUE(assets->hasAtlas("levelselect"));
    const std::string log = capturedLog();
    EXPECT_EQ(faultLines(log), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(AssetScales, LevelEffects,
                         ::testing::Values(Scale{"2x", 1280, 720, 2}, Scale{"1x", 400, 240, 1}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return std::string("at") + info.param.name;
                         });

}  // namespace
}  // namespace quorvale
