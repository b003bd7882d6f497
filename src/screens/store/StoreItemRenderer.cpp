#include "screens/store/StoreItemRenderer.hpp"

#include <algorithm>

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "engine/level/SwordConfig.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/PurchasableItem.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/store/IRewardedVideo.hpp"
#include "screens/store/StoreItemList.hpp"
#include "screens/store/StoreLabel.hpp"
#include "screens/store/StoreReport.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

namespace {

const std::string* const kVideoEvents[] = {&AdEvent::EVENT_AD_CLICKED,     &AdEvent::EVENT_AD_FAILED,
                                           &AdEvent::EVENT_REWARD_CONFIRM, &AdEvent::EVENT_ERROR,
                                           &AdEvent::EVENT_AD_STARTED,     &AdEvent::EVENT_AD_STOPPED};

}  // namespace

StoreItemRenderer::StoreItemRenderer(IRewardedVideo* video, std::string levelText)
    : _video(video), _levelText(std::move(levelText)) {}

// The video service may be gone by now: the listeners left behind only find their guard expired.
StoreItemRenderer::~StoreItemRenderer() = default;

std::string StoreItemRenderer::infoText(const engine::SwordConfig& sword) {
    if (!sword.isTimed) return std::to_string(sword.hits);
    const int time = std::max(0, sword.time);
    const int seconds = time % 60;
    return std::to_string(time / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void StoreItemRenderer::draw(const StoreTileData& item) {
    _key = item.key;
    _index = item.index;
    const double tileW = StoreItemList::TILE_WIDTH();
    const double tileH = StoreItemList::TILE_HEIGHT();
    _back = imageButton(BACK, BACK_PRESS);
    if (_back) addChild(_back);
    const auto& registry = CommonManager::instance();
    const IStore* store = registry.store();
    const PurchasableItem* unit = store != nullptr && !_key.empty() ? store->getPuItem(_key) : nullptr;
    // A key the store does not sell shows only the background and does nothing.
    if (unit == nullptr) return;
    const double backW = _back ? _back->width() : tileW;
    const double backH = _back ? _back->height() : tileH;

    _icon = addIcon(unit->icon().empty() ? unit->key() : unit->icon(), backW, backH);

    const IConfigsManager* configs = registry.configsManager();
    const engine::SwordConfig* sword = configs != nullptr ? configs->getSwordConfig(unit->key()) : nullptr;
    if (sword != nullptr) {
        _technicInfo = sword->isTimed
                           ? IconWithTextSprite::create<StoreItemInfo>(ICON_TIME, infoText(*sword), FONT_TIME)
                           : IconWithTextSprite::create<StoreItemInfo>(ICON_HIT, infoText(*sword), FONT_HIT);
        _technicInfo->setPosition(backW * 0.16, backH * 0.14);
        addChild(_technicInfo);
    }

    _price = std::max(0, unit->getCost(CatalogItemKey::CURRENCY_SOFT));
    _title = IconWithTextSprite::create<StoreItemTitle>(Utils::formatScore(_price));
    _title->setPosition(backW * 0.16, backH * 0.84);
    addChild(_title);

    if (_back) _back->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onBack(); });

    _drawnFree = sword != nullptr && sword->key == VIDEO_OFFER_KEY && _video != nullptr && _video->isViewAdLoaded();
    if (_drawnFree) {
        _freeMessage = namedImage(FREE_BADGE);
        if (_freeMessage) {
            _freeMessage->setScale(FREE_BADGE_SCALE);
            _freeMessage->setPosition(-_freeMessage->width() * 0.35, backH - _freeMessage->height() * 0.55);
            _freeMessage->setTouchable(false);
            addChild(_freeMessage);
        }
    }

    _yes = imageButton(CONFIRM);
    _no = imageButton(CANCEL);
    // The confirm and cancel pictures are shared with the prompts: here each takes at most a good third
    // of the tile's side, so the two stack beside it without overlapping.
    for (const auto& button : {_yes, _no}) {
        if (button && button->height() > backH * 0.36) button->setScale(backH * 0.36 / button->height());
    }
    const bool left = _index % 2 == 0;
    if (_yes) {
        _yes->setX(left ? -_yes->width() : backW);
        _yes->setY(backH * 0.05);
        _yes->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onConfirm(); });
        addChild(_yes);
    }
    if (_no) {
        _no->setX(left ? -_no->width() : backW);
        _no->setY(backH * 0.95 - _no->height());
        _no->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onCancel(); });
        addChild(_no);
    }
    showButtons(false);
}

void StoreItemRenderer::showButtons(bool visible) {
    if (_yes) _yes->setVisible(visible);
    if (_no) _no->setVisible(visible);
}

void StoreItemRenderer::onBack() {
    if (_destroyed || _waiting) return;
    auto keep = shared_from_this();
    dispatchEventWith(StoreItemRendererEvents::SELECTED, false, StoreTileData{_key, _index});
    StoreReport::sound("itemSelect");
}

void StoreItemRenderer::setSelect(bool selected) {
    if (_destroyed || selected == _selected) return;
    _selected = selected;
    showButtons(selected);
}

void StoreItemRenderer::onCancel() {
    if (_destroyed) return;
    _selected = false;
    showButtons(false);
    StoreReport::sound("itemCancel");
}

void StoreItemRenderer::onConfirm() {
    if (_destroyed || _waiting) return;
    StoreReport::sound("itemBuy");
    if (_drawnFree && _video != nullptr && _video->isViewAdLoaded()) {
        startVideo();
        return;
    }
    // Full price: a tile drawn at full price, or a free one whose video has gone meanwhile.
    finishPurchase(_price);
}

void StoreItemRenderer::startVideo() {
    auto keep = shared_from_this();
    _waiting = true;
    dispatchEventWith(StoreItemRendererEvents::WAITING_FOR_AD);
    _selected = false;
    showButtons(false);
    std::weak_ptr<int> life = life_;
    for (const std::string* type : kVideoEvents) {
        _video->addEventListener(*type, this, [this, life](platform::Event& e) {
            if (!life.expired()) onVideoEvent(e);
        });
    }
    _video->showViewAd();
}

void StoreItemRenderer::onVideoEvent(const platform::Event& event) {
    if (_destroyed || !_waiting) return;
    const auto* ad = event.dataAs<AdEventData>();
    if (ad == nullptr || ad->message != IRewardedVideo::RESCUE_ZONE) return;  // another zone's video
    const std::string& type = event.type();
    if (type == AdEvent::EVENT_REWARD_CONFIRM) {
        auto keep = shared_from_this();
        endWait();
        finishPurchase(0);
    } else if (type == AdEvent::EVENT_AD_STOPPED || type == AdEvent::EVENT_AD_FAILED || type == AdEvent::EVENT_ERROR) {
        auto keep = shared_from_this();
        endWait();
    }
    // Started and clicked: the video goes on.
}

void StoreItemRenderer::endWait() {
    if (!_waiting) return;
    _waiting = false;
    if (_video != nullptr) _video->removeAllListeners(this);
    dispatchEventWith(StoreItemRendererEvents::END_AD);
}

void StoreItemRenderer::finishPurchase(int price) {
    if (_destroyed || isDisposed()) return;
    IAnalyticsObject context = StoreReport::context("InGameStore", "PurchaseVirtual", "Consumable");
    context.sku = _key;
    context.itemName = _key;
    context.quantity = 1;
    context.levelInGame = _levelText;
    StoreItemPressData press;
    press.key = _key;
    press.price = price;
    press.analyticsObj = std::make_shared<IAnalyticsObject>(context);
    auto keep = shared_from_this();
    dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, press);
}

void StoreItemRenderer::clear() {
    if (_video != nullptr) _video->removeAllListeners(this);
    _waiting = false;
    _selected = false;
    _drawnFree = false;
    _price = 0;
    drop(_back);
    drop(_yes);
    drop(_no);
    drop(_technicInfo);
    drop(_title);
    drop(_icon);
    drop(_freeMessage);
}

}  // namespace quorvale
