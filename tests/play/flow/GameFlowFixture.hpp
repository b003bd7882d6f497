// The game flow on the whole game (our baked content, the manual clock, a storage folder of its own),
// with screens that close with the data a test gives them and levels run by a scripted engine.
#pragma once

#include <gtest/gtest.h>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Files.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "play/HeadlessGame.hpp"
#include "play/MainClip.hpp"
#include "play/PlayFakes.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "play/game/VevadGame.hpp"
#include "play/stats/LevelFailType.hpp"
#include "progress/ProgressServices.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/rage/RageManager.hpp"
#include "progress/store/Store.hpp"
#include "progress/userdata/UserData.hpp"
#include "support/ShippedLevels.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale::testing {

using engine::EngineEvents;
using engine::VevadGameEvent;

// What the test does with a screen: read what it was opened with, send its events, close it with data.
class Scripted {
public:
    virtual ~Scripted() = default;
    virtual void closeWith(std::any data = {}) = 0;
    virtual void send(const std::string& type, std::any data = {}) = 0;
    std::string kind;
    std::any input;
};

// A screen that shows nothing of its own and closes with the data the test gives it.
class ScriptedPanel : public KivPanel, public Scripted {
public:
    explicit ScriptedPanel(std::string name) { kind = std::move(name); }
    void closeWith(std::any data = {}) override {
        closeData = std::move(data);
        simulatePressClose();
    }
    void send(const std::string& type, std::any data = {}) override { dispatchEventWith(type, false, std::move(data)); }

protected:
    void onFinishClosed() override {
        dispatchEventWith(KivPanelEvent::CLOSED, false, closeData);
        removeFromStack();
    }
    std::any closeData;
};

class ScriptedRagePanel final : public ScriptedPanel, public IRagePanel {
public:
    ScriptedRagePanel() : ScriptedPanel("rage") {}
    void hidePanel() override {
        ++hides;
        closeWith(RagePanelCloseData{});
    }
    int hides = 0;
};

class ScriptedOptionsPanel final : public ScriptedPanel, public IOptionsPanel {
public:
    ScriptedOptionsPanel() : ScriptedPanel("pause") {}
};

class ScriptedScreens final : public IGameScreens {
public:
    template <class P = ScriptedPanel, class... A>
    std::shared_ptr<P> made(std::any input, A&&... args) {
        auto panel = std::make_shared<P>(std::forward<A>(args)...);
        panel->input = std::move(input);
        kinds.push_back(panel->kind);
        return panel;
    }
    std::shared_ptr<KivPanel> makeCutscenesPanel(bool playFromButton, bool startCutscenes) override {
        return made(std::make_pair(playFromButton, startCutscenes), startCutscenes ? "cutscenes" : "ending");
    }
    std::shared_ptr<KivPanel> makeCreditsPanel() override { return made({}, "credits"); }
    std::shared_ptr<KivPanel> makeLevelSelectPanel(IFloorsManager&, bool withoutPlay) override {
        return made(withoutPlay, "levelSelect");
    }
    std::shared_ptr<KivPanel> makeRagePanel(const RagePanelData& data) override {
        rage.push_back(data);
        return made<ScriptedRagePanel>(data);
    }
    std::shared_ptr<KivPanel> makeLevelCompletePanel(const LevelCompletePanelData& data) override {
        completeScores.push_back(data.totalScore());
        return made({}, "complete");
    }
    std::shared_ptr<KivPanel> makeLevelFailPanel(const LevelFailPanelData& data) override { return made(data, "fail"); }
    std::shared_ptr<KivPanel> makeOptionsPanel() override { return made<ScriptedOptionsPanel>({}); }
    std::shared_ptr<KivPanel> makeHelpPanel() override { return made({}, "help"); }
    std::shared_ptr<KivPanel> makeAreYouSureQuitPanel() override { return made({}, "quit"); }
    std::shared_ptr<KivPanel> makeInGameStorePanel(const InGameStorePanelData& data) override {
        return made(data.storeItemsKeys(), "store");
    }
    std::shared_ptr<KivPanel> makeMessagePanel(const std::string& text) override {
        messages.push_back(text);
        return made(text, "message");
    }
    std::vector<std::string> kinds;
    std::vector<RagePanelData> rage;
    std::vector<int> completeScores;
    std::vector<std::string> messages;
};

class GameFlow : public HeadlessGame {
protected:
    GameFlow() : HeadlessGame("quorvale-flow") {}

    std::shared_ptr<ScriptedScreens> screens = std::make_shared<ScriptedScreens>();
    testing::ScriptedEngines engines;

    // The levels' engines: scripted unless a test plays real ones.
    virtual void configure(MainClip& clip) { clip.setLevelEngineMaker(engines.maker()); }

    void SetUp() override {
        HeadlessGame::SetUp();
        boot();
    }
    // Starts the game on the storage folder as it stands, up to its first screen.
    void boot() {
        MainSetup setup = gameSetup([this] {
            auto clip = std::make_shared<MainClip>(audio.get());
            clip->setGameScreens(screens);
            configure(*clip);
            return clip;
        });
        setProgressServices(setup);
        main = std::make_unique<Main>(std::move(setup));
        for (int i = 0; i < 3000 && !(root && root->isReady()); ++i) runtime->advance(16);
        ASSERT_TRUE(root && root->isReady());
        settle();
    }

    void settle(int ms = 1500) { runtime->advance(ms); }
    Scripted* top() {
        auto panel = CommonManager::instance().panelManager()->getTopPanel();
        return dynamic_cast<Scripted*>(panel.get());
    }
    std::string topKind() {
        auto* panel = top();
        return panel ? panel->kind : "(none)";
    }
    // The screen of that kind on the stack (the top one when several are).
    Scripted* find(const std::string& kind) {
        Scripted* found = nullptr;
        CommonManager::instance().panelManager()->getPopUpWhere([&](const platform::DisplayObject& p) {
            auto* scripted = dynamic_cast<const Scripted*>(&p);
            if (scripted && scripted->kind == kind) found = const_cast<Scripted*>(scripted);
            return false;
        });
        return found;
    }
    // A screen's button that closes it: its event, then its close.
    void press(const std::string& kind, const std::string& event) {
        Scripted* panel = find(kind);
        ASSERT_NE(panel, nullptr) << kind;
        panel->send(event);
        panel->closeWith();
        settle();
    }
    void closeTop(std::any data = {}) {
        ASSERT_NE(top(), nullptr);
        top()->closeWith(std::move(data));
        settle();
    }
    IUserInventory& inventory() { return *CommonManager::instance().inventory(); }

    // From the first screen to a running level: the cut-scenes, the level select, the rage screen's Play.
    void playLevel(const std::string& levelId = "001") {
        if (topKind() == "cutscenes") closeTop(CutscenesCloseData{false});
        ASSERT_EQ(topKind(), "levelSelect");
        auto* floors = CommonManager::instance().floorsManager();
        const int index = floors->getGlobalLevelIndex(levelId);
        closeTop(LevelSelectCloseData{false, floors->getFloorIdByGlobalIndex(index).value_or("floor1"), 0, levelId});
        pressPlay();
    }
    void pressPlay() {
        ASSERT_EQ(topKind(), "rage");
        top()->send(KivPanelEvent::PLAY_GAME);
        for (int i = 0; i < 300 && (!root->game() || root->game()->state() != VevadGame::State::Playing); ++i) {
            runtime->advance(16);
        }
        ASSERT_NE(root->game(), nullptr);
        ASSERT_EQ(root->game()->state(), VevadGame::State::Playing);
        EXPECT_TRUE(root->game()->visible());
        EXPECT_EQ(root->pauseCounter(), 0);
    }
    // Play on the first level, whose view is not ready when it has been built.
    void pressPlayBeforeTheViewIsReady() {
        engines.readyInInit = false;
        if (topKind() == "cutscenes") closeTop(CutscenesCloseData{false});
        closeTop(LevelSelectCloseData{false, "floor1", 0, "001"});
        top()->send(KivPanelEvent::PLAY_GAME);
        settle();
    }
    void completeLevel() {
        engines.send(EngineEvents::STARTED_EXIT);
        engines.send(EngineEvents::REACHED_EXIT);
        settle();
    }
    void dieOnce() {
        engines.send(EngineEvents::VEVAD_DEAD, engine::VevadDeadData{engine::VevadDeadData::KILLED_BY_FALLING, ""});
        settle();
    }
};

}  // namespace quorvale::testing
