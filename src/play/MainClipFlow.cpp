// The game flow's actions: the screens the flow opens and what their close leads to. Which step may
// follow which is the flow's table (FlowStateMachine); the level itself is the session's.
#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "play/MainClip.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/PlayReport.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/records/InGameStorePanelData.hpp"
#include "play/records/LevelCompletePanelData.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "progress/floors/Levels.hpp"
#include "progress/store/StoreEvent.hpp"
#include "toolkit/panels/KivPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale {

namespace {

// The music is stopped by this same name, so it must match the one openFirstScreen plays.
const std::string kLevelSelectMusic = "LevelSelectMusic";

CommonManager& registry() { return CommonManager::instance(); }

void playLevelSelectMusic() {
    if (auto* sounds = registry().soundManager()) sounds->playSound(kLevelSelectMusic, 1, SoundDefines::INFINITE_LOOPS);
}

void stopLevelSelectMusic() {
    if (auto* sounds = registry().soundManager()) sounds->stopSound(kLevelSelectMusic);
}

// The flow's event for a result screen's next step.
FlowEvent eventOfNext(const std::string& next) {
    if (next == MainClip::NEXT_NONE) return FlowEvent::Revived;
    if (next == MainClip::NEXT_RAGE_WITHOUT_PLAY) return FlowEvent::RageWithoutPlayAsked;
    if (next == MainClip::NEXT_LEVEL_SELECT) return FlowEvent::LevelSelectAsked;
    if (next == MainClip::NEXT_GAME_OVER) return FlowEvent::EndingAsked;
    // NEXT_RAGE and any string not listed above end here.
    return FlowEvent::RageAsked;
}

}  // namespace

void MainClip::push(const std::shared_ptr<KivPanel>& screen) {
    // A null screen is ignored, and without a panel manager the screen is not shown, so its close
    // never moves the flow on.
    if (!screen) return;
    if (auto* panels = registry().panelManager()) panels->addPopUp(screen, true, false);
}

// ---- screens between levels ----

void MainClip::showIntroCutscenes(bool playFromButton, bool startCutscenes) {
    auto screen = screens_->makeCutscenesPanel(playFromButton, startCutscenes);
    // The listener keeps its own share of the flag. The destructor sets it to false, so a close
    // that arrives after this object is gone is dropped before any member is touched. The other
    // listeners and the session's handlers use the same guard.
    auto alive = alive_;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        const auto* data = e.dataAs<CutscenesCloseData>();
        if (*alive) onCutScenesClosed(data && data->showCredits);
    });
    push(screen);
}

void MainClip::onCutScenesClosed(bool showCredits) {
    if (!showCredits) {
        // fire() tells whether the flow accepted the event; on a refusal no screen is opened, so a
        // late or repeated close has no effect.
        if (flow_.fire(FlowEvent::CutScenesClosed)) showLevelSelectPanel();
        return;
    }
    if (!flow_.fire(FlowEvent::CreditsAsked)) return;
    auto credits = screens_->makeCreditsPanel();
    auto alive = alive_;
    credits->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (*alive && flow_.fire(FlowEvent::CreditsClosed)) showLevelSelectPanel();
    });
    push(credits);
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
    // The pointer form of any_cast gives null for empty data or another type instead of throwing;
    // such a close counts as nothing chosen.
    const auto* close = std::any_cast<LevelSelectCloseData>(&data);
    auto* floors = registry().floorsManager();
    if (close && close->isCutscenes) {
        if (!flow_.fire(FlowEvent::StoryAsked)) return;
        stopLevelSelectMusic();
        PlayReport::pageView("StoryStart", false);
        showIntroCutscenes(true);
        return;
    }
    // Missing close data and missing floors give -1 and share the branch below with a level the
    // floors do not know. Past that branch both close and floors are non-null, which the later
    // lines rely on.
    int index = close && floors ? floors->getGlobalLevelIndex(close->levelId) : -1;
    if (index < 0) {
        // Nothing was chosen (or the level is unknown): stay on the level select.
        if (flow_.fire(FlowEvent::NothingChosen)) showLevelSelectPanel();
        return;
    }
    // Fired before anything is stored, so a refused choice leaves the current level index, the
    // floor and the floors manager as they were.
    if (!flow_.fire(FlowEvent::LevelChosen)) return;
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
    // A listener that held the screen strongly would make the screen own itself through its own
    // listener list and never be freed.
    std::weak_ptr<KivPanel> weak = screen;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive, weak](platform::Event& e) {
        if (!*alive) return;
        // Taking the listeners off at the first close keeps a later play press on the same panel
        // from starting a level.
        if (auto rage = weak.lock()) rage->removeAllListeners(this);
        const auto* close = e.dataAs<RagePanelCloseData>();
        if (flow_.fire(FlowEvent::RageClosed)) showLevelSelectPanel(close && close->withoutPlayButton);
    });
    screen->addEventListener(KivPanelEvent::PLAY_GAME, this, [this, alive, weak](platform::Event&) {
        if (!*alive) return;
        if (auto rage = weak.lock()) onPlay(rage);
    });
    push(screen);
    // The panel has its copy of the result by now. After a loss, fail() leaves false here, the
    // next rage panel is told of it, and panels opened later see true again unless another loss
    // comes.
    levelSucceed_ = true;
}

// ---- the start of a level ----

void MainClip::onPlay(const std::shared_ptr<KivPanel>& rage) {
    // The rage panel can stay up while the level is prepared and is hidden later by onViewReady.
    // Its old close listener must be gone by then, or that close would be taken for the player
    // leaving the panel.
    rage->removeAllListeners(this);
    stopLevelSelectMusic();
    auto* floors = registry().floorsManager();
    if (!floors || !flow_.fire(FlowEvent::PlayPressed)) return;
    auto alive = alive_;
    // Listening starts before prepeareLevel is called, so an answer given within that call is not
    // missed.
    floors->addEventListener(FloorConfiguratorEvent::LEVEL_READY, this, [this, alive](platform::Event& e) {
        if (*alive) onLevelReady(e.data());
    });
    floors->prepeareLevel(globalLevelIndex_);
}

void MainClip::onLevelReady(const std::any& data) {
    auto* floors = registry().floorsManager();
    const auto* ready = std::any_cast<LevelReadyData>(&data);
    if (ready && ready->globalIndex != globalLevelIndex_) return;  // another preparation's answer
    // Each play press adds a new listener; removing this one at its answer keeps the next
    // preparation from being handled twice.
    floors->removeEventListener(FloorConfiguratorEvent::LEVEL_READY, this);
    if (!ready || !ready->ready) {
        levelFailedToPrepare(ready ? ready->error : "no answer");
        return;
    }
    LevelSession::reportFirstUseStep(globalLevelIndex_, false);
    start();
}

// Reached both when the preparation fails, with no session yet, and when the session cannot make
// the level. quitEngine covers both cases: it ends a session if there is one and otherwise
// releases the floor's assets.
void MainClip::levelFailedToPrepare(const std::string& why) {
    Trace::warning("MainClip: the level " + std::to_string(globalLevelIndex_ + 1) + " cannot be played: " + why);
    flow_.fire(FlowEvent::LevelUnplayable);
    quitEngine();
    // The rage panel left from the play press is removed directly. onPlay has already taken off
    // its listeners, so its going cannot fire RageClosed.
    if (auto* panels = registry().panelManager())
        panels->removePopUpWhere(
            [](const platform::DisplayObject& screen) { return dynamic_cast<const IRagePanel*>(&screen) != nullptr; });
    playLevelSelectMusic();
    showLevelSelectPanel();
    push(screens_->makeMessagePanel("This level could not be opened.\n" + why));
}

void MainClip::start() {
    if (!flow_.fire(FlowEvent::LevelReady)) return;
    // Set before the level is built: its view may be ready at once.
    session_ = std::make_unique<LevelSession>(globalLevelIndex_, floorId_, sessionHandlers());
    std::string error;
    if (!session_->make(*this, playOptions_, engineMaker_, error)) levelFailedToPrepare(error);
}

// Binds the level's events to the flow. The handlers check the alive flag because the level
// controller is disposed of later than the session that made it.
LevelSession::Handlers MainClip::sessionHandlers() {
    auto alive = alive_;
    LevelSession::Handlers handlers;
    handlers.pauseAsked = [this, alive](bool deactivated) {
        if (*alive) openPauseMenu(deactivated);
    };
    handlers.lost = [this, alive](const GameFailData* data) {
        if (*alive) onLevelFailed(data);
    };
    handlers.won = [this, alive](std::shared_ptr<LevelStatisticCollector> statistics) {
        if (*alive) onLevelCompleted(statistics);
    };
    handlers.storeAsked = [this, alive] {
        if (*alive) openInGameStore();
    };
    handlers.viewReady = [this, alive] {
        if (*alive) onViewReported();
    };
    return handlers;
}

void MainClip::onViewReported() {
    // In the background the report waits for the activation.
    if (pauses_.suspended()) {
        // This leaves the flow in its held step; activateFromSuspend later fires Activated and
        // calls onViewReady itself.
        flow_.fire(FlowEvent::ViewReadyInBackground);
        return;
    }
    if (flow_.fire(FlowEvent::ViewReady)) onViewReady();
}

// Shows the level at once when no rage panel is up; otherwise hides the panel and shows the level
// from its close event, so the level does not start running under it.
void MainClip::onViewReady() {
    auto* panels = registry().panelManager();
    auto rage = panels ? panels->getPopUpByClass<IRagePanel>() : nullptr;
    auto screen = std::dynamic_pointer_cast<KivPanel>(rage);
    if (!screen) {
        showLevel();
        return;
    }
    auto alive = alive_;
    // Added before hidePanel(), so a close sent within that call is still heard.
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (*alive) showLevel();
    });
    rage->hidePanel();
}

void MainClip::showLevel() {
    if (!session_ || !flow_.fire(FlowEvent::LevelShown)) return;
    // Nothing but a suspension may hold the new level halted.
    pauses_.settleForLevelStart();
    // Still paused here means the application is in the background: the level is shown with its
    // clock halted.
    session_->run(pauses_.paused());
}

// ---- the end of a level ----

void MainClip::onLevelFailed(const GameFailData* data) {
    if (!flow_.fire(FlowEvent::LevelLost)) return;
    LevelFailPanelData fail;
    fail.levelGlobalIndex = globalLevelIndex_;
    // Without fail data the type is empty, the monster type is "-1" and the score reported below
    // is 0.
    fail.failType = data ? data->type : "";
    fail.monsterType = data ? std::to_string(data->monsterType) : "-1";
    auto screen = screens_->makeLevelFailPanel(fail);
    setPause(true);
    session_->reportFail(data ? data->score : 0, fail.failType, fail.monsterType);
    showResult(screen);
}

void MainClip::onLevelCompleted(const std::shared_ptr<LevelStatisticCollector>& statistics) {
    if (!flow_.fire(FlowEvent::LevelWon)) return;
    LevelSession::reportFirstUseStep(globalLevelIndex_, true);
    // Stored now and read after the result screen closes: with 3 rages collected, applyQuit opens
    // the rage panel with 3 additional ones. Without statistics the number is 0.
    complete(statistics ? statistics->numRage() : 0);
    if (auto* floors = registry().floorsManager()) animateFirstLevel_ = floors->checkRequirements();
    auto screen = screens_->makeLevelCompletePanel(LevelCompletePanelData(statistics));
    setPause(true);
    session_->reportCompletion(statistics.get());
    showResult(screen);
}

// The caller has already taken one pause for this screen; finishGameClosePanel gives it back. The
// session stops listening so that further events of the finished level do not reach the flow.
void MainClip::showResult(const std::shared_ptr<KivPanel>& screen) {
    auto alive = alive_;
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event& e) {
        if (*alive) finishGameClosePanel(e.data());
    });
    push(screen);
    session_->stopListening();
}

void MainClip::finishGameClosePanel(const std::any& data) {
    setPause(false);
    // This call does more than read the data: it may revive the level, record the loss or move on
    // to the next level, so it must run once per close.
    std::string next = parseRecivedParams(data);
    if (!flow_.fire(eventOfNext(next))) return;
    // After a revive the same session goes on, so nothing is torn down and no screen is opened.
    if (next != NEXT_NONE) applyQuit(next);
}

// Turns a result screen's close into the next step and advances the current level when the next
// one is open. For example, closing index 29 with index 30 unlocked sets the index to 30. If the
// win also met a floor's requirements, achievement 3 is submitted and, unless this was the last
// level, the rage panel opens without its play button.
std::string MainClip::parseRecivedParams(const std::any& data) {
    const auto* close = std::any_cast<ResultPanelCloseData>(&data);
    // Data of another type is treated as a plain return to the rage panel, with the current level
    // unchanged.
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
    // No floors manager counts as locked, so the index stays on the level just played.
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
    // Tested before the lock and the new floor, so closing the last level leads to the ending
    // whatever those say.
    if (floors && floors->lastLevel() && close->levelId == *floors->lastLevel()) return NEXT_GAME_OVER;
    if (animateFirstLevel_ || nextLocked) return NEXT_RAGE_WITHOUT_PLAY;
    return NEXT_RAGE;
}

void MainClip::applyQuit(const std::string& panelName) {
    if (session_) session_->stopListening();
    // The old level is gone before the music starts and the next screen opens.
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
    if (!session_) {
        LevelSession::releaseFloorAssets(floorId_);
        return;
    }
    // The session got its own floor id at its start. floorId_ may already name the next level's
    // floor here, because parseRecivedParams can move it before the quit.
    session_->end();
    session_.reset();
    // Pause menus removed without their close give back the pause each holds.
    int removed = 0;
    if (auto* panels = registry().panelManager()) {
        panels->removePopUpWhere([&removed](const platform::DisplayObject& screen) {
            bool menu = dynamic_cast<const IOptionsPanel*>(&screen) != nullptr;
            removed += menu ? 1 : 0;
            return menu;
        });
    }
    // session_ is already empty, so lowering the counter cannot set the ended level running again.
    for (int i = 0; i < removed; ++i) setPause(false);
}

void MainClip::saveVevad() {
    if (session_) session_->revive();
}

// Both fields are read by the next showRagePanel call, so this must run before applyQuit.
void MainClip::fail() {
    levelSucceed_ = false;
    numObtainedRage_ = 0;
    PlayReport::tagLevelSummary();
}

void MainClip::complete(int numRages) {
    levelSucceed_ = true;
    numObtainedRage_ = numRages;
}

// ---- in the level: the pause menu and the in-level store ----

void MainClip::openPauseMenu(bool deactivated) {
    // Only one screen over the level at a time; a request while one is open (or in the background)
    // changes nothing, so the screen that is open keeps deciding what follows its close.
    if (pauses_.count() != 0 || !flow_.fire(FlowEvent::PauseAsked)) return;
    PlayReport::pageView("PauseScreen", true);
    if (auto* sounds = registry().soundManager()) sounds->playSound("btn_click");
    // A suspension has reported its pause already.
    if (!deactivated) PlayReport::pause(globalLevelIndex_, true);
    auto menu = screens_->makeOptionsPanel();
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) summary->isLevelPaused = true;
    setPause(true);
    auto alive = alive_;
    std::weak_ptr<KivPanel> weak = menu;
    // The first button pressed decides. The three button listeners go together, but the close
    // listener stays, since it gives back the menu's pause.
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
                               stopButtons();
                               // Nothing is resumed here; the level runs again when the menu's
                               // close lowers the counter.
                               if (!flow_.fire(FlowEvent::Continue)) return;
                               PlayReport::resume(globalLevelIndex_, true);
                               PlayReport::pageView("GameContinue", true);
                           });
    menu->addEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP, this, [this, alive, stopButtons](platform::Event&) {
        if (!*alive) return;
        stopButtons();
        openHelp();
    });
    menu->addEventListener(KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT, this,
                           [this, alive, stopButtons](platform::Event&) {
                               if (!*alive) return;
                               stopButtons();
                               openQuitConfirm();
                           });
    // The menu's own pause ends with its close, whatever was pressed.
    menu->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (*alive) setPause(false);
    });
    push(menu);
}

void MainClip::openHelp() {
    if (!flow_.fire(FlowEvent::HelpAsked)) return;
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) summary->isHelpViewed = true;
    // The help holds a pause of its own. With the menu's the counter goes from 1 to 2, the menu's
    // close brings it to 1 and the help's close to 0, so the level stays halted in between.
    setPause(true);
    auto help = screens_->makeHelpPanel();
    auto alive = alive_;
    help->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (!*alive) return;
        // Must come before deactivate(): openPauseMenu turns a request down while the counter is
        // not zero.
        setPause(false);
        // The level asks for the pause menu again.
        if (flow_.fire(FlowEvent::HelpClosed) && session_) session_->game()->deactivate();
    });
    push(help);
}

void MainClip::openQuitConfirm() {
    if (!flow_.fire(FlowEvent::QuitAsked)) return;
    setPause(true);
    auto confirm = screens_->makeAreYouSureQuitPanel();
    auto alive = alive_;
    // Shared by the two listeners below: after a confirmed quit the close gives back the pause and
    // does nothing more, instead of asking for the pause menu.
    auto quitting = std::make_shared<bool>(false);
    confirm->addEventListener(KivPanelEvent::QUIT_GAME, this, [this, alive, quitting](platform::Event&) {
        if (!*alive || !flow_.fire(FlowEvent::QuitConfirmed)) return;
        *quitting = true;
        // The report needs the session, which applyQuit destroys.
        if (session_) session_->reportQuit();
        fail();
        applyQuit();
    });
    confirm->addEventListener(KivPanelEvent::CONTINUE_GAME, this, [alive](platform::Event&) {
        if (*alive) PlayReport::pageView("GameContinue", true);
    });
    confirm->addEventListener(KivPanelEvent::CLOSED, this, [this, alive, quitting](platform::Event&) {
        if (!*alive) return;
        setPause(false);
        if (*quitting || !flow_.fire(FlowEvent::QuitCancelled)) return;
        // The level asks for the pause menu again.
        if (session_) session_->game()->deactivate();
    });
    push(confirm);
}

void MainClip::openInGameStore() {
    if (!session_ || !flow_.fire(FlowEvent::StoreOpened)) return;
    setPause(true);
    InGameStorePanelData data(session_->game()->levelConfig());
    data.currentLevelIndex = globalLevelIndex_;
    auto screen = screens_->makeInGameStorePanel(data);
    // Kept weakly so that a purchase can find the store and close it, while the panel's lifetime
    // stays with its owners.
    storePanel_ = screen;
    auto alive = alive_;
    screen->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this, [this, alive](platform::Event& e) {
        const auto* press = e.dataAs<StoreItemPressData>();
        if (*alive && press) onStorePurchase(press->key, press->price, press->analyticsObj);
    });
    screen->addEventListener(KivPanelEvent::CLOSED, this, [this, alive](platform::Event&) {
        if (!*alive) return;
        flow_.fire(FlowEvent::StoreClosed);
        closeInGameStore(nullptr, "");
    });
    push(screen);
}

// Buys through the session while the flow is in its purchase step, which refuses a second press.
// On failure the store stays open and keeps its pause; on success it is closed and the weapon is
// given.
void MainClip::onStorePurchase(const std::string& key, std::int32_t price,
                               std::shared_ptr<IAnalyticsObject> analytics) {
    // One purchase at a time; a failure lets the player try again.
    if (!session_ || !flow_.fire(FlowEvent::PurchaseStarted)) return;
    std::optional<PurchaseCompleteData> bought = session_->buyWeapon(key, price, analytics);
    flow_.fire(bought ? FlowEvent::WeaponBought : FlowEvent::PurchaseFailed);
    if (bought) closeInGameStore(&*bought, key);
}

// Ends the store for both the player's close and a purchase. In the first case the panel is
// already closing and just loses its listeners; in the second it is removed here.
void MainClip::closeInGameStore(const PurchaseCompleteData* bought, const std::string& key) {
    auto screen = storePanel_.lock();
    storePanel_.reset();
    if (session_) session_->reportStoreClosed();
    if (screen) {
        // Done before the removal, so a close event from it cannot call this function again and
        // give back the same pause twice.
        screen->removeAllListeners(this);
        if (bought) {
            if (auto* panels = registry().panelManager()) panels->removePopUp(screen, true);
        }
    }
    // The store's pause is given back before the weapon is handed over, so the level is no longer
    // halted by the store when it receives it.
    setPause(false);
    if (bought && session_) session_->giveWeapon(key, *bought);
}

}  // namespace quorvale
