/*
 * Draws what lies over a locked floor: a star icon with a counter, and a price button that can be
 * added, replaced or taken away later. Lock::draw() has to run before showBuyButton(), because the
 * button is placed under the finished counter. A press on the button travels outwards as a
 * LockEvent, and the purchase itself is left to whoever listens. Each class that starts a timer or
 * adds listeners here takes them down in its own destroy().
 */
#include "screens/levelselect/Lock.hpp"

#include <algorithm>

#include "app/api/ISoundManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/common/NamedImage.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

namespace {

double assetScale() { return CommonConstants::ASSETS_SCALE_FACTOR; }

// This list and digitTextures() are matched by position, so the extra characters and the extra
// textures must be given in the same order and number. Index 7 is "7" in both, and the first extra
// has index 10.
std::vector<std::string> digitChars(const std::vector<std::string>& extra) {
    std::vector<std::string> chars;
    for (char c = '0'; c <= '9'; ++c) chars.emplace_back(1, c);
    chars.insert(chars.end(), extra.begin(), extra.end());
    return chars;
}

std::vector<std::string> digitTextures(const std::string& prefix, const std::vector<std::string>& extra) {
    std::vector<std::string> names;
    for (char c = '0'; c <= '9'; ++c) names.push_back(prefix + c);
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

}  // namespace

// ---- counter

LockBlikingText::LockBlikingText() {
    setTouchable(false);
    field_ = std::make_shared<KivTextureTextField>(digitChars({"/"}), digitTextures(DIGITS, {SLASH}), "", 0.5);
    red_ = std::make_shared<KivTextureTextField>(digitChars({"/"}), digitTextures(RED_DIGITS, {SLASH}), "", 0.5);
    red_->setVisible(false);
    addChild(field_);
    // Added after the white field, so the red copy lies on top and covers the owned count when
    // visible.
    addChild(red_);
}

LockBlikingText::~LockBlikingText() { destroy(); }

void LockBlikingText::setText(const std::string& text) {
    // An empty text leaves the old one standing. The two fields are created and dropped together,
    // so testing one is enough.
    if (text.empty() || !field_) return;
    text_ = text;
    field_->setText(text);
    // "12/40" gives "12" in red. Without a slash find() returns npos, and substr() then copies the
    // whole text.
    red_->setText(text.substr(0, text.find('/')));
}

void LockBlikingText::blink() {
    // A second call while the timer exists does nothing, so the flashing keeps its rhythm and only
    // one timer runs. Nothing but destroy() ends it.
    if (timer_ || !red_) return;
    timer_ = std::make_unique<platform::Timer>(BLINK_MS);
    timer_->addEventListener(platform::Timer::TIMER, this, [this](platform::Event&) {
        if (red_) red_->setVisible(!red_->visible());
    });
    timer_->start();
}

void LockBlikingText::destroy() {
    // The timer goes first, since its listener uses this object and the red field. Everything is
    // reset on the way, so the run from the destructor after an explicit destroy() finds nothing
    // left to do.
    if (timer_) {
        timer_->stop();
        timer_->removeEventListener(platform::Timer::TIMER, this);
        timer_.reset();
    }
    for (auto* field : {&field_, &red_}) {
        if (!*field) continue;
        (*field)->destroy();
        (*field)->removeFromParent(true);
        field->reset();
    }
}

// ---- buy button

UnlockFloorBuyButton::UnlockFloorBuyButton(std::string unitKey, int cost, std::string upSkin, std::string downSkin,
                                           std::string priceIcon)
    : DefaultBuyButton(std::move(unitKey), cost, DIGITS, std::move(upSkin), std::move(downSkin), std::move(priceIcon)) {
}

std::vector<std::shared_ptr<platform::DisplayObject>> UnlockFloorBuyButton::drawSkin(
    const std::string& skinName, const std::string& unit, int cost, std::shared_ptr<platform::Sprite>& out) {
    std::vector<std::shared_ptr<platform::DisplayObject>> items;
    // Set before the skin is looked up, so the caller gets a sprite even when the picture is
    // missing; it is then empty, and so is the returned list.
    out = std::make_shared<platform::Sprite>();
    auto skin = namedImage(skinName);
    if (!skin) return items;
    out->addChild(skin);
    items.push_back(skin);
    const double w = skin->width();
    const double h = skin->height();
    if (auto unitImage = namedImage(unit)) {
        unitImage->setPosition((w - unitImage->width()) * 0.5, h * 0.1);
        out->addChild(unitImage);
        items.push_back(unitImage);
    }
    auto icon = namedImage(iconPrice_);
    const double iconWidth = icon ? icon->width() : 0.0;
    auto price = std::make_shared<KivTextureTextField>(
        digitChars({"/", ",", "."}),
        digitTextures(fontPrefix_, {fontPrefix_ + "10", fontPrefix_ + "11", fontPrefix_ + "12"}),
        Utils::formatScore(cost), 2.0);
    // A price wider than 60% of the skin is shrunk and a narrower one is never enlarged. On a skin
    // 200 wide the limit is 120, so a text of 150 gets the scale 0.8. The width test avoids a
    // division by zero.
    const double priceScale = price->textureWidth() > 0 ? std::min(1.0, w * 0.6 / price->textureWidth()) : 1.0;
    price->setScale(priceScale);
    const double centre = h * 0.6;
    const double iconX = w * 0.1;
    if (icon) {
        icon->setPosition(iconX, centre - icon->height() * 0.5);
        out->addChild(icon);
        items.push_back(icon);
    }
    // Without an icon iconWidth is 0 and the price moves left to iconX. Its height is multiplied
    // by the scale so that the shrunken text is still centred on the same line as the icon.
    price->setPosition(iconX + iconWidth * 1.1, centre - price->textureHeight() * priceScale * 0.5);
    out->addChild(price);
    items.push_back(price);
    return items;
}

void UnlockFloorBuyButton::drawBuyButton(const std::string& iconAsset, int cost) {
    std::shared_ptr<platform::Sprite> up;
    std::shared_ptr<platform::Sprite> down;
    // The up and down states each get their own sprite and pictures, and the two lists keep them
    // apart by state.
    upStateItems_ = drawSkin(defaultSkinName_, iconAsset, cost, up);
    downStateItems_ = drawSkin(downSkinName_, iconAsset, cost, down);
    setDefaultSkin(up);
    setDownSkin(down);
}

// ---- lock

Lock::~Lock() { destroy(); }

void Lock::draw() {
    const double s = assetScale();
    star_ = namedImage(STAR);
    counter_ = std::make_shared<LockBlikingText>();
    IUserInventory* inventory = CommonManager::instance().inventory();
    const int owned = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::STARS) : 0;
    // The text has to be set before the counter is measured below. Without an inventory the lock
    // shows 0 owned stars.
    counter_->setText(std::to_string(owned) + "/" + std::to_string(requiredStars_));
    const double starWidth = star_ ? star_->width() : 0.0;
    const double starHeight = star_ ? star_->height() : 0.0;
    const double counterWidth = counter_->field() ? counter_->field()->textureWidth() : 0.0;
    const double counterHeight = counter_->field() ? counter_->field()->textureHeight() : 0.0;
    const double gap = 4 * s;
    // Centres the row on x = 0. With a star 40 wide, a gap of 4 and a counter 60 wide, left is -52
    // and the counter starts at -8.
    const double left = -(starWidth + gap + counterWidth) * 0.5;
    const double rowHeight = std::max(starHeight, counterHeight);
    if (star_) {
        star_->setPosition(left, (rowHeight - starHeight) * 0.5);
        star_->setTouchable(false);
        addChild(star_);
    }
    counter_->setPosition(left + starWidth + gap, (rowHeight - counterHeight) * 0.5);
    addChild(counter_);
}

void Lock::showBuyButton(bool offered, int price) {
    if (destroyed_) return;
    offered_ = offered;
    price_ = price;
    // An existing button is taken down even when a new one follows, so a changed price means a new
    // button and there is never more than one.
    if (buyButton_) {
        buyButton_->removeEventListener(Button::TRIGGERED, this);
        buyButton_->destroy();
        buyButton_->removeFromParent(true);
        buyButton_.reset();
    }
    if (!offered) return;
    buyButton_ = DefaultBuyButton::create<UnlockFloorBuyButton>(UNIT, price, BUY_UP, BUY_DOWN, PRICE_ICON);
    // The bounds are taken in this lock's coordinates, the same ones the button is placed in.
    // Without a counter the button starts at 0.
    const double top = counter_ ? counter_->getBounds(this).bottom() + 6 * assetScale() : 0.0;
    buyButton_->setPosition(-buyButton_->width() * 0.5, top);
    buyButton_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) {
        if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->playSound(CLICK_SOUND);
        dispatchEventWith(LockEvent::PURCHASE_UNLOCK);
    });
    addChild(buyButton_);
}

void Lock::highlight() {
    // Before draw() and after destroy() there is no counter, and the call has no effect.
    if (counter_) counter_->blink();
}

// Measured from what is on the lock at the moment of the call, so ask again after showBuyButton().
double Lock::lockHeight() const { return height(); }

void Lock::destroy() {
    if (destroyed_) return;
    // Set before the cleanup. It also makes later showBuyButton() calls return at once, so no new
    // button can appear on a destroyed lock.
    destroyed_ = true;
    if (buyButton_) {
        buyButton_->removeEventListener(Button::TRIGGERED, this);
        buyButton_->destroy();
        buyButton_->removeFromParent(true);
        buyButton_.reset();
    }
    if (counter_) {
        // Stops the blinking timer even if someone else still holds the counter obtained from
        // counter().
        counter_->destroy();
        counter_->removeFromParent(true);
        counter_.reset();
    }
    if (star_) star_->removeFromParent(true);
    star_.reset();
}

}  // namespace quorvale
