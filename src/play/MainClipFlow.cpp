// The game flow of the root: which screen follows which, the start and the end of every level, and the
// pause counter. The start-up half of the class is in MainClip.cpp.
#include <algorithm>
#include <chrono>
#include <optional>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IDepot.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "play/MainClip.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/PlayReport.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "play/game/LevelEngineFactory.hpp"
#include "play/game/VevadGame.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "progress/config/FBConfig.hpp"
#include "progress/floors/Floor.hpp"
#include "progress/floors/Levels.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"
#include "toolkit/panels/KivPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale {

namespace {

const std::string kLevelSelectMusic = "LevelSelectMusic";

CommonManager& registry() { return CommonManager::instance(); }

void playLevelSelectMusic() {
    if (auto* sounds = registry().soundManager()) sounds->playSound(kLevelSelectMusic, 1, SoundDefines::INFINITE_LOOPS);
}

void stopLevelSelectMusic() {
    if (auto* sounds = registry().soundManager()) sounds->stopSound(kLevelSelectMusic);
}

// The first-use steps reported when one of the first four levels starts and when it is completed.
void reportFirstUseStep(int globalIndex, bool completed) {
    static const FUEAnalyticsData starts[] = {
        {5, "LevelStart1"}, {8, "LevelStart2"}, {13, "LevelStart3"}, {19, "LevelStart4"}};
    static const FUEAnalyticsData completes[] = {
        {7, "LevelComplete1"}, {11, "LevelComplete2"}, {18, "LevelComplete3"}, {21, "LevelComplete4"}};
    auto* analytics = registry().analyticsManager();
    if (!analytics || globalIndex < 0 || globalIndex > 3) return;
    analytics->platform().trackFueEvent(completed ? completes[globalIndex] : starts[globalIndex], true);
}

// The level's file name under assets/levels, without ".xml", as run files name it.
std::string runLevelName(const std::string& url) {
    std::string name = url;
    const std::string prefix = "assets/levels/";
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) name.resize(name.size() - 4);
    return name;
}

}  // namespace

void MainClip::push(const std::shared_ptr<KivPanel>& screen) {
    if (!screen) return;
    if (auto* panels = registry().panelManager()) panels->addPopUp(screen, true, false);
}

// ---- the pause counter ----

void MainClip::setPause(bool value) {
    if (value) {
        ++pauseCounter_;
    } else if (pauseCounter_ > 0) {
        --pauseCounter_;
    } else {
        Trace::warning("MainClip: a pause was ended that never began");
    }
    if (game_) game_->setPause(pauseCounter_ > 0);
}

void MainClip::deactivateForSuspend() {
    // The platform may report a suspension twice; one suspension holds one count.
    if (suspended_) return;
    if (game_) {
        // An open pause menu has reported the pause already.
        auto* panels = registry().panelManager();
        if (!panels || !panels->getPopUpByClass<IOptionsPanel>()) PlayReport::pause(globalLevelIndex_, true);
        game_->deactivate();
    } else {
        PlayReport::pause(globalLevelIndex_, false);
    }
    suspended_ = true;
    setPause(true);
}

void MainClip::activateFromSuspend() {
    if (!suspended_) return;
    suspended_ = false;
    setPause(false);
    if (game_) {
        auto* panels = registry().panelManager();
        auto rage = panels ? panels->getPopUpByClass<IRagePanel>() : nullptr;
        if (rage || waitingForView_) {
            if (viewReadyWhileSuspended_) {
                viewReadyWhileSuspended_ = false;
                onViewReady();
            }
        } else {
            game_->activateFromSuspend();
        }
    } else {
        if (auto* sounds = registry().soundManager()) sounds->resumeAllSounds();
        PlayReport::resume(globalLevelIndex_, false);
    }
}

// ---- screens between levels ----

void MainClip::showIntroCutscenes(bool playFromButton, bool startCutscenes) {
    auto screen = screens_->makeCutscenesPanel(playFromButton, startCutscenes);
    auto alive = alive_;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        if (!*alive) return;
        const auto* data = e.dataAs<CutscenesCloseData>();
        if (data && data->showCredits) {
            auto credits = screens_->makeCreditsPanel();
            credits->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
                if (*alive) showLevelSelectPanel();
            });
            push(credits);
        } else {
            showLevelSelectPanel();
        }
    });
    push(screen);
}

void MainClip::showLevelSelectPanel(bool rageWasWithoutPlayButton) {
    auto* floors = registry().floorsManager();
    if (!floors) {
        Trace::warning("MainClip: no floors; the level select cannot open");
        return;
    }
    auto screen = screens_->makeLevelSelectPanel(*floors, rageWasWithoutPlayButton);
    auto alive = alive_;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        if (*alive) onLevelSelectClosed(e.data());
    });
    push(screen);
}

void MainClip::onLevelSelectClosed(const std::any& data) {
    const auto* close = std::any_cast<LevelSelectCloseData>(&data);
    auto* floors = registry().floorsManager();
    if (close && close->isCutscenes) {
        stopLevelSelectMusic();
        PlayReport::pageView("StoryStart", false);
        showIntroCutscenes(true);
        return;
    }
    int index = close && floors ? floors->getGlobalLevelIndex(close->levelId) : -1;
    if (index < 0) {
        // Nothing was chosen (or the level is unknown): stay on the level select.
        showLevelSelectPanel();
        return;
    }
    globalLevelIndex_ = index;
    floors->setCurrentLevelPlay(index);
    floors->setLastLevelPlayed(index);
    floorId_ = close->floorId;
    showRagePanel();
}

void MainClip::showRagePanel(int additionalRage, bool showPlayButton) {
    RagePanelData data;
    data.numObtainedRages = additionalRage;
    data.levelSucceed = levelSucceed_;
    data.currentLevelIndex = globalLevelIndex_;
    data.showPlayButton = showPlayButton;
    auto screen = screens_->makeRagePanel(data);
    auto alive = alive_;
    std::weak_ptr<KivPanel> weak = screen;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive, weak](platform::Event& e) {
        if (!*alive) return;
        if (auto rage = weak.lock()) rage->removeAllListeners(this);
        const auto* close = e.dataAs<RagePanelCloseData>();
        showLevelSelectPanel(close && close->withoutPlayButton);
    });
    screen->addEventListener(KivPanelEvent::PLAY_GAME, this, [this, alive, weak](platform::Event&) {
        if (!*alive) return;
        if (auto rage = weak.lock()) onPlay(rage);
    });
    push(screen);
    levelSucceed_ = true;
}

// ---- the start of a level ----

void MainClip::onPlay(const std::shared_ptr<KivPanel>& rage) {
    rage->removeAllListeners(this);
    stopLevelSelectMusic();
    auto* floors = registry().floorsManager();
    if (!floors || preparing_) return;
    preparing_ = true;
    auto alive = alive_;
    floors->addEventListener(FloorConfiguratorEvent::LEVEL_READY, this, [this, alive](platform::Event& e) {
        if (*alive) onLevelReady(e.data());
    });
    floors->prepeareLevel(globalLevelIndex_);
}

void MainClip::onLevelReady(const std::any& data) {
    auto* floors = registry().floorsManager();
    const auto* ready = std::any_cast<LevelReadyData>(&data);
    if (ready && ready->globalIndex != globalLevelIndex_) return;  // another preparation's answer
    floors->removeEventListener(FloorConfiguratorEvent::LEVEL_READY, this);
    preparing_ = false;
    if (!ready || !ready->ready) {
        levelFailedToPrepare(ready ? ready->error : "no answer");
        return;
    }
    reportFirstUseStep(globalLevelIndex_, false);
    start();
}

void MainClip::levelFailedToPrepare(const std::string& why) {
    Trace::warning("MainClip: the level " + std::to_string(globalLevelIndex_ + 1) + " cannot be played: " + why);
    quitEngine();
    if (auto* panels = registry().panelManager())
        panels->removePopUpWhere(
            [](const platform::DisplayObject& screen) { return dynamic_cast<const IRagePanel*>(&screen) != nullptr; });
    playLevelSelectMusic();
    showLevelSelectPanel();
    push(screens_->makeMessagePanel("This level could not be opened.\n" + why));
}

void MainClip::start() {
    auto& services = registry();
    auto* floors = services.floorsManager();
    auto level = floors ? floors->getLevelConfig(globalLevelIndex_) : nullptr;
    if (!level) {
        levelFailedToPrepare("the level has no configuration");
        return;
    }
    reportLevelStart(*level);
    auto* runtime = platform::Runtime::current();
    VevadGameServices game;
    game.runtime = runtime;
    game.sound = services.soundManager();
    game.rage = services.rageManager();
    game.store = services.store();
    game.configs = services.configsManager();
    // A recorded run replays exactly only at the step size it was recorded with: recording and
    // replaying take every step at the nominal frame time.
    bool recording = playOptions_.replay.has_value() || !playOptions_.recordRunTo.empty();
    game.device = recording ? nullptr : services.deviceUtils();
    static engine::SeededRandom deathSounds(std::chrono::steady_clock::now().time_since_epoch().count());
    game.random = &deathSounds;
    game.stageWidth = CommonConstants::STAGE_WIDTH > 0 ? CommonConstants::STAGE_WIDTH : 1280;
    game.stageHeight = CommonConstants::STAGE_HEIGHT > 0 ? CommonConstants::STAGE_HEIGHT : 720;
    game.assetScale = CommonConstants::ASSETS_SCALE_FACTOR;
    // The level result summary takes each rendered tick's frame coefficient and the level clock at the end.
    game.addFPS = [](double coef) {
        if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager())
            if (IAnalyticsCollector* collector = analytics->collector()) collector->levelCompleteSummury().addFPS(coef);
    };
    game.levelTimes = [](int elapsed, int remaining, int forLevel) {
        if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
            if (IAnalyticsCollector* collector = analytics->collector()) {
                ILevelCompleteSummary& level = collector->levelCompleteSummury();
                level.timeElapsedInLevel = elapsed;
                level.timeRemainingInLevel = remaining;
                level.timeForLevel = forLevel;
            }
        }
    };

    LevelEngineFactory::Options engine;
    engine.assets = services.assetManager();
    engine.flump = services.flumpAnimation();
    engine.sound = services.soundManager();
    engine.telemetry = services.analyticsManager() ? &services.analyticsManager()->platform() : nullptr;
    engine.configs = services.configsManager();
    engine.viewClock = runtime ? &runtime->juggler() : nullptr;
    engine.stageWidth = game.stageWidth;
    engine.stageHeight = game.stageHeight;
    engine.seed = playOptions_.seed != 0
                      ? playOptions_.seed
                      : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine.currentLevelPlay = globalLevelIndex_;
    engine.replay = playOptions_.replay;
    engine.recordTo = playOptions_.recordRunTo;
    if (!engine.recordTo.empty() && floors) {
        auto settings = floors->levelSettings().find(level->id());
        if (settings != floors->levelSettings().end()) {
            engine.levelName = runLevelName(settings->second->url);
            if (auto bytes = platform::Files::read(platform::Files::applicationFolder() / settings->second->url)) {
                engine.levelChecksum = engine::RunFile::checksumOf(*bytes);
            }
        }
    }
    game.makeEngine = engineMaker_ ? engineMaker_ : LevelEngineFactory::maker(std::move(engine));

    game_ = VevadGame::create(std::move(game));
    listenToGame();
    auto alive = alive_;
    game_->addEventListener(engine::VevadGameEvent::VIEW_IS_READY_TO_PLAY, this, [this, alive](platform::Event&) {
        if (!*alive) return;
        game_->removeEventListener(engine::VevadGameEvent::VIEW_IS_READY_TO_PLAY, this);
        if (suspended_) {
            viewReadyWhileSuspended_ = true;
            return;
        }
        onViewReady();
    });
    game_->setVisible(false);
    addChildAt(game_, 0);
    waitingForView_ = true;
    // A revive bought for an earlier level does not carry over.
    // Written at once, so that nothing later in the level can bring it back.
    if (auto* inventory = services.inventory()) inventory->removeQuantity(CatalogItemKey::SAVE_VEVAD, 1, true);
    std::string error;
    if (!game_->initialize(services.assetManager(), level, error)) levelFailedToPrepare(error);
}

void MainClip::reportLevelStart(const engine::LevelConfig& level) {
    if (IInGameStorePanelSummary* store = PlayReport::storeSummary()) {
        store->floorId = level.floorId();
        store->levelId = level.id();
    }
    ILevelCompleteSummary* summary = PlayReport::levelSummary();
    const IUserInventory* inventory = registry().inventory();
    if (!summary) return;
    summary->floorId = level.floorId();
    summary->levelId = level.id();
    if (!inventory) return;
    summary->originalCoins = inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT);
    summary->originalRage = inventory->getQuantity(CatalogItemKey::RAGE_LEVEL);
    summary->originalStars = inventory->getQuantity(CatalogItemKey::STARS);
}

void MainClip::onViewReady() {
    auto* panels = registry().panelManager();
    auto rage = panels ? panels->getPopUpByClass<IRagePanel>() : nullptr;
    auto screen = std::dynamic_pointer_cast<KivPanel>(rage);
    if (!screen) {
        showLevel();
        return;
    }
    auto alive = alive_;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (*alive) showLevel();
    });
    rage->hidePanel();
}

void MainClip::showLevel() {
    if (!game_ || !waitingForView_) return;
    waitingForView_ = false;
    game_->setVisible(true);
    // The counter is checked at every level's start: nothing may hold the new level halted.
    if (pauseCounter_ != (suspended_ ? 1 : 0)) {
        Trace::warning("MainClip: the pause counter was " + std::to_string(pauseCounter_) + " at a level's start");
        pauseCounter_ = suspended_ ? 1 : 0;
    }
    game_->runGame();
    if (pauseCounter_ > 0) game_->setPause(true);
    if (auto* depot = registry().depot()) {
        auto plays = depot->getData("num_plays");
        depot->setData("num_plays", (plays.is_number_integer() ? plays.get<int>() : 0) + 1);
    }
}

// ---- in the level ----

void MainClip::listenToGame() {
    auto alive = alive_;
    using G = engine::VevadGameEvent;
    for (const std::string* type : {&G::PRESS_PAUSE, &G::FAIL, &G::COMPLETE}) {
        game_->addEventListener(*type, this, [this, alive](platform::Event& e) {
            if (*alive) onFinishGame(e);
        });
    }
    game_->addEventListener(G::OPEN_IN_GAME_STORE, this, [this, alive](platform::Event&) {
        if (*alive) openInGameStore();
    });
}

void MainClip::stopListeningToGame() {
    if (!game_) return;
    using G = engine::VevadGameEvent;
    for (const std::string* type : {&G::PRESS_PAUSE, &G::FAIL, &G::COMPLETE, &G::OPEN_IN_GAME_STORE}) {
        game_->removeEventListener(*type, this);
    }
}

void MainClip::onFinishGame(platform::Event& event) {
    using G = engine::VevadGameEvent;
    auto alive = alive_;
    if (event.type() == G::PRESS_PAUSE) {
        const auto* data = event.dataAs<GameCloseData>();
        openPauseMenu(data && data->deactivated);
        return;
    }
    std::shared_ptr<KivPanel> screen;
    if (event.type() == G::FAIL) {
        quit_ = true;
        const auto* data = event.dataAs<GameFailData>();
        LevelFailPanelData fail;
        fail.levelGlobalIndex = globalLevelIndex_;
        fail.failType = data ? data->type : "";
        fail.monsterType = data ? std::to_string(data->monsterType) : "-1";
        screen = screens_->makeLevelFailPanel(fail);
        setPause(true);
        const int score = data ? data->score : 0;
        if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
            summary->result = ILevelCompleteSummary::RESULT_FAIL;
            summary->score = score;
        }
        EndGamePlayAnalyticsData end = PlayReport::endOfPlay("Failed", game_.get(), globalLevelIndex_);
        end.score = score;
        end.failType = EndGamePlayAnalyticsData::failTextOf(fail.failType, fail.monsterType);
        PlayReport::endGamePlay(end);
    } else {
        quit_ = true;
        const auto* data = event.dataAs<GameCompleteData>();
        std::shared_ptr<LevelStatisticCollector> statistics = data ? data->statistics : nullptr;
        reportFirstUseStep(globalLevelIndex_, true);
        complete(statistics ? statistics->numRage() : 0);
        if (auto* floors = registry().floorsManager()) animateFirstLevel_ = floors->checkRequirements();
        screen = screens_->makeLevelCompletePanel(LevelCompletePanelData(statistics));
        setPause(true);
        reportCompletion(statistics.get());
    }
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        if (*alive) finishGameClosePanel(e.data());
    });
    push(screen);
    stopListeningToGame();
}

void MainClip::reportCompletion(const LevelStatisticCollector* statistics) {
    const int totalScore = statistics ? statistics->totalScore() : 0;
    const int stars = statistics ? statistics->numStars() : 0;
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
        summary->result = ILevelCompleteSummary::RESULT_SUCCESS;
        if (const IUserInventory* inventory = registry().inventory()) {
            summary->finalCoins = inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT);
            summary->finalRage = inventory->getQuantity(CatalogItemKey::RAGE_LEVEL);
            summary->finalStars = inventory->getQuantity(CatalogItemKey::STARS);
        }
        summary->thisLevelStars = stars;
        summary->thisLevelRage = statistics ? statistics->numRage() : 0;
        summary->score = totalScore;
        if (auto* floors = registry().floorsManager()) {
            // Completed: every level of the floor open and finished with a star, this one included.
            const Floor* floor = floors->getFloorById(summary->floorId);
            summary->isFloorCompleted = floor && floor->isFloorComplete();
            summary->isLastLevelOnFloor = floors->isLastLevelOnFloor(summary->floorId, summary->levelId);
        }
    }
    EndGamePlayAnalyticsData end = PlayReport::endOfPlay("Succeeded", game_.get(), globalLevelIndex_);
    end.score = totalScore;
    end.starsEarned = stars;
    PlayReport::endGamePlay(end);
    PlayReport::tagLevelSummary();
}

void MainClip::openPauseMenu(bool deactivated) {
    // Only one screen over the level at a time; a request while one is open (or in the background)
    // changes nothing, so the screen that is open keeps deciding what follows its close.
    if (pauseCounter_ != 0) return;
    PlayReport::pageView("PauseScreen", true);
    if (auto* sounds = registry().soundManager()) sounds->playSound("btn_click");
    // A suspension has reported its pause already.
    if (!deactivated) PlayReport::pause(globalLevelIndex_, true);
    auto menu = screens_->makeOptionsPanel();
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) summary->isLevelPaused = true;
    setPause(true);
    quit_ = false;
    auto alive = alive_;
    std::weak_ptr<KivPanel> weak = menu;
    auto stopButtons = [this, weak] {
        if (auto m = weak.lock()) {
            m->removeEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, this);
            m->removeEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP, this);
            m->removeEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT, this);
        }
    };
    menu->addEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, this,
                           [this, alive, stopButtons](platform::Event&) {
                               if (!*alive) return;
                               PlayReport::resume(globalLevelIndex_, true);
                               PlayReport::pageView("GameContinue", true);
                               stopButtons();
                           });
    menu->addEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP, this, [this, alive, stopButtons](platform::Event&) {
        if (!*alive) return;
        stopButtons();
        if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) summary->isHelpViewed = true;
        setPause(true);
        auto help = screens_->makeHelpPanel();
        help->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
            if (!*alive) return;
            setPause(false);
            if (game_) game_->deactivate();
        });
        push(help);
    });
    menu->addEventListener(
        KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT, this, [this, alive, stopButtons](platform::Event&) {
            if (!*alive) return;
            stopButtons();
            setPause(true);
            auto confirm = screens_->makeAreYouSureQuitPanel();
            auto quitting = std::make_shared<bool>(false);
            confirm->addEventListener(KivPanelEvent::QUIT_GAME, this, [this, alive, quitting](platform::Event&) {
                if (!*alive) return;
                *quitting = true;
                PlayReport::resume(globalLevelIndex_, true);
                if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
                    summary->result = ILevelCompleteSummary::RESULT_RESTART;
                }
                PlayReport::endGamePlay(PlayReport::endOfPlay("Quit", game_.get(), globalLevelIndex_));
                fail();
                applyQuit();
            });
            confirm->addEventListener(KivPanelEvent::CONTINUE_GAME, this, [alive](platform::Event&) {
                if (*alive) PlayReport::pageView("GameContinue", true);
            });
            confirm->addEventListener(KivPanelEvent::CLOSED, this, [this, alive, quitting](platform::Event&) {
                if (!*alive) return;
                setPause(false);
                if (!*quitting && game_) game_->deactivate();
            });
            push(confirm);
        });
    menu->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        if (*alive) finishGameClosePanel(e.data());
    });
    push(menu);
}

void MainClip::openInGameStore() {
    if (!game_) return;
    setPause(true);
    InGameStorePanelData data(game_->levelConfig());
    data.currentLevelIndex = globalLevelIndex_;
    auto screen = screens_->makeInGameStorePanel(data);
    storePanel_ = screen;
    auto alive = alive_;
    storeListening_ = true;
    screen->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this, [this, alive](platform::Event& e) {
        if (!*alive || !storeListening_) return;
        if (const auto* press = e.dataAs<StoreItemPressData>())
            onStorePurchase(press->key, press->price, press->analyticsObj);
    });
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (*alive) closeInGameStore(false, "");
    });
    push(screen);
}

void MainClip::onStorePurchase(const std::string& key, std::int32_t price,
                               std::shared_ptr<IAnalyticsObject> analytics) {
    auto* store = registry().store();
    if (!store) return;
    // One purchase at a time; a failure lets the player try again.
    storeListening_ = false;
    std::int32_t cost = store->getCost(key, CatalogItemKey::CURRENCY_SOFT);
    if (cost < 0) {
        storeListening_ = true;
        return;
    }
    // The store's price is charged, whatever the tile shows; a tile asks 0 only for the offer the
    // screen unlocked with a watched video, and that one is free.
    std::int32_t extra = price == 0 ? -cost : 0;
    auto alive = alive_;
    std::optional<PurchaseCompleteData> granted;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [alive, key, &granted](platform::Event& e) {
        const auto* done = e.dataAs<PurchaseCompleteData>();
        if (!*alive || !done || done->key != key) return;  // someone else's purchase
        granted = *done;
    });
    PurchaseResult result = store->purchase(key, 1, CatalogItemKey::CURRENCY_SOFT, extra, analytics.get());
    store->removeEventListener(StoreEvent::PURCHASE_COMPLETE, this);
    if (!*alive) return;
    if (result != PurchaseResult::Complete || !granted) {
        storeListening_ = true;
        return;
    }
    if (auto* tags = registry().analyticsManager()) {
        tags->onTagEvent("in_game_purchase",
                         {{"level_" + std::to_string(globalLevelIndex_ + 1), "1"}, {key, granted->currency}});
    }
    if (IInGameStorePanelSummary* summary = PlayReport::storeSummary()) {
        summary->isItemPurchased = true;
        summary->itemKey = key;
    }
    closeInGameStore(true, key);
    postWeaponStory(key);
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) ++summary->numberPurchasedItems;
    // The coins' item type is their key here, where the other coin purchases say "SoftCurrency".
    if (IPlatformAnalyticsManager* telemetry = PlayReport::telemetry()) {
        telemetry->trackPurchaseVirtual(
            PurchaseVirtualAnalyticsData::oneBoughtWithCoins("InGameStore", key, "Consumable", granted->transactionId,
                                                             CatalogItemKey::CURRENCY_SOFT, granted->cost),
            true);
    }
}

void MainClip::postWeaponStory(const std::string& key) {
    ISocialManager* social = registry().socialManager();
    if (social == nullptr || social->facebookDisabled() || !social->loggedIn() || !social->hasOGPermission()) return;
    const IConfigsManager* configs = registry().configsManager();
    const FBConfig* posts = configs != nullptr ? configs->facebookConfig() : nullptr;
    const FBGraphMessageConfig* message = posts != nullptr ? posts->getGraphMessage("buyWeapon", key) : nullptr;
    if (message == nullptr) return;
    auto story = std::make_shared<FacebookWeaponGraphObject>();
    story->graphObjectUrl = message->graphObjectUrl;
    story->graphRequest = message->graphRequest;
    social->postGraghFacebook(std::move(story));
}

void MainClip::closeInGameStore(bool purchased, const std::string& key) {
    auto screen = storePanel_.lock();
    storePanel_.reset();
    storeListening_ = false;
    if (IInGameStorePanelSummary* summary = PlayReport::storeSummary(); summary && game_) {
        summary->timeElapsedInLevel = static_cast<unsigned>(std::max(0, game_->elapsedTime()));
        summary->timeRemainingInGame = static_cast<unsigned>(std::max(0, game_->remainingTime()));
    }
    if (screen) {
        screen->removeAllListeners(this);
        if (purchased) {
            if (auto* panels = registry().panelManager()) panels->removePopUp(screen, true);
        }
    }
    setPause(false);
    if (purchased && game_) {
        game_->applySword(key);
        game_->removeMonk();
    }
}

void MainClip::finishGameClosePanel(const std::any& data) {
    setPause(false);
    if (!quit_) return;  // the pause menu closed
    std::string next = parseRecivedParams(data);
    if (next != NEXT_NONE) applyQuit(next);
}

std::string MainClip::parseRecivedParams(const std::any& data) {
    const auto* close = std::any_cast<ResultPanelCloseData>(&data);
    if (!close) return NEXT_RAGE;
    if (close->panelFrom == "PanelNames.level_fail") {
        if (close->saveMe) {
            saveVevad();
            return NEXT_NONE;
        }
        fail();
    }
    if (close->isReplayLevel) return NEXT_RAGE;
    auto* floors = registry().floorsManager();
    bool nextLocked = !floors || floors->isFloorLocking(globalLevelIndex_ + 1);
    if (!nextLocked) {
        ++globalLevelIndex_;
        if (auto floor = floors->getFloorIdByGlobalIndex(globalLevelIndex_)) floorId_ = *floor;
    }
    // The thirty-first level opened with a new floor.
    if (animateFirstLevel_ && globalLevelIndex_ == ACHIEVEMENT_FLOOR_LEVEL_INDEX) {
        auto* social = registry().socialManager();
        if (auto* board = social ? social->leaderBoard() : nullptr) board->submitAchievementByNum(3);
    }
    if (floors && floors->lastLevel() && close->levelId == *floors->lastLevel()) return NEXT_GAME_OVER;
    if (animateFirstLevel_ || nextLocked) return NEXT_RAGE_WITHOUT_PLAY;
    return NEXT_RAGE;
}

void MainClip::applyQuit(const std::string& panelName) {
    stopListeningToGame();
    quitEngine();
    playLevelSelectMusic();
    if (panelName == NEXT_RAGE) {
        showRagePanel(numObtainedRage_, true);
    } else if (panelName == NEXT_RAGE_WITHOUT_PLAY) {
        showRagePanel(numObtainedRage_, false);
    } else if (panelName == NEXT_LEVEL_SELECT) {
        showLevelSelectPanel();
    } else if (panelName == NEXT_GAME_OVER) {
        showIntroCutscenes(true, false);
    }
}

void MainClip::quitEngine() {
    waitingForView_ = false;
    viewReadyWhileSuspended_ = false;
    auto* panels = registry().panelManager();
    if (game_) {
        auto game = game_;
        destroyGame();
        // Pause menus removed without their close give back the pause each holds.
        int removed = 0;
        if (panels) {
            panels->removePopUpWhere([&removed](const platform::DisplayObject& screen) {
                bool menu = dynamic_cast<const IOptionsPanel*>(&screen) != nullptr;
                removed += menu ? 1 : 0;
                return menu;
            });
        }
        for (int i = 0; i < removed; ++i) setPause(false);
        platform::Runtime::get().disposeLater(std::move(game));
    }
    if (auto* floors = registry().floorsManager()) {
        if (auto* floor = floors->getFloorById(floorId_)) floor->disposeAssets();
    }
}

void MainClip::release() {
    destroyGame();
    releaseSocialManager();
}

void MainClip::destroyGame() {
    if (!game_) return;
    game_->removeAllListeners(this);
    game_->destroy();
    game_->removeFromParent();
    game_.reset();
}

void MainClip::saveVevad() {
    if (!game_) return;
    listenToGame();
    PlayReport::beginReplay(globalLevelIndex_);
    game_->saveVevad();
}

void MainClip::fail() {
    levelSucceed_ = false;
    numObtainedRage_ = 0;
    PlayReport::tagLevelSummary();
}

void MainClip::complete(int numRages) {
    levelSucceed_ = true;
    numObtainedRage_ = numRages;
}

}  // namespace quorvale
