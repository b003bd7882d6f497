#include "screens/rage/RageBuyButton.hpp"

#include "app/api/IStore.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/Sprite.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/NamedImage.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

RageBuyButton::RageBuyButton(std::string icon, int cost, std::string fontPrefix, std::string defaultSkin,
                             std::string downSkin)
    : DefaultBuyButton(std::move(icon), cost, std::move(fontPrefix), std::move(defaultSkin), std::move(downSkin)) {}

void RageBuyButton::drawBuyButton(const std::string& iconAsset, int cost) {
    priceText_ = Utils::formatScore(cost);
    auto up = drawSkin(defaultSkinName_, iconAsset, upStateItems_, upDigits_);
    auto down = drawSkin(downSkinName_, iconAsset, downStateItems_, downDigits_);
    setDefaultSkin(up);
    if (down) setDownSkin(down);
}

std::shared_ptr<platform::DisplayObject> RageBuyButton::drawSkin(
    const std::string& skinName, const std::string& iconAsset,
    std::vector<std::shared_ptr<platform::DisplayObject>>& items, std::shared_ptr<KivTextureTextField>& digits) {
    auto skinImage = namedImage(skinName);
    if (!skinImage) return nullptr;
    auto skin = std::make_shared<platform::Sprite>();
    skin->addChild(skinImage);
    items.push_back(skinImage);
    const double w = skinImage->width();
    const double h = skinImage->height();
    if (auto icon = namedImage(iconAsset)) {
        icon->setPosition((w - icon->width()) * 0.5, 0.1 * h);
        skin->addChild(icon);
        items.push_back(icon);
    }
    if (auto coin = namedImage(iconPrice_)) {
        coin->setName(iconPrice_);
        coin->setPosition(0.1 * w, 0.7 * h - coin->height() * 0.5);
        skin->addChild(coin);
        items.push_back(coin);
    }
    std::vector<std::string> chars;
    std::vector<std::string> textures;
    for (char d = '0'; d <= '9'; ++d) {
        chars.emplace_back(1, d);
        textures.push_back(fontPrefix_ + d);
    }
    chars.insert(chars.end(), {",", "."});
    textures.insert(textures.end(), {fontPrefix_ + "zpt", fontPrefix_ + "point"});
    digits = std::make_shared<KivTextureTextField>(chars, textures, priceText_);
    digits->setTouchable(false);
    skin->addChild(digits);
    items.push_back(digits);
    placePrice(skin, *digits);
    return skin;
}

void RageBuyButton::placePrice(const std::shared_ptr<platform::DisplayObject>& skin,
                               KivTextureTextField& digits) const {
    auto* sprite = dynamic_cast<platform::Sprite*>(skin.get());
    if (sprite == nullptr || sprite->numChildren() == 0) return;
    const double h = sprite->getChildAt(0)->height();
    double left = 0.1 * sprite->getChildAt(0)->width();
    if (auto coin = sprite->getChildByName(iconPrice_)) left = coin->x() + 1.1 * coin->width();
    digits.setPosition(left, 0.7 * h - digits.textureHeight() * 0.5);
}

void RageBuyButton::setPrice(int cost) {
    priceText_ = Utils::formatScore(cost);
    if (upDigits_) {
        upDigits_->setText(priceText_);
        placePrice(defaultSkin(), *upDigits_);
    }
    if (downDigits_) {
        downDigits_->setText(priceText_);
        placePrice(downSkin(), *downDigits_);
    }
}

InfinityBuyButton::InfinityBuyButton(std::string icon, int cost, std::string fontPrefix, std::string defaultSkin,
                                     std::string downSkin)
    : RageBuyButton(std::move(icon), cost, std::move(fontPrefix), std::move(defaultSkin), std::move(downSkin)) {}

InfinityBuyButton::~InfinityBuyButton() {
    if (!following_) return;
    if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
}

void InfinityBuyButton::drawBuyButton(const std::string& iconAsset, int cost) {
    RageBuyButton::drawBuyButton(iconAsset, cost);
    IStore* store = CommonManager::instance().store();
    if (store == nullptr || following_) return;
    following_ = true;
    store->addEventListener(StoreEvent::COST_UPDATED + UNIT, this, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<CostUpdatedData>()) setPrice(data->quantity);
    });
}

void InfinityBuyButton::destroy() {
    if (following_) {
        following_ = false;
        if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
    }
    RageBuyButton::destroy();
}

}  // namespace quorvale
