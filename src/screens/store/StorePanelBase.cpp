#include "screens/store/StorePanelBase.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/store/MonkAnimation.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

std::string StorePanelBase::folder() {
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) + "x/panels/store";
}

void StorePanelBase::pushdAssetsToLoadQueue() {
    if (_assets != nullptr && !_assets->hasAtlas(ATLAS))
        _preloadAssetsList.emplace_back(std::filesystem::path(folder()));
}

void StorePanelBase::buildStore(StoreItemList::TileFactory makeTile, const std::vector<StoreTileData>& items) {
    panel_ = std::make_shared<platform::Sprite>();
    if (auto left = namedImage(PANEL_TEXTURE)) {
        auto right = namedImage(PANEL_TEXTURE);
        const double w = left->width();
        panelW_ = 2 * w - 3;
        panelH_ = left->height();
        right->setScaleX(-1);
        right->setX(2 * w - 3);
        panel_->addChild(left);
        panel_->addChild(right);
    }
    _backContainer->addChild(panel_);
    if (auto image = namedImage(CLOSE_TEXTURE)) {
        _btClose = std::make_shared<Button>();
        _btClose->setDefaultSkin(image);
        _backContainer->addChild(_btClose);
    }
    _list = std::make_shared<StoreItemList>(std::move(makeTile));
    _list->setDataProvider(items);
    _list->setPivot(StoreItemList::centreX(), StoreItemList::centreY());
    _backContainer->addChild(_list);
}

void StorePanelBase::addBalance(std::shared_ptr<CurrencyBalance> balance) {
    _currencyBalance = std::move(balance);
    if (_currencyBalance) _backContainer->addChild(_currencyBalance);
}

void StorePanelBase::addMonk() {
    _monk = KivFlumpQueueAnimation::create<MonkAnimation>();
    addChildAt(_monk, getChildIndex(_backContainer.get()) + 1);
    _monk->showByType(MonkAnimation::FALL);
}

void StorePanelBase::layOut(double f, double monkScale) {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    panel_->setScale(f);
    const double w = panelW_ * f;
    const double h = panelH_ * f;
    _backContainer->setPosition((W - w) * 0.5, H - h);
    if (_list) {
        _list->setScale(f);
        _list->setPosition(w * 0.5, h * 0.56);
    }
    if (_currencyBalance) {
        _currencyBalance->setScale(f);
        _currencyBalance->setPosition(w * 0.5, 22 * s * f);
    }
    if (_btClose) {
        _btClose->setScale(f);
        // Above the list's first row, which reaches up under the corner on a full list.
        double y = 8 * s * f;
        if (_list) y = std::min(y, _list->getBounds(_backContainer.get()).y - _btClose->height() - 2 * s * f);
        _btClose->setPosition(w - _btClose->width() - 10 * s * f, y);
    }
    if (_monk) {
        _monk->setScale(monkScale);
        _monk->setPosition(W * 0.5, H - h);
    }
}

void StorePanelBase::destroyParts() {
    if (_list) {
        _list->removeAllListeners(this);
        _list->destroy();
        _list->removeFromParent(true);
        _list.reset();
    }
    if (_currencyBalance) {
        _currencyBalance->removeAllListeners(this);
        _currencyBalance->destroy();
        _currencyBalance->removeFromParent(true);
        _currencyBalance.reset();
    }
    if (_monk) {
        _monk->destroy();
        _monk->removeFromParent(true);
        _monk.reset();
    }
}

void StorePanelBase::releaseStoreAssets() {
    auto& registry = CommonManager::instance();
    if (auto* flump = registry.flumpAnimation()) flump->disposeAnimator(MonkAnimation::LIBRARY);
    if (auto* assets = registry.assetManager()) assets->removeTextureAtlas(ATLAS);
}

}  // namespace quorvale
