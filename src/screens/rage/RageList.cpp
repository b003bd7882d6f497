/*
 * Keeps a column of power rows scrolling inside a clip window, builds row tiles as they come into
 * view, and lays animations and first-use hints over them. A new data provider renews the cap, the
 * infinite-rage button and the scroll range, then forces a move so that the tiles follow. Fills
 * run as a relay: showIncreseRageLevel() queues power keys, runQueue() starts one row through the
 * dispatcher, and that row's completion event leads through onRowFilled() to the next. While the
 * relay runs, locked_ turns swipes and taps away. The hints sit in a layer that moves with the
 * tiles and are removed along with them.
 */
#include "screens/rage/RageList.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/TouchPhase.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/rage/RageConfig.hpp"
#include "progress/rage/RageItem.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/FUEFingerClip.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/rage/RageBuyButton.hpp"
#include "screens/rage/RageListDispatcher.hpp"
#include "screens/rage/RageListEvent.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "screens/rage/Retire.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale {

namespace {

platform::TweenTarget targetOf(const platform::DisplayObject* object) { return platform::TweenTarget(object); }

}  // namespace

// The base gets no renderer factory here, because the real one has to capture the pointer image,
// which the body makes first.
RageList::RageList(int rows, int columns, int tileWidth, int tileHeight)
    : KivTileList(nullptr, rows, columns, tileWidth, tileHeight) {
    pointer_ = namedImage(POINTER);
    if (pointer_) {
        // The pivot lies a tenth of the width beyond the right edge: an image 40 wide gets a pivot
        // of 44, so when a row sets it at x = 112 its right edge ends at 108.
        pointer_->setPivotX(1.1 * pointer_->width());
        pointer_->setPivotY(0.5 * pointer_->height());
        pointer_->setTouchable(false);
    }
    // The factory captures the shared_ptr and not this, so the renderers share one image and keep
    // it alive themselves.
    auto pointer = pointer_;
    rendererClass_ = [pointer] { return std::make_shared<RageListRenderer>(pointer); };
}

// The listeners capture a raw this and the dispatcher is a static object, so they must come off
// even if destroy() was not called.
RageList::~RageList() {
    RageListDispatcher::instance().removeAllListeners(this);
    if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
}

void RageList::init() {
    LAYERS_NAME = {TILES_LAYER, DECOR_LAYER, HINT_LAYER};
    KivTileList::init();
    auto& dispatcher = RageListDispatcher::instance();
    // This type carries no key suffix, so one listener hears all rows and the key in the data
    // tells which row is done.
    dispatcher.addEventListener(RageListEvent::COMPLETE_RENDERER_RECIEVE_RAGE_ANIMATION, this,
                                [this](platform::Event& e) {
                                    if (const auto* data = e.dataAs<RageRowAnimationData>()) onRowFilled(data->key);
                                });
}

// The cap overlaps the first row by a fifth of its height: a cap of 50 starts the rows at 40.
// Without a cap image they start at 0.
double RageList::topOffset() const { return top_ ? 0.8 * top_->height() : 0.0; }

double RageList::listHeight() const {
    return static_cast<double>(rows_) * tileHeight_ + (top_ ? 0.5 * top_->height() : 0.0);
}

// Gives null for an index out of range, for an item of another type and for an empty row pointer,
// so callers need a single check.
RageRowPtr RageList::rowAt(int index) const {
    if (index < 0 || index >= itemCount()) return nullptr;
    const auto* row = std::any_cast<RageRowPtr>(&dataProvider_[static_cast<std::size_t>(index)]);
    return row != nullptr ? *row : nullptr;
}

// A linear search that gives the first row with this key, or -1.
int RageList::rowOf(const std::string& key) const {
    for (int i = 0; i < itemCount(); ++i) {
        auto row = rowAt(i);
        if (row && row->rage && row->rage->key() == key) return i;
    }
    return -1;
}

// getTile() takes the column first, while addTile() and removeTile() take the row first. Null
// means that the row has no tile at the moment.
std::shared_ptr<RageListRenderer> RageList::tileAt(int row) const {
    return std::dynamic_pointer_cast<RageListRenderer>(getTile(0, row));
}

void RageList::setDataProvider(std::vector<std::any> items) {
    removeArrow();
    KivTileList::setDataProvider(std::move(items));
    drawTop();
    IUserInventory* inventory = CommonManager::instance().inventory();
    // The button is dropped whatever the inventory says and drawn again only if infinite rage is
    // not owned, so setting the rows after the purchase makes it vanish.
    removeInfinityButton();
    if (inventory == nullptr || !inventory->isItemExist(CatalogItemKey::INFINITE_RAGE_LEVEL) ||
        inventory->getQuantity(CatalogItemKey::INFINITE_RAGE_LEVEL) <= 0) {
        drawInfinityButton();
    }
    // The range: the top row at the top down to the last row a little above the bottom.
    maxPos_ = 0.0;
    // With 12 item rows, 7 visible rows of 55 and a cap of 50, the lower limit is -(5 * 55) - 15 =
    // -290.
    minPos_ = -static_cast<double>(itemRows() - rows_) * tileHeight_ - (top_ ? 0.3 * top_->height() : 0.0);
    // The current scroll position is put back, clamped to the new range. That range ends at 0, so
    // the 1 below can't equal a clamped value; otherwise an unchanged position would return early
    // and leave the viewport as it was.
    const double keep = position_;
    position_ = 1.0;  // forces the move below to run
    internalPosition(keep);
}

// The cap is made once and kept for later data; if its image is missing, the next call tries
// again. Both layers are moved on each call because the offset changes when the cap first appears.
void RageList::drawTop() {
    if (!top_) {
        top_ = namedImage(TOP);
        if (top_) {
            top_->setTouchable(false);
            if (auto decor = layer(DECOR_LAYER)) decor->addChild(top_);
        }
    }
    if (auto tiles = tilesLayer()) tiles->setY(topOffset() + position_);
    if (auto hints = layer(HINT_LAYER)) hints->setY(topOffset() + position_);
}

void RageList::drawInfinityButton() {
    IStore* store = CommonManager::instance().store();
    const int cost = store != nullptr ? store->getCost(InfinityBuyButton::UNIT, CatalogItemKey::CURRENCY_SOFT) : -1;
    // A missing store or a negative cost is shown as a price of 0.
    infinity_ = DefaultBuyButton::create<InfinityBuyButton>(InfinityBuyButton::ICON, std::max(cost, 0));
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double capRight = top_ ? top_->width() : static_cast<double>(tileWidth_);
    // Leaves a tenth of the button's width free at the right: a cap of 200 and a button of 50 give
    // x = 145, so the button ends at 195.
    infinity_->setPosition(capRight - 1.1 * infinity_->width(), 6 * s);
    infinity_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onInfinityPress(); });
    addChild(infinity_);
}

// The member is emptied and the listener taken off before the button is handed on, so a press that
// still reaches it starts no purchase.
void RageList::removeInfinityButton() {
    if (!infinity_) return;
    auto button = std::move(infinity_);
    infinity_.reset();
    button->removeAllListeners(this);
    retireButtonLater(std::move(button));
}

// Hides the button until the store answers. buyingInfinity_ turns away further presses, and both
// listeners are in place before purchase() is called, so an answer that comes during the call
// isn't missed.
void RageList::onInfinityPress() {
    IStore* store = CommonManager::instance().store();
    if (!infinity_ || store == nullptr || buyingInfinity_) return;
    infinity_->setVisible(false);
    infinity_->removeEventListener(Button::TRIGGERED, this);
    buyingInfinity_ = true;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this, store](platform::Event& e) {
        const auto* data = e.dataAs<PurchaseCompleteData>();
        // Purchases of other units can be reported here too; they are passed over and the wait
        // goes on.
        if (data == nullptr || data->key != InfinityBuyButton::UNIT) return;
        store->removeAllListeners(this);
        // After a success the button stays hidden and without a listener until setDataProvider()
        // or destroy() removes it.
        buyingInfinity_ = false;
        PurchaseCompleteData copy = *data;
        dispatchEventWith(RageListEvent::PURCHASE_INFINITY_COMPLETE, false, copy);
    });
    store->addEventListener(StoreEvent::PURCHASE_FAILED, this, [this, store](platform::Event& e) {
        const auto* data = e.dataAs<PurchaseFailedData>();
        if (data == nullptr || data->key != InfinityBuyButton::UNIT) return;
        store->removeAllListeners(this);
        buyingInfinity_ = false;
        if (!infinity_) return;
        infinity_->setVisible(true);
        infinity_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onInfinityPress(); });
    });
    // Kept in a member because purchase() gets a raw pointer, and a local object would be gone
    // when this method returns.
    infinityContext_ = std::make_shared<IAnalyticsObject>();
    infinityContext_->location = "RagePanel";
    infinityContext_->type = "Purchase";
    infinityContext_->transactionId = BasePurchaseAPI::freshTransactionId();
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    // A currentLevelPlay() of 4 reads "Level 5"; without a floors manager the text is "Level 1".
    infinityContext_->levelInGame = "Level " + std::to_string((floors != nullptr ? floors->currentLevelPlay() : 0) + 1);
    infinityContext_->itemType = "SoftCurrency";
    infinityContext_->addGamePlayId = false;
    store->purchase(InfinityBuyButton::UNIT, 1, CatalogItemKey::CURRENCY_SOFT, 0, infinityContext_.get());
}

void RageList::initialize() {
    KivTileList::initialize();
    // With 7 rows of 55 and an offset of 40 the window is 425 high. It is twice as wide as the
    // tiles, so what reaches past their right edge isn't cut off.
    setClipRect(platform::Rectangle(0, 0, 2.0 * tileWidth_ * columns_, topOffset() + rows_ * tileHeight_));
    RageListDispatcher::instance().addEventListener(RageListEvent::COMPLETE_RENDERER_UNLOCK_ANIMATION, this,
                                                    [this](platform::Event& e) {
                                                        if (const auto* data = e.dataAs<RageRowAnimationData>())
                                                            removeFinger(data->key);
                                                        removeArrow();
                                                    });
}

// Row 8 with tiles of 55 gives -(8 - 3) * 55 = -275: five rows lie above the window and row 8 is
// the fourth in it.
void RageList::scrollToIndex(int index) { setPosition(-static_cast<double>(index - MIDDLE_ROW) * tileHeight_); }

// In a range of -290 to 0, a value of -400 becomes -290 and 30 becomes 0. With fewer rows than the
// window holds, minPos_ can be 95, and the outer min still brings the result to 0.
void RageList::internalPosition(double value) {
    // Lower limit first, then the upper one: a range that comes out above 0 stays at 0.
    const double clamped = std::min(std::max(value, minPos_), maxPos_);
    if (clamped == position_) return;
    position_ = clamped;
    if (auto tiles = tilesLayer()) tiles->setY(topOffset() + position_);
    if (auto hints = layer(HINT_LAYER)) hints->setY(topOffset() + position_);
    updateViewPort();
}

void RageList::updateViewPort() {
    // The height is a divisor below, so an unset one must stop here.
    if (tileHeight_ <= 0) return;
    // A position of -290 with tiles of 55 gives 5.27, cut to 5: row 5 is partly scrolled out but
    // still needs its tile.
    const int first = static_cast<int>(std::trunc(-position_ / tileHeight_));
    const int last = std::min(first + vieportRows_, itemCount());
    for (int row = 0; row < static_cast<int>(tiles_.size()); ++row) {
        // Row last is kept if it has a tile, though the loop below doesn't build it. This margin
        // of one row spares a tile from being dropped and rebuilt when the list moves to and fro
        // over a row's edge.
        if (row >= first && row <= last) continue;
        if (getTile(0, row)) removeTile(row, 0, true);
    }
    for (int row = std::max(first, 0); row < last; ++row) {
        if (auto tile = tileAt(row)) {
            tile->update();
        } else {
            addTile(row, 0);
        }
    }
}

// Hints are added only if this call made the tile, so asking again for a row in view doesn't
// restart its arrow.
void RageList::addTile(int row, int column, bool above) {
    const bool had = getTile(column, row) != nullptr;
    KivTileList::addTile(row, column, above);
    if (!had && getTile(column, row)) addHints(row);
}

// The tile's key is read and its listeners removed before the base takes the tile, because a
// reused renderer must not carry the old row's hint listener along.
void RageList::removeTile(int row, int column, bool toPool) {
    if (auto tile = tileAt(row)) {
        tile->removeAllListeners(this);
        if (tile->row() && tile->row()->rage) removeFinger(tile->row()->rage->key());
    }
    // The arrow doesn't record which row it belongs to, so it goes when any row is removed.
    removeArrow();
    KivTileList::removeTile(row, column, toPool);
}

// Gives a row one hint at most: an arrow for a power still to be charged, or a finger for a locked
// one that can be bought.
void RageList::addHints(int row) {
    auto tile = tileAt(row);
    auto record = rowAt(row);
    if (!tile || !record || !record->rage || !record->rage->fue()) return;
    const RageItem& rage = *record->rage;
    const std::string& type = rage.fue()->type;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    if (type == RageMechanicFUEType::BUY && !rage.raged()) {
        // The listener captures a copy of the key, so it doesn't depend on the row still being
        // there.
        const std::string key = rage.key();
        tile->addEventListener(RageListRendererEvent::ANIMATION_RECIEVE_RAGE_STARTED, this,
                               [this, key](platform::Event&) {
                                   removeFinger(key);
                                   removeArrow();
                               });
        // The arrow stands above the row. With s = 1 and a tile of 112 by 55 at (0, 110) it is set
        // at (74.6, 66.5).
        showArrow(tile->x() + 0.8 * tileWidth_ - 15 * s, tile->y() - 0.7 * tileHeight_ - 5 * s);
        return;
    }
    if (type == RageMechanicFUEType::UNLOCK && rage.locked() && rage.showBuyRageButton() && !record->justrecieved) {
        IUserInventory* inventory = CommonManager::instance().inventory();
        // With 499 coins there is no finger, with 500 there is.
        if (inventory == nullptr || inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT) < UNLOCK_HINT_COINS) return;
        // Indexing adds an empty entry for a new key, and only then is a finger made; an existing
        // finger is just moved, so a key never has two.
        auto& finger = fingers_[rage.key()];
        if (!finger) {
            finger = std::make_shared<FUEFingerClip>();
            finger->init();
        }
        finger->setPosition(tile->x() + 0.8 * tileWidth_, tile->y() + 0.7 * tileHeight_);
        if (auto hints = layer(HINT_LAYER)) hints->addChild(finger);
    }
}

// The old arrow goes first, so there is one at most, and none if the frames are missing.
void RageList::showArrow(double x, double y) {
    removeArrow();
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    auto frames = assets != nullptr ? assets->getTextures(ARROW) : std::vector<std::shared_ptr<platform::Texture>>{};
    if (frames.empty()) return;
    arrow_ = std::make_shared<platform::MovieClip>(frames, 24.0);
    arrow_->setLoop(true);
    arrow_->setScale(1.5);
    arrow_->setTouchable(false);
    arrow_->setPosition(x, y);
    if (auto hints = layer(HINT_LAYER)) hints->addChild(arrow_);
    // The clip is held by the juggler as well as by the layer, so removeArrow() has to take it out
    // of both.
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(arrow_);
    arrow_->play();
}

void RageList::removeArrow() {
    if (!arrow_) return;
    auto arrow = std::move(arrow_);
    arrow_.reset();
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(arrow.get());
    arrow->removeFromParent(true);
}

void RageList::removeFinger(const std::string& key) {
    auto it = fingers_.find(key);
    if (it == fingers_.end()) return;
    // This copy keeps the finger alive after the entry is erased. The key must not be read after
    // the erase, since destroy() passes a reference to the map's own key.
    auto finger = it->second;
    fingers_.erase(it);
    finger->destroy();
    finger->removeFromParent(true);
}

void RageList::showIncreseRageLevel(const std::vector<std::string>& keys) {
    locked_ = true;
    IUserInventory* inventory = CommonManager::instance().inventory();
    const int R = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::RAGE_LEVEL) : 0;
    const int count = itemCount();
    // With 12 rows, a level of 0 points at row 11, the lowest, and a level of 4 at row 7. A level
    // of 12 or more stays at row 0.
    const int pointerRow = std::max(0, count - R - 1);
    for (int i = 0; i < count; ++i) {
        // The flag is written on all rows, so the row that had the pointer gives it up.
        if (auto row = rowAt(i)) row->showPointer = i == pointerRow;
    }
    std::vector<std::string> kept;
    for (int i = 0; i < count; ++i) {
        auto row = rowAt(i);
        if (!row || !row->rage || std::find(keys.begin(), keys.end(), row->rage->key()) == keys.end()) continue;
        if (tileAt(i)) {
            kept.push_back(row->rage->key());
        } else {
            // No tile to fill now: the row is drawn charged when it comes into view.
            row->justrecieved = false;
        }
    }
    // The keys were gathered from the top down; reversed, the lowest row fills first.
    std::reverse(kept.begin(), kept.end());
    // Three rows get about 0.167 s each. With no rows the time is 0, which avoids dividing by
    // zero.
    rowTime_ = kept.empty() ? 0.0 : FILL_TIME / static_cast<double>(kept.size());
    queue_.assign(kept.begin(), kept.end());
    // With an empty queue this unlocks the gestures and reports completion at once, so the caller
    // gets its event in that case too.
    runQueue();
}

void RageList::runQueue() {
    auto& dispatcher = RageListDispatcher::instance();
    while (!queue_.empty()) {
        const std::string key = queue_.front();
        // Taken off before the dispatch, because a row can finish inside it: without a Runtime the
        // fill ends at once and onRowFilled() comes back here.
        queue_.pop_front();
        const std::string type = RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + key;
        // A tile that went while the queue ran cannot answer: its row is skipped.
        if (!dispatcher.hasEventListener(type)) continue;
        // This row has already left the queue, so an empty queue means it is the last one and gets
        // the back ease.
        dispatcher.dispatchEventWith(type, false, RageFillData{rowTime_, queue_.empty()});
        return;
    }
    // Unlocked before the event goes out, so its listeners find the gestures open.
    locked_ = false;
    dispatcher.dispatchEventWith(RageListEvent::COMPLETE_RAGE_LIST_ANIMATION);
}

// The next row starts before this row's hints go. After the last row, the list's completion event
// is therefore sent first.
void RageList::onRowFilled(const std::string& key) {
    runQueue();
    removeFinger(key);
    removeArrow();
}

// Just the tile that listens for this key answers. A row without a tile plays nothing and sends no
// completion.
void RageList::showUnlockAnimation(const std::string& key) {
    RageListDispatcher::instance().dispatchEventWith(RageListEvent::START_RENDERER_UNLOCK_ANIMATION + key);
}

void RageList::stopGlide() {
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->juggler().removeTweens(targetOf(this), "position");
}

void RageList::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr || locked_) return;
    // A glide still running would pull the list against the new swipe.
    stopGlide();
    if (swipe->touchPhase != platform::TouchPhase::ENDED) {
        // During the swipe a velocity of 10 lowers the position by 15. At its end the same
        // velocity glides 100 further over 0.6 s.
        setPosition(position() - 1.5 * swipe->velocity.y);
        return;
    }
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    auto tween =
        runtime->juggler().tween(platform::TweenTarget(shared_from_this()), 0.6, platform::Transitions::EASE_OUT_QUAD);
    tween->animate("position", position() - 10 * swipe->velocity.y);
}

void RageList::onTap(platform::Event& e) {
    const auto* tap = e.dataAs<TapGestureEventData>();
    if (tap == nullptr || locked_) return;
    // The rows start below the top cap.
    TapGestureEventData shifted = *tap;
    // With an offset of 40, a tap at 95 is passed on as 55. The shift is made in a copy, so the
    // event received stays unchanged.
    shifted.position.y -= topOffset();
    platform::Event moved(e.type(), false, shifted);
    KivTileList::onTap(moved);
}

void RageList::destroy() {
    if (listDestroyed_) return;
    listDestroyed_ = true;
    stopGlide();
    if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
    removeInfinityButton();
    if (top_) {
        top_->removeFromParent(true);
        top_.reset();
    }
    // Detached without the dispose flag, because renderers may still hold this shared image.
    if (pointer_) pointer_->removeFromParent();
    removeArrow();
    while (!fingers_.empty()) removeFinger(fingers_.begin()->first);
    queue_.clear();
    RageListDispatcher::instance().removeAllListeners(this);
    // The base comes last, after the hints, the cap and the listeners have gone.
    KivTileList::destroy();
}

}  // namespace quorvale
