// The whole game on the manual clock with our baked content, in a storage folder of its own: what the
// start-up and the game-flow tests run on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/main/StartUpFolders.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "play/MainClip.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale::testing {

class HeadlessGame : public ::testing::Test {
protected:
    explicit HeadlessGame(const std::string& storagePrefix) : folders(storagePrefix) {}

    StartUpFolders folders;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1280, 720);
    std::unique_ptr<platform::NullAudioBackend> audio;
    std::shared_ptr<MainClip> root;
    RecordingAnalytics* analytics = nullptr;
    std::unique_ptr<Main> main;

    // The analytics of the game: a recorder of tags, first-use steps and page views unless a test wants
    // others.
    virtual std::unique_ptr<IAnalyticsManager> makeAnalytics() {
        auto recording = std::make_unique<RecordingAnalytics>();
        analytics = recording.get();
        return recording;
    }

    void SetUp() override {
        runtime = std::make_unique<platform::Runtime>(clock);
        audio = std::make_unique<platform::NullAudioBackend>(*runtime, 16);
    }
    void TearDown() override {
        main.reset();
        audio.reset();
        runtime.reset();
    }

    // The entry object's set-up of the game on this runtime, stage and sound, with the root that
    // makeRoot gives (kept in root) and the test's analytics.
    MainSetup gameSetup(std::function<std::shared_ptr<MainClip>()> makeRoot) {
        MainSetup setup;
        setup.runtime = runtime.get();
        setup.stage = stage;
        setup.audio = audio.get();
        setup.osText = "Linux";
        setup.createRoot = [this, makeRoot = std::move(makeRoot)] { return root = makeRoot(); };
        setup.createAnalytics = [this] { return makeAnalytics(); };
        setup.createPanelManager = [this] { return std::make_unique<KivPanelManager>(stage); };
        setup.createFlumpAnimation = [] {
            return std::make_unique<KivFlumpAnimationMaster>(CommonManager::instance().assetManager());
        };
        return setup;
    }
};

}  // namespace quorvale::testing
