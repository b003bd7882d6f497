/*
 * Builds, arranges and takes down the parts shared by store panels: a mirrored background, a close
 * button, the tile grid, and an optional balance and monk. buildStore must run before layOut,
 * which uses panel_ unchecked and works from the unscaled size stored in panelW_ and panelH_.
 * destroyParts takes down the grid, balance and monk, while releaseStoreAssets separately gives up
 * the atlas and the monk's animation library.
 */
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
    // The factor is cut to a whole number: 2 gives "assets/2x/panels/store".
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) + "x/panels/store";
}

void StorePanelBase::pushdAssetsToLoadQueue() {
    // The folder is queued only if an asset manager exists and does not hold the atlas yet.
    if (assets_ != nullptr && !assets_->hasAtlas(ATLAS))
        preloadAssetsList_.emplace_back(std::filesystem::path(folder()));
}

void StorePanelBase::buildStore(StoreItemList::TileFactory makeTile, const std::vector<StoreTileData>& items) {
    panel_ = std::make_shared<platform::Sprite>();
    if (auto left = namedImage(PANEL_TEXTURE)) {
        auto right = namedImage(PANEL_TEXTURE);
        const double w = left->width();
        panelW_ = 2 * w - 3;
        panelH_ = left->height();
        right->setScaleX(-1);
        // Mirroring makes the half extend leftwards from its x. With w = 200 it covers 197 to 397,
        // overlapping the left half by 3 units to hide the seam, hence the total width of 2 * w -
        // 3.
        right->setX(2 * w - 3);
        panel_->addChild(left);
        panel_->addChild(right);
    }
    backContainer_->addChild(panel_);
    if (auto image = namedImage(CLOSE_TEXTURE)) {
        btClose_ = std::make_shared<Button>();
        btClose_->setDefaultSkin(image);
        backContainer_->addChild(btClose_);
    }
    list_ = std::make_shared<StoreItemList>(std::move(makeTile));
    list_->setDataProvider(items);
    // With the pivot at the grid's centre, layOut can scale the list and place it by its middle.
    list_->setPivot(StoreItemList::centreX(), StoreItemList::centreY());
    backContainer_->addChild(list_);
}

void StorePanelBase::addBalance(std::shared_ptr<CurrencyBalance> balance) {
    currencyBalance_ = std::move(balance);
    if (currencyBalance_) backContainer_->addChild(currencyBalance_);
}

void StorePanelBase::addMonk() {
    monk_ = KivFlumpQueueAnimation::create<MonkAnimation>();
    // Placed directly above the store's container as its sibling, so the panel's scale and
    // position do not affect it.
    addChildAt(monk_, getChildIndex(backContainer_.get()) + 1);
    monk_->showByType(MonkAnimation::FALL);
}

void StorePanelBase::layOut(double f, double monkScale) {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    panel_->setScale(f);
    const double w = panelW_ * f;
    const double h = panelH_ * f;
    // Centres the panel and rests it on the stage's bottom. On a 640 by 960 stage, a 400 by 500
    // panel at f = 1.2 measures 480 by 600 and goes to (80, 360). The container itself is not
    // scaled, so each part below takes f in its own scale and offsets.
    backContainer_->setPosition((W - w) * 0.5, H - h);
    if (list_) {
        list_->setScale(f);
        list_->setPosition(w * 0.5, h * 0.56);
    }
    if (currencyBalance_) {
        currencyBalance_->setScale(f);
        currencyBalance_->setPosition(w * 0.5, 22 * s * f);
    }
    if (btClose_) {
        btClose_->setScale(f);
        // Above the list's first row, which reaches up under the corner on a full list.
        double y = 8 * s * f;
        // Needs the list already scaled and placed, as above, because its bounds are read here.
        // The minimum can only raise the button, never lower it.
        if (list_) y = std::min(y, list_->getBounds(backContainer_.get()).y - btClose_->height() - 2 * s * f);
        btClose_->setPosition(w - btClose_->width() - 10 * s * f, y);
    }
    if (monk_) {
        monk_->setScale(monkScale);
        // In this panel's own coordinates, the middle of the store's top edge.
        monk_->setPosition(W * 0.5, H - h);
    }
}

void StorePanelBase::destroyParts() {
    if (list_) {
        // Listeners go first, so nothing sent during the teardown comes back here. Each pointer is
        // reset at the end, which makes a second call do nothing.
        list_->removeAllListeners(this);
        list_->destroy();
        list_->removeFromParent(true);
        list_.reset();
    }
    if (currencyBalance_) {
        currencyBalance_->removeAllListeners(this);
        currencyBalance_->destroy();
        currencyBalance_->removeFromParent(true);
        currencyBalance_.reset();
    }
    if (monk_) {
        monk_->destroy();
        monk_->removeFromParent(true);
        monk_.reset();
    }
}

void StorePanelBase::releaseStoreAssets() {
    auto& registry = CommonManager::instance();
    if (auto* flump = registry.flumpAnimation()) flump->disposeAnimator(MonkAnimation::LIBRARY);
    // Once the atlas is gone, the check in pushdAssetsToLoadQueue queues the folder again for the
    // next store.
    if (auto* assets = registry.assetManager()) assets->removeTextureAtlas(ATLAS);
}

}  // namespace quorvale
