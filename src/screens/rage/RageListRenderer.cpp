/*
 * Draws one meter row from six stacked layers and plays its fill and unlock effects. setData()
 * clears the renderer, then build() listens for the start events that carry the row's own key and
 * draws what the RageItem's state calls for. Those events lead to onFillStart() and
 * onUnlockStart(), whose work ends in a completion event with the row's data; presses also go out
 * as events. A set row_ marks the renderer as in use: late callbacks test it, and destroy()
 * empties it so that the object can take another row. The pointer image is shared between rows, so
 * a row lets go of it only while it sits in that row's own layer.
 */
#include "screens/rage/RageListRenderer.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/rage/RageItem.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/rage/RageBuyButton.hpp"
#include "screens/rage/RageListDispatcher.hpp"
#include "screens/rage/RageListEvent.hpp"
#include "screens/rage/Retire.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

namespace {

// The chain of a locked power runs behind its icon, so the power still shows.
const std::vector<std::string> kLayers{"back", "red", "chain", "icon", "button", "pointer"};

void stopTweensOf(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(
            platform::TweenTarget(static_cast<const platform::DisplayObject*>(object.get())));
    }
}

// Tweens are stopped first, as a running one would go on changing an image that has left the row.
// The reference is emptied, so the draw methods can tell from the member whether an image is
// there.
void drop(std::shared_ptr<platform::Image>& image) {
    if (!image) return;
    stopTweensOf(image);
    image->removeFromParent(true);
    image.reset();
}

}  // namespace

RageListRenderer::RageListRenderer(std::shared_ptr<platform::Image> pointer) : pointer_(std::move(pointer)) {}

RageListRenderer::~RageListRenderer() {
    RageListDispatcher::instance().removeAllListeners(this);
    // A movie still loading would otherwise call back into a renderer that is gone, since the
    // callbacks capture a raw this.
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->removeCallBack(EFFECT_LIBRARY, this);
    }
}

// The first request makes all the layers at once, in the order of kLayers, so the stacking doesn't
// depend on which part is drawn first. After destroy() the next request makes a new set. A name
// outside kLayers gives null.
std::shared_ptr<platform::Sprite> RageListRenderer::layer(const std::string& name) {
    if (layers_.empty()) {
        for (const std::string& layerName : kLayers) {
            auto sprite = std::make_shared<platform::Sprite>();
            sprite->setName(layerName);
            addChild(sprite);
            layers_[layerName] = sprite;
        }
    }
    return layers_[name];
}

// Both sizes are 0 without a background image, and whatever is placed by them then gathers at the
// row's origin.
double RageListRenderer::backWidth() const { return back_ ? back_->width() : 0.0; }
double RageListRenderer::backHeight() const { return back_ ? back_->height() : 0.0; }

bool RageListRenderer::redShown() const { return red_ && red_->parent() != nullptr; }
double RageListRenderer::redScale() const { return red_ ? red_->scaleY() : 0.0; }
bool RageListRenderer::chainShown() const { return chain_ && chain_->parent() != nullptr; }

// Clears before it looks at the data, so an empty or unsuitable item leaves a blank row and not
// the previous one.
void RageListRenderer::setData(const std::any& data) {
    destroy();
    const auto* row = std::any_cast<RageRowPtr>(&data);
    if (row == nullptr || !*row || !(*row)->rage) return;
    item_ = data;
    row_ = *row;
    build();
}

void RageListRenderer::build() {
    const RageItem& rage = *row_->rage;
    const std::string& key = rage.key();
    auto& dispatcher = RageListDispatcher::instance();
    listening_ = true;
    dispatcher.addEventListener(RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + key, this,
                                [this](platform::Event& e) {
                                    const auto* fill = e.dataAs<RageFillData>();
                                    // A start event without data fills in 0 s and without the back
                                    // ease.
                                    onFillStart(fill != nullptr ? *fill : RageFillData{});
                                });
    dispatcher.addEventListener(RageListEvent::START_RENDERER_UNLOCK_ANIMATION + key, this,
                                [this](platform::Event&) { onUnlockStart(); });
    dispatcher.addEventListener(RageListEvent::COMPLETE_RAGE_LIST_ANIMATION, this,
                                [this](platform::Event&) { onAllAnimationsComplete(); });

    // Drawn first, because the button, the fill, the pointer and the icon are placed by its size.
    drawBackground();
    if (rage.locked()) {
        // A locked power passes its own key and so gets the unlock icon and price, while an
        // unlocked one asks for a rage level.
        if (rage.raged() || rage.showBuyRageButton()) drawButton(key);
    } else if (rage.showBuyRageButton()) {
        drawButton(CatalogItemKey::RAGE_LEVEL);
    }
    // A row that is charged but still marked justrecieved is drawn empty, with the pointer at its
    // foot, because its fill has yet to play. onFillEnd() clears the mark.
    drawRed(rage.raged() && !row_->justrecieved);
    if (row_->showPointer) {
        placePointer(rage.raged() && !row_->justrecieved);
        // The pointer is centred on the row's top or bottom edge and so reaches over a neighbour,
        // which would cover it if drawn later.
        bringToFront();
    }
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    divider_ = namedImage(DIVIDER);
    if (divider_) {
        divider_->setTouchable(false);
        divider_->setPosition(-4 * s, 0);
        layer("back")->addChild(divider_);
    }
    drawIcon();
}

void RageListRenderer::drawBackground() {
    const RageItem& rage = *row_->rage;
    drop(back_);
    backName_ = rage.locked() ? BACKGROUND_LOCKED : BACKGROUND;
    back_ = namedImage(backName_);
    // Index 0 keeps a redrawn background beneath the divider, which shares this layer and isn't
    // redrawn with it.
    if (back_) layer("back")->addChildAt(back_, 0);
    if (rage.locked()) {
        // A redraw of a row that is still locked keeps the chain it has.
        if (!chain_) {
            chain_ = namedImage(CHAIN);
            if (chain_) {
                chain_->setTouchable(false);
                chain_->setName(CHAIN_NAME);
                layer("chain")->addChild(chain_);
            }
        }
    } else {
        drop(chain_);
    }
}

void RageListRenderer::drawIcon() {
    const RageItem& rage = *row_->rage;
    drop(icon_);
    // The plain icon needs a power both charged and unlocked; one that is charged but locked still
    // gets the disabled suffix.
    iconName_ = rage.icon() + (rage.raged() && !rage.locked() ? "" : DISABLED_SUFFIX);
    icon_ = namedImage(iconName_);
    if (!icon_) return;
    icon_->setTouchable(false);
    icon_->setName(ICON_NAME);
    // Centres the icon at 30 percent of the width: a background of 112 and an icon of 40 give x =
    // 33.6 - 20 = 13.6.
    icon_->setPosition(0.3 * backWidth() - icon_->width() * 0.5, 0.5 * backHeight() - icon_->height() * 0.5);
    layer("icon")->addChild(icon_);
}

void RageListRenderer::drawRed(bool full) {
    if (!full) {
        drop(red_);
        return;
    }
    if (!red_) {
        red_ = namedImage(RED);
        if (!red_) return;
        red_->setTouchable(false);
        // With the pivot on the lower edge and y at the row's foot, a growing scaleY makes the
        // fill rise instead of stretching downwards.
        red_->setPivotY(red_->texture() ? red_->height() : 0.0);
        red_->setY(backHeight());
        layer("red")->addChild(red_);
    }
    // Ends a fill under way, so that no tween overwrites the full state set here.
    stopTweensOf(red_);
    red_->setScaleY(1.0);
    red_->setAlpha(1.0);
}

void RageListRenderer::drawButton(const std::string& unitAsked) {
    const std::string icon =
        unitAsked == CatalogItemKey::RAGE_LEVEL ? RageBuyButton::ICON_CHARGE : RageBuyButton::ICON_UNLOCK;
    const bool charge = unitAsked == CatalogItemKey::RAGE_LEVEL;
    // One power is charged with the cheaper unit. The price and the unit bought change, but the
    // icon follows unitAsked and stays the charge icon.
    const std::string unit = charge && row_->rage->key() == MOVE_FASTER ? CatalogItemKey::CHEAP_RAGE_LEVEL : unitAsked;
    IStore* store = CommonManager::instance().store();
    const int cost = store != nullptr ? store->getCost(unit, CatalogItemKey::CURRENCY_SOFT) : -1;
    // onPress() reads the unit from here, so it must be the one whose price the button shows.
    row_->puKey = unit;
    removeButton();
    button_ = DefaultBuyButton::create<RageBuyButton>(icon, std::max(cost, 0));
    button_->setPosition(backWidth() - button_->width(), backHeight() - button_->height());
    button_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onPress(); });
    layer("button")->addChild(button_);
}

// A press is handled inside the button's own event, and its listeners may lead back here, so the
// button is handed on for later removal and not destroyed on the spot.
void RageListRenderer::removeButton() {
    if (!button_) return;
    auto button = std::move(button_);
    button_.reset();
    button->removeAllListeners(this);
    retireButtonLater(std::move(button));
}

void RageListRenderer::placePointer(bool atTop) {
    if (!pointer_) return;
    stopTweensOf(pointer_);
    // Adding the shared image to this layer takes it out of the row that held it before.
    layer("pointer")->addChild(pointer_);
    pointer_->setPosition(backWidth(), atTop ? 0.0 : backHeight());
}

void RageListRenderer::bringToFront() {
    if (auto* owner = parent()) owner->setChildIndex(this, owner->numChildren() - 1);
}

void RageListRenderer::update() {
    // A running fill is left alone, because placePointer() would stop the pointer's tween halfway.
    if (!row_ || !row_->showPointer || filling_) return;
    placePointer(row_->rage->raged() && !row_->justrecieved);
    bringToFront();
}

// Selecting a row asks for its power to be shown, which needs it charged and unlocked; other rows
// and deselection send nothing.
void RageListRenderer::setSelect(bool selected) {
    if (!selected || !row_) return;
    const RageItem& rage = *row_->rage;
    if (!rage.raged() || rage.locked()) return;
    RageListDispatcher::instance().dispatchEventWith(RageListEvent::PRESS_FOR_REVIEW, false, RageKeyData{rage.key()});
}

void RageListRenderer::onPress() {
    if (!row_) return;
    // Copied, because a listener of the event may redraw the button or clear the row while the
    // unit is in use.
    const std::string unit = row_->puKey;
    if (unit == CatalogItemKey::RAGE_LEVEL || unit == CatalogItemKey::CHEAP_RAGE_LEVEL) {
        playEffect(BUTTON_EFFECT);
        RageListDispatcher::instance().dispatchEventWith(RageListEvent::PRESS_BUY_RAGE, false, RageKeyData{unit});
    } else {
        RageListDispatcher::instance().dispatchEventWith(RageListEvent::PRESS_BUY_UNLOCK, false, RageKeyData{unit});
    }
}

void RageListRenderer::onFillStart(const RageFillData& data) {
    const double fillTime = data.time;
    if (!row_) return;
    // Keeps the renderer alive to the end of this method, even if a listener of the events sent
    // below lets go of the tile.
    auto keep = std::static_pointer_cast<RageListRenderer>(shared_from_this());
    const RageItem& rage = *row_->rage;
    drawIcon();
    // A charged power that is still locked goes on to offer its unlock; an unlocked one has
    // nothing left to buy.
    if (rage.locked()) {
        drawButton(rage.key());
    } else {
        removeButton();
    }
    // A built row fills once. With this listener gone, the list's queue finds no taker for the key
    // and skips it.
    RageListDispatcher::instance().removeEventListener(
        RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + rage.key(), this);
    dispatchEventWith(RageListRendererEvent::ANIMATION_RECIEVE_RAGE_STARTED, true);
    // A listener may have cleared the row during the dispatch.
    if (!row_) return;

    filling_ = true;
    drawRed(true);
    if (red_) {
        // Starts the fill one texture pixel high: a texture of 50 gives a scale of 0.02. Without a
        // usable texture it starts at 0.
        red_->setScaleY(red_->texture() && red_->texture()->height() > 0 ? 1.0 / red_->texture()->height() : 0.0);
        red_->setAlpha(0.0);
    }
    placePointer(false);
    bringToFront();
    const std::string ease =
        data.backEase ? platform::Transitions::EASE_IN_OUT_BACK : platform::Tween::DEFAULT_TRANSITION;
    platform::Runtime* runtime = platform::Runtime::current();
    // With no juggler to run tweens the fill ends at once, inside the start event, so the list's
    // relay still moves on.
    if (runtime == nullptr) {
        onFillEnd();
        return;
    }
    auto& juggler = runtime->juggler();
    std::weak_ptr<RageListRenderer> weak = keep;
    // Marks this fill for the delayed call. If fill 4 is waiting and destroy() raises the number
    // to 5, the call sees the difference and does nothing to the row now shown. The weak pointer
    // covers a renderer that no longer exists.
    const unsigned fill = ++fillId_;
    // The pointer takes the same time and ease as the red fill, so it stays level with the fill's
    // rising edge.
    if (pointer_) {
        auto tween = juggler.tween(platform::TweenTarget(pointer_), fillTime, ease);
        tween->animate("y", 0.0);
    }
    if (red_) {
        auto tween = juggler.tween(platform::TweenTarget(red_), fillTime, ease);
        tween->animate("scaleY", 1.0);
        tween->animate("alpha", 1.0);
    }
    juggler.delayCall(
        [weak, fill] {
            if (auto self = weak.lock(); self && self->fillId_ == fill) self->onFillEnd();
        },
        fillTime);
}

void RageListRenderer::onFillEnd() {
    if (!row_ || !filling_) return;
    filling_ = false;
    row_->justrecieved = false;
    // Sets the end state outright, as the delayed call may come before the tweens have made their
    // last step.
    drawRed(true);
    placePointer(true);
    // Sent last, because the list starts the next row inside this event and that row takes the
    // shared pointer.
    sendRowEvent(RageListEvent::COMPLETE_RENDERER_RECIEVE_RAGE_ANIMATION);
}

void RageListRenderer::onUnlockStart() {
    if (!row_) return;
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    // Runs once the movie is loaded, or at once with null if there is no animation master, so the
    // row opens and reports in both cases.
    auto unlocked = [this](std::shared_ptr<flump::Movie> movie) {
        if (!row_) {
            // The row was cleared while the movie loaded, so nothing here would take it over.
            if (movie) movie->dispose();
            return;
        }
        removeButton();
        drop(chain_);
        // The redraw reads locked() from the item, so the power has to be unlocked before the
        // effect starts; for one still locked, the chain would be drawn again.
        drawBackground();
        drawIcon();
        if (movie) showEffect(std::move(movie));
        sendRowEvent(RageListEvent::COMPLETE_RENDERER_UNLOCK_ANIMATION);
    };
    if (flump == nullptr) {
        unlocked(nullptr);
        return;
    }
    flump->loadAnimation(EFFECT_LIBRARY, LOCK_BREAK, this, unlocked);
}

// Pure decoration: no event waits for it, so a missing master or movie is passed over.
void RageListRenderer::playEffect(const std::string& name) {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) return;
    flump->loadAnimation(EFFECT_LIBRARY, name, this, [this](std::shared_ptr<flump::Movie> movie) {
        if (!movie) return;
        if (!row_) {
            movie->dispose();
            return;
        }
        showEffect(std::move(movie));
    });
}

void RageListRenderer::showEffect(std::shared_ptr<flump::Movie> movie) {
    // A row shows one effect at a time; a new one cuts the old one short.
    removeEffect();
    effect_ = std::move(movie);
    effect_->setTouchable(false);
    effect_->setPosition(backWidth() * 0.5, backHeight() * 0.5);
    // The movie takes itself off the row when it has played through.
    effect_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { removeEffect(); });
    effect_->goTo(0);
    effect_->playOnce();
    addChild(effect_);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(effect_);
}

void RageListRenderer::removeEffect() {
    if (!effect_) return;
    auto movie = std::move(effect_);
    // Emptied before the movie is retired, so a call that comes back here finds nothing to remove.
    effect_.reset();
    retireMovie(movie, this);
}

// This event carries no key, so rows that weren't filled redraw too; a new rage level may have
// changed which of them offers a charge.
void RageListRenderer::onAllAnimationsComplete() {
    if (!row_) return;
    const RageItem& rage = *row_->rage;
    drawBackground();
    if (rage.locked()) {
        if (rage.raged() || rage.showBuyRageButton()) drawButton(rage.key());
    } else if (rage.showBuyRageButton()) {
        drawButton(CatalogItemKey::RAGE_LEVEL);
    }
}

// Needs a set row_, which the callers check. The data is gathered in a local object, so it stays
// whole even if a listener clears this row.
void RageListRenderer::sendRowEvent(const std::string& type) {
    const RageItem& rage = *row_->rage;
    RageRowAnimationData data;
    data.key = rage.key();
    data.raged = rage.raged();
    data.locked = rage.locked();
    data.x = x();
    data.y = y();
    data.fue = rage.fue() ? rage.fue()->type : std::string();
    RageListDispatcher::instance().dispatchEventWith(type, false, data);
}

// Also runs at the start of setData(), so it must cope with a renderer that holds nothing yet and
// leave one that can be built again.
void RageListRenderer::destroy() {
    RageListDispatcher::instance().removeAllListeners(this);
    listening_ = false;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->removeCallBack(EFFECT_LIBRARY, this);
    }
    removeEffect();
    filling_ = false;
    // Makes a delayed fill end that is still pending count as out of date.
    ++fillId_;
    auto pointerLayer = layers_.find("pointer");
    // Another row may have taken the pointer by now, and stopping its tweens would then halt that
    // row's fill.
    if (pointer_ && pointerLayer != layers_.end() && pointer_->parent() == pointerLayer->second.get()) {
        stopTweensOf(pointer_);
        pointer_->removeFromParent();
    }
    removeButton();
    drop(red_);
    drop(chain_);
    drop(back_);
    drop(divider_);
    drop(icon_);
    // The layers are disposed of here, so the shared pointer had to leave its layer first or it
    // would go with them.
    for (auto& [name, sprite] : layers_) sprite->removeFromParent(true);
    layers_.clear();
    row_.reset();
    item_.reset();
    backName_.clear();
    iconName_.clear();
}

void RageListRenderer::dispose() {
    // Must come before the base disposes of the children, while the pointer can still be taken
    // out.
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
