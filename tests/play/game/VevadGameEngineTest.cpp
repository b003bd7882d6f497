// The level controller on the engine the game makes (the level view, the engine's own step clock), on
// the manual clock: a view that never reports ready, and a pause longer than an invulnerability.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "engine/EngineTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "play/PlayFakes.hpp"
#include "play/game/LevelEngineFactory.hpp"
#include "play/game/VevadGame.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/stats/LevelFailType.hpp"
#include "view/VevadViewObject.hpp"

namespace quorvale {
namespace {

using engine::VevadGameEvent;

// An animation service whose crate library never arrives: a level with crates waits for it for ever. The
// ninja's bubbles are answered at once, as by a library that lacks them.
class NeverLoadingFlump final : public IKivFlumpAnimationMaster {
public:
    void loadAnimation(const std::string& library, const std::string&, const void*,
                       FlumpMovieCallback callBack) override {
        if (library == view::VevadViewObject::MESSAGE_LIBRARY) {
            callBack(nullptr);
            return;
        }
        ++requests;
    }
    void removeCallBackByName(const std::string&, const std::string&, const void*) override {}
    void removeCallBack(const std::string&, const void*) override {}
    void disposeAnimator(const std::string&) override {}
    void destroy() override {}
    void deactivate() override {}
    void activate() override {}
    int requests = 0;
};

// A floor, the ninja on it at the left and the gate far to the right, in a level file and its settings.
std::shared_ptr<engine::LevelConfig> groundLevel(int seconds, const std::string& children = "") {
    std::string floor;
    for (int x = 0; x < 1000; x += 120) floor += R"(<platform id="4" x=")" + std::to_string(x) + R"(" y="500"/>)";
    const std::string text =
        R"(<level startLocationId="main"><location id="main">)" +
        engine_test::physics(floor + children + R"(<vevad x="40" y="452"/><gate x="900" y="410"/>)",
                             R"(width="1000" height="600" cameraW="640" cameraH="360")") +
        "</location></level>";
    pugi::xml_document file;
    EXPECT_TRUE(file.load_string(text.c_str()));
    pugi::xml_document settings;
    const std::string settingsText = R"(<settings time=")" + std::to_string(seconds) + R"("/>)";
    EXPECT_TRUE(settings.load_string(settingsText.c_str()));
    auto level = std::make_shared<engine::LevelConfig>("001", "floor1");
    level->deserializeLocations(file.child("level"), 1);
    engine::SeededRandom random(1);
    level->deserializeSettings(settings.child("settings"), random);
    return level;
}

struct GameOnItsEngine : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(5000);
    platform::Runtime runtime{clock};
    testing::RecordingSounds sounds;
    KivAssetManager assets{1.0};
    NeverLoadingFlump flump;
    std::shared_ptr<VevadGame> game;
    int readies = 0;
    std::optional<GameFailData> failed;

    void SetUp() override {
        auto config = std::make_unique<pugi::xml_document>();
        ASSERT_TRUE(config->load_string(engine_test::kGameConfig));
        assets.addConfigXML("gameConfig", std::move(config));
    }
    void TearDown() override {
        if (game) game->destroy();
    }

    void start(std::shared_ptr<engine::LevelConfig> level) {
        LevelEngineFactory::Options options;
        options.assets = &assets;
        options.flump = &flump;
        options.sound = &sounds;
        options.viewClock = &runtime.juggler();
        VevadGameServices services;
        services.runtime = &runtime;
        services.sound = &sounds;
        services.makeEngine = LevelEngineFactory::maker(options);
        services.assetScale = 1;
        game = VevadGame::create(std::move(services));
        game->addEventListener(VevadGameEvent::VIEW_IS_READY_TO_PLAY, this, [this](platform::Event&) { ++readies; });
        game->addEventListener(VevadGameEvent::FAIL, this, [this](platform::Event& e) {
            if (auto* f = e.dataAs<GameFailData>()) failed = *f;
        });
        std::string error;
        ASSERT_TRUE(game->initialize(&assets, std::move(level), error)) << error;
    }
    engine::Vevad& ninja() {
        auto* engine = dynamic_cast<engine::PlatformerEngine*>(game->engine());
        EXPECT_NE(engine, nullptr);
        return *engine->model()->vevad();
    }
};

TEST_F(GameOnItsEngine, AViewThatNeverReportsReadyLetsTheLevelGoOnAfterTheTimeout) {
    start(groundLevel(60, R"(<crate x="300" y="460"/>)"));
    EXPECT_GT(flump.requests, 0) << "the crate asks for its movie";
    EXPECT_EQ(game->state(), VevadGame::State::Building);
    // The level waits with no step taken, so only the runtime's clock moves.
    runtime.advance(9'000);
    EXPECT_EQ(readies, 0);
    runtime.advance(1'100);
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(game->state(), VevadGame::State::Ready);
    game->runGame();
    runtime.advance(160);
    EXPECT_EQ(game->ticks(), 10);
    runtime.advance(20'000);
    EXPECT_EQ(readies, 1);
}

TEST_F(GameOnItsEngine, APauseLongerThanTheInvulnerabilityLeavesTheNinjaInvulnerable) {
    start(groundLevel(1));
    ASSERT_EQ(readies, 1) << "a level without crates is ready at once";
    game->runGame();
    runtime.advance(1'100);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::TIME_IS_OVER);
    // The revive knocks the ninja back and makes him blink, invulnerable, for 2 s after the knock.
    game->saveVevad();
    ASSERT_TRUE(ninja().invulnerable);
    runtime.advance(1'000);
    ASSERT_TRUE(ninja().invulnerable);
    game->setPause(true);
    runtime.advance(10'000);
    game->setPause(false);
    EXPECT_TRUE(ninja().invulnerable) << "the pause took the invulnerability away";
    // Play on: it ends with the steps (the knock's answer waits 5 s at most, then 2 s of blinking).
    runtime.advance(8'000);
    EXPECT_FALSE(ninja().invulnerable);
}

}  // namespace
}  // namespace quorvale
