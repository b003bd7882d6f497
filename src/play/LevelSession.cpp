/*
 * Owns one play of a level, from making the game to taking it down, and reports to analytics along
 * the way. make() builds the game hidden and hooks up its events; run() shows and starts it once
 * the view is ready; end() destroys it and releases the floor's assets. Game events go out through
 * handlers_, and the owner answers by calling the report methods, buyWeapon(), revive() or end().
 * Since such a call can destroy the session, callbacks share the alive_ flag and test it before
 * they touch a member. Most services come from the registry and may be null, in which case the
 * step that needs them is skipped.
 */
#include "play/LevelSession.hpp"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IDepot.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/level/LevelConfig.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "play/flow/PlayReport.hpp"
#include "play/game/LevelEngineFactory.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "progress/config/FBConfig.hpp"
#include "progress/floors/Floor.hpp"
#include "progress/floors/Levels.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"

namespace quorvale {

namespace {

CommonManager& registry() { return CommonManager::instance(); }

// The level's file name under assets/levels, without ".xml", as run files name it.
std::string runLevelName(const std::string& url) {
    // Folders below the prefix are kept: "assets/levels/a/b.xml" becomes "a/b". A name that is
    // just ".xml" is left whole, so the result is not emptied by the second cut.
    std::string name = url;
    const std::string prefix = "assets/levels/";
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) name.resize(name.size() - 4);
    return name;
}

// Ticks of the steady clock, which serve to make plays differ; they are not a time of day.
std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The level result summary takes each rendered tick's frame coefficient and the level clock at the end.
void addFPS(double coef) {
    // Looked up at each tick, not kept, so no pointer outlives its service; without a manager or
    // collector the sample is dropped.
    if (IAnalyticsManager* analytics = registry().analyticsManager())
        if (IAnalyticsCollector* collector = analytics->collector()) collector->levelCompleteSummury().addFPS(coef);
}

void levelTimes(int elapsed, int remaining, int forLevel) {
    IAnalyticsManager* analytics = registry().analyticsManager();
    IAnalyticsCollector* collector = analytics ? analytics->collector() : nullptr;
    if (!collector) return;
    ILevelCompleteSummary& level = collector->levelCompleteSummury();
    level.timeElapsedInLevel = elapsed;
    level.timeRemainingInLevel = remaining;
    level.timeForLevel = forLevel;
}

// Gathers what the engine maker needs from the services and the play options. Services that are
// not there go in as null.
LevelEngineFactory::Options engineOptions(const PlayOptions& options, int globalLevelIndex,
                                          const engine::LevelConfig& level, double width, double height) {
    auto& services = registry();
    auto* runtime = platform::Runtime::current();
    LevelEngineFactory::Options engine;
    engine.assets = services.assetManager();
    engine.flump = services.flumpAnimation();
    engine.sound = services.soundManager();
    engine.telemetry = services.analyticsManager() ? &services.analyticsManager()->platform() : nullptr;
    engine.configs = services.configsManager();
    engine.viewClock = runtime ? &runtime->juggler() : nullptr;
    engine.stageWidth = width;
    engine.stageHeight = height;
    // Seed 0 means "pick one", so a run cannot be asked to use 0 itself.
    engine.seed = options.seed != 0 ? options.seed : clockSeed();
    engine.currentLevelPlay = globalLevelIndex;
    engine.replay = options.replay;
    engine.recordTo = options.recordRunTo;
    auto* floors = services.floorsManager();
    // The level name and checksum are filled in for a recording alone; a replay without one leaves
    // here too.
    if (engine.recordTo.empty() || !floors) return engine;
    auto settings = floors->levelSettings().find(level.id());
    if (settings != floors->levelSettings().end()) {
        engine.levelName = runLevelName(settings->second->url);
        // An unreadable level file leaves the checksum at its default, and the recording still
        // goes ahead with the name.
        if (auto bytes = platform::Files::read(platform::Files::applicationFolder() / settings->second->url)) {
            engine.levelChecksum = engine::RunFile::checksumOf(*bytes);
        }
    }
    return engine;
}

}  // namespace

LevelSession::LevelSession(int globalLevelIndex, std::string floorId, Handlers handlers)
    : globalLevelIndex_(globalLevelIndex), floorId_(std::move(floorId)), handlers_(std::move(handlers)) {}

LevelSession::~LevelSession() {
    *alive_ = false;
    // This unhooks the game but does not destroy it or release the floor's assets; that is the
    // work of end().
    if (game_) game_->removeAllListeners(this);
}

void LevelSession::reportFirstUseStep(int globalIndex, bool completed) {
    static const FUEAnalyticsData starts[] = {
        {5, "LevelStart1"}, {8, "LevelStart2"}, {13, "LevelStart3"}, {19, "LevelStart4"}};
    static const FUEAnalyticsData completes[] = {
        {7, "LevelComplete1"}, {11, "LevelComplete2"}, {18, "LevelComplete3"}, {21, "LevelComplete4"}};
    auto* analytics = registry().analyticsManager();
    // The tables cover the first four levels, counted from 0. Index 2 sends step 13 "LevelStart3"
    // at the start and step 18 "LevelComplete3" at completion; index 4 sends nothing.
    if (!analytics || globalIndex < 0 || globalIndex > 3) return;
    analytics->platform().trackFueEvent(completed ? completes[globalIndex] : starts[globalIndex], true);
}

VevadGameServices LevelSession::gameServices(const PlayOptions& options, const LevelEngineMaker& maker,
                                             const engine::LevelConfig& level) const {
    auto& services = registry();
    VevadGameServices game;
    game.runtime = platform::Runtime::current();
    game.sound = services.soundManager();
    game.rage = services.rageManager();
    game.store = services.store();
    game.configs = services.configsManager();
    // A recorded run replays exactly only at the step size it was recorded with: recording and
    // replaying take every step at the nominal frame time.
    bool recording = options.replay.has_value() || !options.recordRunTo.empty();
    game.device = recording ? nullptr : services.deviceUtils();
    // Static because the game keeps a pointer to it: one generator, seeded at first use, serves
    // every session. It is separate from the engine's seed, so draws made here take no numbers
    // from a recorded run.
    static engine::SeededRandom deathSounds(clockSeed());
    game.random = &deathSounds;
    // A stage size that is not set yet, 0 or less, falls back to 1280 by 720, and the engine
    // options below get the same figures.
    game.stageWidth = CommonConstants::STAGE_WIDTH > 0 ? CommonConstants::STAGE_WIDTH : 1280;
    game.stageHeight = CommonConstants::STAGE_HEIGHT > 0 ? CommonConstants::STAGE_HEIGHT : 720;
    game.assetScale = CommonConstants::ASSETS_SCALE_FACTOR;
    game.addFPS = addFPS;
    game.levelTimes = levelTimes;
    // A maker given by the caller replaces the standard one entirely, and engineOptions() is then
    // not called: the seed, replay and recording path do not reach such a maker from here.
    game.makeEngine = maker ? maker
                            : LevelEngineFactory::maker(
                                  engineOptions(options, globalLevelIndex_, level, game.stageWidth, game.stageHeight));
    return game;
}

bool LevelSession::make(platform::DisplayObjectContainer& parent, const PlayOptions& options,
                        const LevelEngineMaker& maker, std::string& error) {
    auto& services = registry();
    auto* floors = services.floorsManager();
    auto level = floors ? floors->getLevelConfig(globalLevelIndex_) : nullptr;
    // Checked before anything is built or reported, so this failure leaves no game and no started
    // play behind.
    if (!level) {
        error = "the level has no configuration";
        return false;
    }
    reportStart(*level);
    game_ = VevadGame::create(gameServices(options, maker, *level));
    // Hooked up before initialize(), so that an event sent during it is not missed.
    listen();
    auto alive = alive_;
    game_->addEventListener(engine::VevadGameEvent::VIEW_IS_READY_TO_PLAY, this, [this, alive](platform::Event&) {
        if (!*alive) return;
        // Taken off at the first report, so the owner hears viewReady once for each game made.
        game_->removeEventListener(engine::VevadGameEvent::VIEW_IS_READY_TO_PLAY, this);
        if (handlers_.viewReady) handlers_.viewReady();
    });
    // Hidden and at the bottom of the parent, so the level can build its view beneath the screens
    // already there; run() makes it visible.
    game_->setVisible(false);
    parent.addChildAt(game_, 0);
    // A revive bought for an earlier level does not carry over.
    // Written at once, so that nothing later in the level can bring it back.
    if (auto* inventory = services.inventory()) inventory->removeQuantity(CatalogItemKey::SAVE_VEVAD, 1, true);
    // When this fails, game_ is still set and still a child of parent, so end() is needed to take
    // it down.
    return game_->initialize(services.assetManager(), level, error);
}

// Notes where the play begins. reportCompletion() later adds the final quantities beside these
// original ones, and looks the floor up by the floorId stored here.
void LevelSession::reportStart(const engine::LevelConfig& level) {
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

void LevelSession::run(bool paused) {
    // Without a game nothing starts, and the play is not counted either.
    if (!game_) return;
    game_->setVisible(true);
    game_->runGame();
    // The game is started first and then held, so a level that becomes ready under a pause waits
    // for setPause(false).
    if (paused) game_->setPause(true);
    if (auto* depot = registry().depot()) {
        auto plays = depot->getData("num_plays");
        // A missing or non-integer count is taken as 0, so the first play stores 1.
        depot->setData("num_plays", (plays.is_number_integer() ? plays.get<int>() : 0) + 1);
    }
}

void LevelSession::setPause(bool paused) {
    if (game_) game_->setPause(paused);
}

void LevelSession::end() {
    if (game_) {
        // game_ is emptied first: code that calls back during destroy() finds no game, and a
        // second end() skips this block.
        auto game = std::move(game_);
        // The listeners go before destroy(), so the teardown cannot reach the handlers.
        game->removeAllListeners(this);
        game->destroy();
        game->removeFromParent();
        // end() may be running inside one of the game's own events, so the last reference goes to
        // the runtime to be dropped later. Without a runtime it is dropped at the end of this
        // block.
        if (auto* runtime = platform::Runtime::current()) runtime->disposeLater(std::move(game));
    }
    // The floor of the level played, which the flow may have moved on from already.
    releaseFloorAssets(floorId_);
}

void LevelSession::releaseFloorAssets(const std::string& floorId) {
    if (auto* floors = registry().floorsManager()) {
        if (auto* floor = floors->getFloorById(floorId)) floor->disposeAssets();
    }
}

// Passes four game events on to the owner's handlers. The view-ready listener is added in make()
// instead, because it is not wanted again after a revive.
void LevelSession::listen() {
    using G = engine::VevadGameEvent;
    auto alive = alive_;
    game_->addEventListener(G::PRESS_PAUSE, this, [this, alive](platform::Event& e) {
        const auto* data = e.dataAs<GameCloseData>();
        // The flag has to be tested first, since handlers_ belongs to a session that may be gone.
        // An event without data counts as a pause the player asked for, that is, false.
        if (*alive && handlers_.pauseAsked) handlers_.pauseAsked(data && data->deactivated);
    });
    game_->addEventListener(G::FAIL, this, [this, alive](platform::Event& e) {
        if (*alive && handlers_.lost) handlers_.lost(e.dataAs<GameFailData>());
    });
    game_->addEventListener(G::COMPLETE, this, [this, alive](platform::Event& e) {
        const auto* data = e.dataAs<GameCompleteData>();
        // The statistics can be null here; reportCompletion() accepts that and reports zeros.
        if (*alive && handlers_.won) handlers_.won(data ? data->statistics : nullptr);
    });
    game_->addEventListener(G::OPEN_IN_GAME_STORE, this, [this, alive](platform::Event&) {
        if (*alive && handlers_.storeAsked) handlers_.storeAsked();
    });
}

void LevelSession::stopListening() {
    if (!game_) return;
    using G = engine::VevadGameEvent;
    // The same four types that listen() adds; a change to one list needs the same change in the
    // other. Pointers avoid copying the names.
    for (const std::string* type : {&G::PRESS_PAUSE, &G::FAIL, &G::COMPLETE, &G::OPEN_IN_GAME_STORE}) {
        game_->removeEventListener(*type, this);
    }
}

void LevelSession::reportFail(int score, const std::string& failType, const std::string& monsterType) {
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
        summary->result = ILevelCompleteSummary::RESULT_FAIL;
        summary->score = score;
    }
    EndGamePlayAnalyticsData end = PlayReport::endOfPlay("Failed", game_.get(), globalLevelIndex_);
    // The caller's score replaces whatever endOfPlay() put there, so the summary and the play
    // report agree.
    end.score = score;
    end.failType = EndGamePlayAnalyticsData::failTextOf(failType, monsterType);
    PlayReport::endGamePlay(end);
}

void LevelSession::reportCompletion(const LevelStatisticCollector* statistics) {
    const int totalScore = statistics ? statistics->totalScore() : 0;
    const int stars = statistics ? statistics->numStars() : 0;
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
        summary->result = ILevelCompleteSummary::RESULT_SUCCESS;
        if (const IUserInventory* inventory = registry().inventory()) {
            // Read at the moment of the call, so coins, rage or stars granted after it are missing
            // from the final figures.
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
            // A floor id that is not found counts as not completed.
            summary->isFloorCompleted = floor && floor->isFloorComplete();
            summary->isLastLevelOnFloor = floors->isLastLevelOnFloor(summary->floorId, summary->levelId);
        }
    }
    EndGamePlayAnalyticsData end = PlayReport::endOfPlay("Succeeded", game_.get(), globalLevelIndex_);
    end.score = totalScore;
    end.starsEarned = stars;
    PlayReport::endGamePlay(end);
    // Last, because the summary has to be complete when it is tagged. reportFail() and
    // reportQuit() do not make this call.
    PlayReport::tagLevelSummary();
}

void LevelSession::reportQuit() {
    PlayReport::resume(globalLevelIndex_, true);
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) {
        // A quit is kept as RESULT_RESTART in the summary, while the play report below names it
        // "Quit".
        summary->result = ILevelCompleteSummary::RESULT_RESTART;
    }
    PlayReport::endGamePlay(PlayReport::endOfPlay("Quit", game_.get(), globalLevelIndex_));
}

void LevelSession::revive() {
    if (!game_) return;
    // Puts back the listeners that stopListening() took off, before the game goes on, so that a
    // new fail or win is heard.
    listen();
    PlayReport::beginReplay(globalLevelIndex_);
    game_->saveVevad();
}

// Buys one weapon with coins and returns the store's record of the purchase, or none when the
// store is missing, has no price for the key, or does not complete the purchase. The weapon is not
// handed over here; giveWeapon() does that with the returned record.
std::optional<PurchaseCompleteData> LevelSession::buyWeapon(const std::string& key, std::int32_t price,
                                                            const std::shared_ptr<IAnalyticsObject>& analytics) {
    auto* store = registry().store();
    if (!store) return std::nullopt;
    std::int32_t cost = store->getCost(key, CatalogItemKey::CURRENCY_SOFT);
    if (cost < 0) return std::nullopt;
    // The store's price is charged, whatever the tile shows; a tile asks 0 only for the offer the
    // screen unlocked with a watched video, and that one is free.
    std::int32_t extra = price == 0 ? -cost : 0;
    auto alive = alive_;
    std::optional<PurchaseCompleteData> granted;
    // Captures granted by reference, which holds because the listener is removed again before this
    // method returns. The purchase therefore has to send its event inside the purchase() call; one
    // sent later is not seen.
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [alive, key, &granted](platform::Event& e) {
        const auto* done = e.dataAs<PurchaseCompleteData>();
        if (!*alive || !done || done->key != key) return;  // someone else's purchase
        granted = *done;
    });
    PurchaseResult result = store->purchase(key, 1, CatalogItemKey::CURRENCY_SOFT, extra, analytics.get());
    // Uses this as a key alone and reads no member, so it may come before the test of the flag.
    store->removeEventListener(StoreEvent::PURCHASE_COMPLETE, this);
    // Complete without a matching event still gives none, because the caller needs the record's
    // data.
    if (!*alive || result != PurchaseResult::Complete || !granted) return std::nullopt;
    if (auto* tags = registry().analyticsManager()) {
        // Levels count from 1 in this tag: index 0 is sent as "level_1".
        tags->onTagEvent("in_game_purchase",
                         {{"level_" + std::to_string(globalLevelIndex_ + 1), "1"}, {key, granted->currency}});
    }
    if (IInGameStorePanelSummary* summary = PlayReport::storeSummary()) {
        summary->isItemPurchased = true;
        summary->itemKey = key;
    }
    return granted;
}

void LevelSession::reportStoreClosed() {
    IInGameStorePanelSummary* summary = PlayReport::storeSummary();
    if (!summary || !game_) return;
    // Clamped before the cast, since a negative time such as -3 would become a huge unsigned
    // number.
    summary->timeElapsedInLevel = static_cast<unsigned>(std::max(0, game_->elapsedTime()));
    summary->timeRemainingInGame = static_cast<unsigned>(std::max(0, game_->remainingTime()));
}

void LevelSession::giveWeapon(const std::string& key, const PurchaseCompleteData& purchase) {
    // Without a game the weapon cannot be applied, but the purchase has been made, so the story
    // and the reports below still go out.
    if (game_) {
        game_->applySword(key);
        game_->removeMonk();
    }
    postWeaponStory(key);
    if (ILevelCompleteSummary* summary = PlayReport::levelSummary()) ++summary->numberPurchasedItems;
    // The coins' item type is their key here, where the other coin purchases say "SoftCurrency".
    if (IPlatformAnalyticsManager* telemetry = PlayReport::telemetry()) {
        telemetry->trackPurchaseVirtual(
            PurchaseVirtualAnalyticsData::oneBoughtWithCoins("InGameStore", key, "Consumable", purchase.transactionId,
                                                             CatalogItemKey::CURRENCY_SOFT, purchase.cost),
            true);
    }
}

void LevelSession::postWeaponStory(const std::string& key) {
    ISocialManager* social = registry().socialManager();
    // A story needs a logged-in player who has granted the posting permission; otherwise it is
    // dropped without a message.
    if (social == nullptr || social->facebookDisabled() || !social->loggedIn() || !social->hasOGPermission()) return;
    const IConfigsManager* configs = registry().configsManager();
    const FBConfig* posts = configs != nullptr ? configs->facebookConfig() : nullptr;
    const FBGraphMessageConfig* message = posts != nullptr ? posts->getGraphMessage("buyWeapon", key) : nullptr;
    // Weapons without a configured "buyWeapon" message get no story.
    if (message == nullptr) return;
    auto story = std::make_shared<FacebookWeaponGraphObject>();
    story->graphObjectUrl = message->graphObjectUrl;
    story->graphRequest = message->graphRequest;
    social->postGraghFacebook(std::move(story));
}

}  // namespace quorvale
