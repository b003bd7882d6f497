/*
 * Builds and tears down the contents of a single floor tile. A record handed to setData() goes
 * through reset() and then build(), which draws a background and either a lock or the level nodes.
 * A chain-break can interrupt the node pass: its movie is loaded, played once, and its end calls
 * build() again to supply the nodes. A purchase joins the same path, with the store's completion
 * event starting the chain-break. Nodes, arrows and the movie are put in layers taken from the
 * record, not in the tile itself, so reset() has to remove them one by one, along with timers and
 * store listeners that call back into the tile.
 */
#include "screens/levelselect/LevelSelectRenderer.hpp"

#include <algorithm>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/floors/Floor.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/FloorRequirements.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/levelselect/ComingSoon.hpp"
#include "screens/levelselect/EndOfTurn.hpp"
#include "screens/levelselect/FloorList.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectEvent.hpp"
#include "screens/levelselect/LevelSelectRendererBack.hpp"
#include "screens/levelselect/Lock.hpp"
#include "screens/levelselect/MovieSlot.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

namespace {

// Layout constants here are in unscaled units and become stage units by this factor: at scale 2 an
// offset of 15 is drawn as 30.
double assetScale() { return CommonConstants::ASSETS_SCALE_FACTOR; }

double tileHeight() { return FloorList::RENDERER_HEIGHT * assetScale(); }

}  // namespace

// The store, timers, nodes and movie hold callbacks that capture this, so they must be detached
// before the memory goes. An earlier explicit destroy() makes this call do nothing.
LevelSelectRenderer::~LevelSelectRenderer() { destroy(); }

// The old content goes before the new record is looked at, so a payload of another type leaves the
// tile empty. It is still usable then, since destroyed_ stays false and a later descriptor builds
// it again; after destroy() the call is ignored.
void LevelSelectRenderer::setData(const std::any& data) {
    if (destroyed_) return;
    reset();
    data_.reset();
    if (std::any_cast<FloorDescriptor>(&data) == nullptr) return;
    data_ = data;
    build();
}

void LevelSelectRenderer::build() {
    const FloorDescriptor* r = record();
    if (r == nullptr || r->floor == nullptr) return;
    Floor& floor = *r->floor;
    // The background is made once per reset(). The build() that follows a chain-break without a
    // purchase finds built_ set and keeps the background, whose chain startChainBreak() has
    // already removed.
    if (!built_) {
        built_ = true;
        nodes_.clear();
        back_ = std::make_shared<LevelSelectRendererBack>(floor.locked(), r->floorIndex, r->numFloors);
        back_->setCoords(r->coords);
        back_->setChainContainer(r->chainContainer);
        back_->init(static_cast<int>(floor.levels().levelIds().size()));
        // Index 0 keeps the background beneath a lock, which is added on top of it later.
        addChildAt(back_, 0);
        arrows_.clear();
    }
    if (floor.locked() || floor.isComingSoon()) {
        buildLock();
        return;
    }
    buildNodes();
}

// Both bands end where a centred lock already satisfies the edge rule, so the lock doesn't jump on
// entering them. With scale 1, a tile height of 1000 and a lock height of 200, the centred offset
// is 400. The top band is -1000 to -360, and at -360 the rule 40 - t gives 400; the bottom band is
// 400 to 1000, and at 400 the rule 1000 - t - 200 gives 400 too. The offset limits are 20 and 760.
LevelSelectRenderer::LockBands LevelSelectRenderer::bandsFor(double h, double s) {
    const double H = FloorList::RENDERER_HEIGHT * s;
    return {-H, 0.5 * (h - H) + 40 * s, 0.5 * (H - h), H, 20 * s, H - h - 40 * s};
}

// Returns the lock's y inside its tile. In the top band the lock sits 40 units below the
// viewport's top, in the bottom band its lower edge rests on the line one tile height down;
// elsewhere the current offset is kept. With the numbers 1000 and 200 at scale 1, t = -500 gives
// 540, and t = 500 gives 300. The limits hold the lock inside its tile: t = -900 asks for 940 and
// gets 760, t = 900 asks for -100 and gets 20.
double LevelSelectRenderer::lockOffset(const LockBands& b, double t, double h, double current, double s) {
    const double H = FloorList::RENDERER_HEIGHT * s;
    double offset = current;
    if (t > b.topFrom && t < b.topTo) {
        offset = 40 * s - t;
    } else if (t > b.bottomFrom && t < b.bottomTo) {
        offset = H - t - h;
    }
    return std::min(b.greatest, std::max(b.least, offset));
}

// Expects a record with a floor, which build() and startChainBreak() have checked. It replaces an
// existing lock, so it can run again when the chain-break begins.
void LevelSelectRenderer::buildLock() {
    const FloorDescriptor* r = record();
    Floor& floor = *r->floor;
    // The chain-break shows the counter of a locked floor, also over a coming-soon one.
    const bool comingSoon = floor.isComingSoon() && !animationStarted_;
    dropLock();
    if (comingSoon) {
        lock_ = Lock::create<ComingSoon>();
    } else {
        lock_ = Lock::create<Lock>(r->requiredStars);
        if (r->highlightLock) lock_->highlight();
        const FloorConfig& config = floor.floorConfig();
        bool offered = config.iUnlockButtonExist();
        int price = 0;
        if (IStore* store = CommonManager::instance().store()) {
            price = FloorRequirements::unlockPrice(*store, config.unlockKey, offered, config.requirements);
        }
        // A price the store cannot name is no offer.
        if (price < 0) offered = false;
        // The negative price has served as the no-offer signal by now, so the lock is given 0 in
        // its place.
        lock_->showBuyButton(offered, std::max(price, 0));
        if (offered) {
            lock_->addEventListener(LockEvent::PURCHASE_UNLOCK, this, [this](platform::Event&) { onPurchaseUnlock(); });
        }
    }
    const double s = assetScale();
    // Height and bands are kept because updatePosition() needs them at each scroll step; they must
    // be renewed together with the lock.
    lockHeight_ = lock_->lockHeight();
    lock_->setPosition(0.5 * FloorList::RENDERER_WIDTH * s, 0.5 * tileHeight() - 0.5 * lockHeight_);
    addChild(lock_);
    bands_ = bandsFor(lockHeight_, s);
}

void LevelSelectRenderer::buildNodes() {
    const FloorDescriptor* r = record();
    Floor& floor = *r->floor;
    Levels& levels = floor.levels();
    const double s = assetScale();
    IUserInventory* inventory = CommonManager::instance().inventory();
    const auto& ids = levels.levelIds();
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        // A level waiting for its opening animation halts the pass. The two calls after
        // startChainBreak() clear that request, and they run even if no chain-break started, in
        // which case the loop simply goes on with this node.
        if (levels.isLevelOpenedWithAnimation(i)) {
            const bool started = startChainBreak(false);
            levels.animationOpenedComplete(i);
            floor.setAnimateFirstLevel(false);
            // Without a movie the chain-break has already run to its end here, and the nested
            // build() has made the nodes. Going on would add them a second time.
            if (started) return;  // the nodes come when the chain-break ends
        }
        const std::string& id = ids[static_cast<std::size_t>(i)];
        auto node = std::make_shared<LevelNode>();
        node->initialize();
        const LevelPosition position = levels.getPositionLevel(i);
        // The node's parent is the shared layer, so the floor's own coordinates are added to the
        // level's place within the floor.
        node->setPosition(r->coords.x + FloorList::BORDER * s + position.x * s, r->coords.y + position.y * s);
        if (r->nodesContainer) r->nodesContainer->addChild(node);
        const int stars = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(id)) : 0;
        node->setOpened(levels.isLevelOpened(i));
        node->setIndex(i);
        node->setFloor(r->floorId);
        node->setTitle(levels.getTitleLevel(i));
        // The node is not a descendant of this tile, so its event would not bubble through it; the
        // tile sends the pick on under its own name.
        node->addEventListener(LevelSelectEvent::LEVEL_SELECTED, this, [this](platform::Event& e) {
            dispatchEventWith(LevelSelectEvent::LEVEL_SELECTED, true, e.data());
        });
        const auto& hints = r->levelsToHighlight;
        // A hinted level gets its arrow at once. Another opened level without stars gets one after
        // ARROW_DELAY_MS, that is 5 seconds, and only once. This reads node->opened(), so
        // setOpened() has to come before it.
        if (std::find(hints.begin(), hints.end(), id) != hints.end()) {
            showArrow(*node);
            node->setHighlight(true);
        } else if (node->opened() && stars == 0) {
            auto timer = std::make_unique<platform::Timer>(ARROW_DELAY_MS, 1);
            // The timer holds the node weakly, so a pending arrow does not keep a discarded node
            // alive.
            std::weak_ptr<LevelNode> weak = node;
            timer->addEventListener(platform::Timer::TIMER, this, [this, weak](platform::Event&) {
                if (auto target = weak.lock()) showArrow(*target);
            });
            timer->start();
            delayedArrows_.push_back(std::move(timer));
        }
        node->setCountStars(stars);
        nodes_.push_back(node);
    }
    // A floor drawn with its nodes counts as already unlocked on screen, so startChainBreak()
    // refuses it from here on.
    floor.setAnimationUnlockPlayed(true);
}

// Arrows are placed by the node's own coordinates, 15 units right and 30 up before scaling, which
// relies on the node and arrow layers sharing an origin. No arrow appears when the layer, the
// asset manager or the textures are absent.
void LevelSelectRenderer::showArrow(const LevelNode& node) {
    const FloorDescriptor* r = record();
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (r == nullptr || !r->arrowsContainer || assets == nullptr) return;
    auto textures = assets->getTextures(ARROW_PREFIX);
    if (textures.empty()) return;
    auto arrow = std::make_shared<platform::MovieClip>(std::move(textures), ARROW_FPS);
    arrow->setLoop(true);
    arrow->setTouchable(false);
    const double s = assetScale();
    arrow->setPosition(node.x() + 15 * s, node.y() - 30 * s);
    r->arrowsContainer->addChild(arrow);
    arrow->play();
    // The juggler advances the clip's frames, so reset() must take the arrow out of it as well as
    // off the stage.
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(arrow);
    arrows_.push_back(arrow);
}

// Returns true if the chain-break was started, even when it has already finished inside the call,
// and false if this floor's was played before. The bought flag is stored for onChainBreakEnd(),
// which chooses between a full rebuild and adding the nodes only.
bool LevelSelectRenderer::startChainBreak(bool bought) {
    const FloorDescriptor* r = record();
    if (r == nullptr || r->floor == nullptr || r->floor->animationUnlockPlayed()) return false;
    if (back_) back_->removeChain();
    afterPurchase_ = bought;
    // Marked first: without its movie the chain-break ends (and the tile rebuilds) inside the next call.
    r->floor->setAnimationUnlockPlayed(true);
    playChainBreak();
    return true;
}

void LevelSelectRenderer::playChainBreak() {
    if (animationStarted_) return;
    // Set before buildLock(), which reads it to show the star counter in place of the coming-soon
    // cover.
    animationStarted_ = true;
    buildLock();
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->playSound(CHAIN_BREAK_SOUND);
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) {
        onChainBreakMovie(nullptr);
        return;
    }
    // Raised before the request, so that a callback running inside loadAnimation() already finds
    // it set.
    waitingForMovie_ = true;
    flump->loadAnimation(UNLOCK_LIBRARY, UNLOCK_MOVIE, this,
                         [this](std::shared_ptr<flump::Movie> movie) { onChainBreakMovie(std::move(movie)); });
}

void LevelSelectRenderer::withdrawMovieRequest() {
    withdrawMovie(waitingForMovie_, UNLOCK_LIBRARY, UNLOCK_MOVIE, this);
}

// Takes over the movie: it is disposed of if the tile has no record left to show it for, and
// otherwise kept in movie_ until the chain-break ends or reset() drops it.
void LevelSelectRenderer::onChainBreakMovie(std::shared_ptr<flump::Movie> movie) {
    withdrawMovieRequest();
    const FloorDescriptor* r = record();
    if (destroyed_ || r == nullptr) {
        if (movie) movie->dispose();
        return;
    }
    if (!movie) {
        // Without its movie the chain-break ends at once, in the state its end would leave.
        onChainBreakEnd();
        return;
    }
    movie_ = std::move(movie);
    movie_->setTouchable(false);
    movie_->goTo(0);
    movie_->playOnce();
    // The pivot at half the width makes the x below the movie's centre line: the middle of the
    // stairs, moved 35 units left.
    movie_->setPivotX(movie_->width() * 0.5);
    const double s = assetScale();
    movie_->setPosition((FloorList::BORDER + 0.5 * FloorList::STAIRS_WIDTH) * s - 35 * s,
                        r->coords.y + tileHeight() + 55 * s);
    if (r->animationsContainer) r->animationsContainer->addChild(movie_);
    movie_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) {
        // Rebuilding removes the movie: not inside its own event.
        std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
        if (platform::Runtime* runtime = platform::Runtime::current()) {
            runtime->nextFrame([weak, this] {
                if (weak.lock()) onChainBreakEnd();
            });
        }
    });
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie_);
}

// May run a frame after the movie completed, by which time the tile can have been emptied or
// destroyed, hence the check. reset() leaves data_ alone, so build() still has its record after
// it.
void LevelSelectRenderer::onChainBreakEnd() {
    if (destroyed_ || record() == nullptr) return;
    if (afterPurchase_) {
        // A fresh background for the now open floor, then its nodes.
        reset();
        build();
        return;
    }
    dropMovie(movie_, this);
    dropLock();
    build();
}

// Buys the floor with coins. The listeners are attached before purchase() because its events can
// arrive during the call, and listeningToStore_ turns away a second tap while a purchase is under
// way.
void LevelSelectRenderer::onPurchaseUnlock() {
    const FloorDescriptor* r = record();
    IStore* store = CommonManager::instance().store();
    if (r == nullptr || r->floor == nullptr || store == nullptr || listeningToStore_) return;
    const FloorConfig& config = r->floor->floorConfig();
    listeningToStore_ = true;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this](platform::Event& e) { onPurchaseComplete(e); });
    store->addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event&) { onPurchaseFailed(); });
    // A negative surcharge is raised to 0, so it can't lower the price.
    const double surcharge = std::max(0.0, FloorRequirements::starsSurcharge(*store, config.requirements));
    IAnalyticsObject context;
    context.location = "LevelSelect";
    context.type = "purchase";
    context.transactionId = BasePurchaseAPI::freshTransactionId();
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    // The level number is reported counting from one: a currentLevelPlay() of 4 gives "level 5",
    // and without a floors manager the text is "level 1".
    context.levelInGame = "level " + std::to_string((floors != nullptr ? floors->currentLevelPlay() : 0) + 1);
    context.itemType = config.unlockKey;
    context.addGamePlayId = false;
    // A refusal arrives as the failed event inside this call; any other outcome ends the listening too.
    const PurchaseResult result = store->purchase(config.unlockKey, 1, COINS, surcharge, &context);
    if (result != PurchaseResult::Complete) stopListeningToStore();
}

void LevelSelectRenderer::onPurchaseFailed() { stopListeningToStore(); }

void LevelSelectRenderer::onPurchaseComplete(platform::Event& e) {
    const auto* done = e.dataAs<PurchaseCompleteData>();
    const FloorDescriptor* r = record();
    if (done == nullptr || r == nullptr) return;
    // Payload and key are copied because the steps below can rebuild the tile before the analytics
    // record at the end uses them.
    const PurchaseCompleteData paid = *done;
    const std::string unlockKey = r->floor->floorConfig().unlockKey;
    // The store reports other purchases through the same event; those are passed over and the
    // listening goes on.
    if (paid.key != unlockKey) return;
    if (lock_) lock_->setVisible(false);
    stopListeningToStore();
    // Must come before startChainBreak(), which without a movie rebuilds the tile inside its call,
    // and build() then reads floor.locked() to choose between lock and nodes.
    if (IFloorsManager* floors = CommonManager::instance().floorsManager()) floors->checkRequirements();
    startChainBreak(true);
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        PurchaseVirtualAnalyticsData record = PurchaseVirtualAnalyticsData::oneBoughtWithCoins(
            "LevelSelect", paid.key, "StageClear", paid.transactionId, "SoftCurrency", paid.cost);
        record.itemName = unlockKey;
        analytics->platform().trackPurchaseVirtual(record);
    }
}

// Removes both store listeners at once, by owner. The flag makes repeated calls harmless, which
// matters as the event handlers, onPurchaseUnlock() and reset() can each get here for the same
// purchase.
void LevelSelectRenderer::stopListeningToStore() {
    if (!listeningToStore_) return;
    listeningToStore_ = false;
    if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
}

void LevelSelectRenderer::dropLock() {
    if (!lock_) return;
    lock_->removeAllListeners(this);
    // The lock may be the sender of the event being handled (its buy button).
    destroyAtEndOfTurn(std::move(lock_));
    lock_.reset();
}

// The scroll position plus the tile's y is the tile's top as seen in the viewport: a tile at 2000
// with the map at -1500 has its top at 500.
void LevelSelectRenderer::updatePosition(double pos) {
    if (!lock_) return;
    const double s = assetScale();
    lock_->setY(lockOffset(bands_, pos + y(), lockHeight_, lock_->y(), s));
}

// Returns the tile to its unbuilt state but keeps data_, animationStarted_ and afterPurchase_.
// Callbacks from the store, the movie request and the timers are cut off here, so none of them
// reaches content that is gone.
void LevelSelectRenderer::reset() {
    stopListeningToStore();
    dropLock();
    withdrawMovieRequest();
    dropMovie(movie_, this);
    for (auto& node : nodes_) {
        node->removeAllListeners(this);
        node->destroy();
        node->removeFromParent(true);
    }
    nodes_.clear();
    for (auto& timer : delayedArrows_) {
        timer->stop();
        timer->removeAllListeners(this);
    }
    delayedArrows_.clear();
    platform::Runtime* runtime = platform::Runtime::current();
    for (auto& arrow : arrows_) {
        if (runtime != nullptr) runtime->juggler().remove(arrow.get());
        arrow->removeFromParent(true);
    }
    arrows_.clear();
    if (back_) {
        back_->destroy();
        back_->removeFromParent(true);
        back_.reset();
    }
    built_ = false;
}

// Final, unlike reset(): once destroyed_ is set, setData() and a late movie or chain-break end do
// nothing more than release what they were given.
void LevelSelectRenderer::destroy() {
    if (destroyed_) return;
    reset();
    destroyed_ = true;
    data_.reset();
}

}  // namespace quorvale
