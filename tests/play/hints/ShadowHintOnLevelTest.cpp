/*
 * Steps the recorded runs of two levels until the engine sends its shadow step, then checks where
 * the hint's finger stands. The engine draws into one sprite and the hints into a sibling, so the
 * two are compared in global coordinates. The step event links them: its listener feeds the hints
 * and picks out the shadow that the later checks measure against.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/storage/TEAEncryption.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"
#include "play/hints/GestureHintShadowAnimation.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hud/HudTestSupport.hpp"
#include "toolkit/flump/Movie.hpp"

using namespace hud_test;

namespace {

// The layer goes onto the stage before the HUD, so the hints draw above the engine's picture.
// HudFixture is the first base, so the stage and the movie service exist before the hints are
// built.
struct ShadowHintOnLevel : HudFixture, ::testing::Test {
    std::shared_ptr<platform::Sprite> hud = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
    GestureHintUI hints{hud};

    ShadowHintOnLevel() {
        stage->addChild(layer);
        stage->addChild(hud);
    }
    // This body runs before the HudFixture destructor takes the movie service out of the registry,
    // so the hints shut down while it is still there.
    ~ShadowHintOnLevel() override {
        hints.destroy();
        hud->removeFromParent(true);
        layer->removeFromParent(true);
    }
};

}  // namespace

// The shipped shadow lessons played from their runs: the engine's shadow step goes to the hints as the
// level controller hands it on, and the tapping finger stands on the target shadow on the screen, also
// after the camera has moved the engine layer.
TEST_F(ShadowHintOnLevel, TheFingerStandsOnTheTargetShadow) {
    namespace fs = std::filesystem;
    const fs::path content = QUORVALE_BAKED_CONTENT;
    pugi::xml_document config;
    ASSERT_TRUE(
        config.load_string(TEAEncryption::inflateXml(
                               platform::Files::read(content / "assets/config/gameConfig.xml").value_or(std::string()))
                               .c_str()));
    flump.mode = FakeFlump::Mode::AtOnce;
    CommonConstants::SCREEN_SCALE_FACTOR = 0.5;
    for (const char* stem : {"floor1/level002", "floor1/level003"}) {
        SCOPED_TRACE(stem);
        const fs::path base = content / "assets/levels" / stem;
        const std::string levelText = platform::Files::read(base.string() + ".xml").value_or("");
        std::string error;
        auto run = engine::RunFile::parse(platform::Files::read(base.string() + ".run").value_or(""), error);
        ASSERT_TRUE(run) << error;
        engine::Simulation simulation;
        engine::Simulation::Options options;
        options.container = layer;
        options.globalLevelIndex = 1;
        layer->setScale(CommonConstants::SCREEN_SCALE_FACTOR);
        layer->setPosition(0, 0);
        ASSERT_TRUE(simulation.load(config, levelText, *run, error, options)) << error;
        int shown = 0;
        const engine::Shadow* target = nullptr;
        // An ASSERT in here leaves only the lambda, not the test, so shown and target are checked
        // again after the stepping loop. Both are captured by reference and end with this pass,
        // hence the removal of the listener below.
        simulation.engine().addEventListener(engine::EngineEvents::SHOW_FUE_STEP, this, [&](platform::Event& e) {
            const auto* data = e.dataAs<engine::FueStepData>();
            ASSERT_NE(data, nullptr);
            hints.show(*data);
            if (data->stepId != "fueStepShadow") return;
            ++shown;
            ASSERT_TRUE(data->position.has_value()) << "the step names its target";
            // Both edges count as inside, and where shadows overlap the last match wins.
            for (const engine::Shadow* s : simulation.engine().model()->shadows()) {
                const auto& b = s->bounds();
                if (data->position->x >= b.x && data->position->x <= b.right() && data->position->y >= b.y &&
                    data->position->y <= b.bottom())
                    target = s;
            }
        });
        // Stops right after the step that raised the hint, or at the end of the run with shown
        // still 0.
        while (simulation.step() && shown == 0) {
        }
        ASSERT_GT(shown, 0) << "the lesson shows its shadow hint";
        ASSERT_NE(target, nullptr) << "the spot lies on a shadow";
        EXPECT_NE(target, simulation.engine().model()->vevad()->currentShadow()) << "the other shadow";
        auto* hint = dynamic_cast<GestureHintShadowAnimation*>(hints.current().get());
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->movie(), nullptr);
        // At scale 0.5 a shadow edge at x 200 lies at global 100 with the layer at 0, and at -50
        // with it at -150.
        for (double cameraX : {0.0, -150.0}) {
            layer->setX(cameraX);
            runtime.runFrame();
            const auto finger = hint->movie()->localToGlobal({0, 0});
            const auto& b = target->bounds();
            const auto topLeft = layer->localToGlobal({b.x, b.y});
            const auto bottomRight = layer->localToGlobal({b.right(), b.bottom()});
            EXPECT_GE(finger.x, topLeft.x) << cameraX;
            EXPECT_LE(finger.x, bottomRight.x) << cameraX;
            EXPECT_GE(finger.y, topLeft.y) << cameraX;
            EXPECT_LE(finger.y, bottomRight.y) << cameraX;
        }
        simulation.engine().removeAllListeners(this);
        // The hints belong to the fixture and outlive this simulation, so the hide step goes in
        // before the next level loads.
        engine::FueStepData hide;
        hide.stepId = "hideFUE";
        hints.show(hide);
    }
}
