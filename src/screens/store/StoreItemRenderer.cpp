/*
 * Draws one weapon tile and turns taps on it into a purchase request. draw looks the key up in the
 * store and builds the parts; a background tap only announces the selection, and the grid answers
 * through setSelect, which reveals the confirm and cancel buttons. Confirming goes straight to
 * finishPurchase at the drawn price, or through startVideo, onVideoEvent and endWait to a request
 * at price 0. The waiting_ flag blocks selecting and confirming while a video is pending, and
 * life_ tells the video listeners whether the tile still exists.
 */
#include "screens/store/StoreItemRenderer.hpp"

#include <algorithm>

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "engine/level/SwordConfig.hpp"
#include "platform/display/Quad.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/PurchasableItem.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/store/IRewardedVideo.hpp"
#include "screens/store/StoreItemList.hpp"
#include "screens/store/StoreLabel.hpp"
#include "screens/store/StoreReport.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

namespace {

// startVideo subscribes to all six; onVideoEvent acts on four of them and lets the started and
// clicked events pass.
const std::string* const kVideoEvents[] = {&AdEvent::EVENT_AD_CLICKED,     &AdEvent::EVENT_AD_FAILED,
                                           &AdEvent::EVENT_REWARD_CONFIRM, &AdEvent::EVENT_ERROR,
                                           &AdEvent::EVENT_AD_STARTED,     &AdEvent::EVENT_AD_STOPPED};

}  // namespace

StoreItemRenderer::StoreItemRenderer(IRewardedVideo* video, std::string levelText)
    : video_(video), levelText_(std::move(levelText)) {}

// The video service may be gone by now: the listeners left behind only find their guard expired.
StoreItemRenderer::~StoreItemRenderer() = default;

// A timed weapon with 65 seconds gives "1:05", and a negative time gives "0:00". Minutes are not
// split into hours.
std::string StoreItemRenderer::infoText(const engine::SwordConfig& sword) {
    if (!sword.isTimed) return std::to_string(sword.hits);
    const int time = std::max(0, sword.time);
    const int seconds = time % 60;
    return std::to_string(time / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void StoreItemRenderer::draw(const StoreTileData& item) {
    key_ = item.key;
    index_ = item.index;
    const double tileW = StoreItemList::TILE_WIDTH();
    const double tileH = StoreItemList::TILE_HEIGHT();
    back_ = imageButton(BACK, BACK_PRESS);
    if (back_) addChild(back_);
    // The chosen tile stands out while its confirm and cancel are up: pressed, in a gold frame (inside
    // its own edges, so the grid keeps its size).
    highlight_ = namedImage(BACK_PRESS);
    if (highlight_) {
        // Lies over the background button, so it must let taps through to it.
        highlight_->setTouchable(false);
        highlight_->setVisible(false);
        addChild(highlight_);
    }
    if (back_) addFrame(back_->width(), back_->height());
    const auto& registry = CommonManager::instance();
    const IStore* store = registry.store();
    // A missing store and an empty key are handled like an unknown key.
    const PurchasableItem* unit = store != nullptr && !key_.empty() ? store->getPuItem(key_) : nullptr;
    // A key the store does not sell shows only the background and does nothing.
    if (unit == nullptr) return;
    const double backW = back_ ? back_->width() : tileW;
    const double backH = back_ ? back_->height() : tileH;

    // A unit without an icon name of its own uses its key as the picture name.
    icon_ = addIcon(unit->icon().empty() ? unit->key() : unit->icon(), backW, backH);

    const IConfigsManager* configs = registry.configsManager();
    const engine::SwordConfig* sword = configs != nullptr ? configs->getSwordConfig(unit->key()) : nullptr;
    if (sword != nullptr) {
        technicInfo_ = sword->isTimed
                           ? IconWithTextSprite::create<StoreItemInfo>(ICON_TIME, infoText(*sword), FONT_TIME)
                           : IconWithTextSprite::create<StoreItemInfo>(ICON_HIT, infoText(*sword), FONT_HIT);
        technicInfo_->setPosition(backW * 0.16, backH * 0.3);
        addChild(technicInfo_);
        // Must follow the positioning and adding of technicInfo_, whose bounds in this tile decide
        // where the word starts.
        if (!sword->isTimed) addHitsWord(backW, backH);
    }
    addNameWord(unit->key(), backW, backH);

    price_ = std::max(0, unit->getCost(CatalogItemKey::CURRENCY_SOFT));
    title_ = IconWithTextSprite::create<StoreItemTitle>(Utils::formatScore(price_));
    title_->setPosition(backW * 0.16, backH * 0.84);
    addChild(title_);

    // Attached only after the unit was found, which is what keeps a tile with an unknown key
    // inert.
    if (back_) back_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onBack(); });

    // Decided once per drawing, so the badge and the offer agree; onConfirm still asks again
    // whether the video is ready.
    drawnFree_ = sword != nullptr && sword->key == VIDEO_OFFER_KEY && video_ != nullptr && video_->isViewAdLoaded();
    if (drawnFree_) {
        freeMessage_ = namedImage(FREE_BADGE);
        if (freeMessage_) {
            freeMessage_->setScale(FREE_BADGE_SCALE);
            // The badge hangs over the lower left corner: 35% of its width lies left of the tile
            // and 45% of its height below the background.
            freeMessage_->setPosition(-freeMessage_->width() * 0.35, backH - freeMessage_->height() * 0.55);
            freeMessage_->setTouchable(false);
            addChild(freeMessage_);
        }
    }

    yes_ = imageButton(CONFIRM);
    no_ = imageButton(CANCEL);
    // The confirm and cancel pictures are shared with the prompts: here each takes at most a good third
    // of the tile's side, so the two stack beside it without overlapping.
    for (const auto& button : {yes_, no_}) {
        // Only shrinks. With backH = 170 the limit is 61.2, so a button 90 high gets scale 0.68.
        // Two buttons at 36% and the two 5% margins leave at least 18% of the height between them.
        if (button && button->height() > backH * 0.36) button->setScale(backH * 0.36 / button->height());
    }
    // Even places are in the grid's left column, so their buttons go to the left of the tile and
    // the others to the right, away from the neighbouring column.
    const bool left = index_ % 2 == 0;
    if (yes_) {
        yes_->setX(left ? -yes_->width() : backW);
        yes_->setY(backH * 0.05);
        yes_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onConfirm(); });
        addChild(yes_);
    }
    if (no_) {
        no_->setX(left ? -no_->width() : backW);
        no_->setY(backH * 0.95 - no_->height());
        no_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onCancel(); });
        addChild(no_);
    }
    showButtons(false);
}

// Four bars form the frame, each lying inside the given size. At w = 162, h = 170 and a rim of 6,
// the bottom bar starts at y 164 and the right one at x 156.
void StoreItemRenderer::addFrame(double w, double h) {
    const double rim = 3 * CommonConstants::ASSETS_SCALE_FACTOR;
    frame_ = std::make_shared<platform::Sprite>();
    frame_->setTouchable(false);
    frame_->setVisible(false);
    const platform::Rectangle edges[] = {{0, 0, w, rim}, {0, h - rim, w, rim}, {0, 0, rim, h}, {w - rim, 0, rim, h}};
    for (const auto& edge : edges) {
        auto bar = std::make_shared<platform::Quad>(edge.width, edge.height, FRAME_COLOR);
        bar->setPosition(edge.x, edge.y);
        frame_->addChild(bar);
    }
    addChild(frame_);
}

void StoreItemRenderer::addNameWord(const std::string& unitKey, double backW, double backH) {
    // Starting at 8% with a width of 84% leaves equal margins on both sides.
    name_ = wordLabel(NAME_WORD_PREFIX + unitKey, backW * 0.84, backH * 0.17, backH * 0.15);
    name_->setPosition(backW * 0.08, backH * 0.04);
    addChild(name_);
}

// The count alone does not say what it counts: "hits" follows it.
void StoreItemRenderer::addHitsWord(double backW, double backH) {
    auto info = technicInfo_->getBounds(this);
    if (const auto& caption = technicInfo_->caption()) {
        // The caption's box runs far past its digits: the word follows the digits.
        const auto digits = caption->textBounds();
        // Moves the right edge to the end of the digits, converted from the caption's coordinates
        // to the tile's, so that info.right() below is where the number ends.
        info.width = caption->getTransformationMatrix(this).transformPoint({digits.right(), 0}).x - info.x;
    }
    const double left = info.right() + backW * 0.03;
    // With no room before the 92% mark the word is left out and hitsWord_ stays null. For a tile
    // 100 wide, digits ending at 90 put left at 93, which is too far.
    if (left >= backW * 0.92) return;
    hitsWord_ = wordLabel(HITS_WORD, backW * 0.92 - left, backH * 0.14, backH * 0.12);
    hitsWord_->setHAlign(platform::HAlign::Left);
    hitsWord_->setPosition(left, info.y + (info.height - backH * 0.14) * 0.5);
    addChild(hitsWord_);
}

// The checks matter for tiles with an unknown key, which have no confirm or cancel, and for
// missing pictures.
void StoreItemRenderer::showButtons(bool visible) {
    if (yes_) yes_->setVisible(visible);
    if (no_) no_->setVisible(visible);
    if (highlight_) highlight_->setVisible(visible);
    if (frame_) frame_->setVisible(visible);
}

void StoreItemRenderer::onBack() {
    if (destroyed_ || waiting_) return;
    // A listener may drop the last reference to the tile during the dispatch; this one holds it
    // until the method ends.
    auto keep = shared_from_this();
    // The tile does not mark itself selected here: the grid does so through setSelect, after
    // clearing the previous tile.
    dispatchEventWith(StoreItemRendererEvents::SELECTED, false, StoreTileData{key_, index_});
    StoreReport::sound("itemSelect");
}

void StoreItemRenderer::setSelect(bool selected) {
    if (destroyed_ || selected == selected_) return;
    selected_ = selected;
    showButtons(selected);
}

void StoreItemRenderer::onCancel() {
    if (destroyed_) return;
    // The grid is not told. Clearing the flag is enough for the next tap to work, since setSelect
    // ignores a call that changes nothing.
    selected_ = false;
    showButtons(false);
    StoreReport::sound("itemCancel");
}

void StoreItemRenderer::onConfirm() {
    if (destroyed_ || waiting_) return;
    StoreReport::sound("itemBuy");
    if (drawnFree_ && video_ != nullptr && video_->isViewAdLoaded()) {
        startVideo();
        return;
    }
    // Full price: a tile drawn at full price, or a free one whose video has gone meanwhile.
    finishPurchase(price_);
}

void StoreItemRenderer::startVideo() {
    auto keep = shared_from_this();
    // Set before the dispatch, so a tap or confirm arriving from a listener is already refused.
    waiting_ = true;
    dispatchEventWith(StoreItemRendererEvents::WAITING_FOR_AD);
    // Lets the grid select this tile again after a wait that brought no reward.
    selected_ = false;
    showButtons(false);
    // The service can outlive the tile. The captured weak pointer expires with life_, so the
    // listener checks it before touching this.
    std::weak_ptr<int> life = life_;
    for (const std::string* type : kVideoEvents) {
        video_->addEventListener(*type, this, [this, life](platform::Event& e) {
            if (!life.expired()) onVideoEvent(e);
        });
    }
    // Comes after the subscriptions, so an event sent while the video is being started is not
    // missed.
    video_->showViewAd();
}

void StoreItemRenderer::onVideoEvent(const platform::Event& event) {
    if (destroyed_ || !waiting_) return;
    const auto* ad = event.dataAs<AdEventData>();
    // Events without ad data are ignored too, and the wait goes on.
    if (ad == nullptr || ad->message != IRewardedVideo::RESCUE_ZONE) return;  // another zone's video
    const std::string& type = event.type();
    if (type == AdEvent::EVENT_REWARD_CONFIRM) {
        auto keep = shared_from_this();
        // Ending the wait first clears waiting_ and unsubscribes, so the stop event that may
        // follow, or a second confirmation, cannot produce another request.
        endWait();
        finishPurchase(0);
    } else if (type == AdEvent::EVENT_AD_STOPPED || type == AdEvent::EVENT_AD_FAILED || type == AdEvent::EVENT_ERROR) {
        auto keep = shared_from_this();
        endWait();
    }
    // Started and clicked: the video goes on.
}

void StoreItemRenderer::endWait() {
    if (!waiting_) return;
    // Cleared before END_AD goes out, so a listener that leads back here returns at the check
    // above.
    waiting_ = false;
    if (video_ != nullptr) video_->removeAllListeners(this);
    dispatchEventWith(StoreItemRendererEvents::END_AD);
}

void StoreItemRenderer::finishPurchase(int price) {
    // Checked again because an END_AD listener, run by endWait just before, may have destroyed the
    // tile.
    if (destroyed_ || isDisposed()) return;
    IAnalyticsObject context = StoreReport::context("InGameStore", "PurchaseVirtual", "Consumable");
    context.sku = key_;
    context.itemName = key_;
    context.quantity = 1;
    context.levelInGame = levelText_;
    StoreItemPressData press;
    press.key = key_;
    press.price = price;
    // The press data shares ownership of its own copy of the context, which can outlive this call.
    press.analyticsObj = std::make_shared<IAnalyticsObject>(context);
    auto keep = shared_from_this();
    dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, press);
}

void StoreItemRenderer::clear() {
    // Drops the video subscriptions along with the parts, so a pending video no longer reports to
    // this tile. The key and index stay until the next draw overwrites them, and the level text is
    // kept.
    if (video_ != nullptr) video_->removeAllListeners(this);
    waiting_ = false;
    selected_ = false;
    drawnFree_ = false;
    price_ = 0;
    drop(back_);
    drop(yes_);
    drop(no_);
    drop(technicInfo_);
    drop(title_);
    drop(icon_);
    drop(freeMessage_);
    drop(highlight_);
    drop(frame_);
    drop(name_);
    drop(hitsWord_);
}

}  // namespace quorvale
