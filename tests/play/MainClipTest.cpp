#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "play/MainClip.hpp"
#include "toolkit/demo/DemoPanel.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

TEST(MainClipSettings, NamesAndRanges) {
    pugi::xml_document doc;
    doc.load_string(R"(<settings><file name="gameConfig"/><file name="floor=1::3"/><file name="bad=3::1"/>
                       <file name="worse=a::2"/><file name=""/><file name="one=7::7"/></settings>)");
    auto names = MainClip::settingsNames(doc.document_element());
    EXPECT_EQ(names, (std::set<std::string>{"gameConfig", "floor1", "floor2", "floor3", "one7"}));
}

// The whole start-up on the manual clock with our baked content: logo, loading bar, configuration,
// sounds, "ready" and the first screen.
TEST(MainClipStartUp, TheGameStartsFromTheLogoToTheFirstScreen) {
    char pattern[] = "/tmp/quorvale-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    platform::Files::setStorageFolder(pattern);
    platform::Files::setApplicationFolder(QUORVALE_BAKED_CONTENT);
    unsetenv("QUORVALE_UPDATE_SERVER");
    platform::Settings::reload();
    {
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime(clock);
        auto stage = std::make_shared<platform::Stage>(1280, 720);
        platform::NullAudioBackend audio(runtime, 16);
        std::shared_ptr<MainClip> root;
        testing::RecordingAnalytics* analytics = nullptr;
        MainSetup setup;
        setup.runtime = &runtime;
        setup.stage = stage;
        setup.audio = &audio;
        setup.osText = "Linux";
        setup.createRoot = [&] { return root = std::make_shared<MainClip>(&audio); };
        setup.createAnalytics = [&] {
            auto a = std::make_unique<testing::RecordingAnalytics>();
            analytics = a.get();
            return a;
        };
        setup.createPanelManager = [stage] { return std::make_unique<KivPanelManager>(stage); };
        setup.createFlumpAnimation = [] {
            return std::make_unique<KivFlumpAnimationMaster>(CommonManager::instance().assetManager());
        };
        Main main(std::move(setup));
        bool sawLoadingScreen = false;
        double lastBar = 0.0;
        bool barWentBack = false;
        for (int i = 0; i < 3000 && !(root && root->isReady()); ++i) {
            runtime.advance(16);
            if (auto* p = main.preloader()) {
                sawLoadingScreen = true;
                if (p->currentProgress() + 1e-9 < lastBar) barWentBack = true;
                lastBar = p->currentProgress();
            }
        }
        ASSERT_TRUE(root && root->isReady()) << (root ? root->lastRatio() : -1) << " first=" << (root ? root->isFirstRun() : 0);
        // Our content loads within the logo's 2.5 s, so the bar, full by the logo's end, is never shown.
        EXPECT_FALSE(sawLoadingScreen);
        EXPECT_FALSE(barWentBack);
        EXPECT_EQ(main.preloader(), nullptr);
        EXPECT_TRUE(root->isFirstRun());
        ASSERT_NE(analytics, nullptr);
        EXPECT_EQ(analytics->loadingKeys(),
                  (std::vector<std::string>{"1_managersInitialized", "2_localStorageReady", "3_mainClipInitialized",
                                            "4_startSoundLoading", "5_preloadingComplete", "game_ready"}));
        auto& registry = CommonManager::instance();
        EXPECT_NE(registry.soundManager()->getSound("btn_click"), nullptr);
        EXPECT_NE(registry.assetManager()->getTexture("panel_background"), nullptr);
        EXPECT_NE(registry.assetManager()->getConfigXML("gameConfig"), nullptr) << "read in its compressed form";
        runtime.advance(2000);
        auto top = registry.panelManager()->getTopPanel();
        ASSERT_NE(top, nullptr);
        EXPECT_NE(dynamic_cast<DemoPanel*>(top.get()), nullptr);
        // Escape closes the screen; the game goes on.
        runtime.pressBackKey();
        runtime.advance(2000);
        EXPECT_EQ(registry.panelManager()->getTopPanel(), nullptr);
        EXPECT_FALSE(runtime.exitRequested());
    }
    platform::Files::setStorageFolder({});
    platform::Files::setApplicationFolder({});
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
}  // namespace quorvale
