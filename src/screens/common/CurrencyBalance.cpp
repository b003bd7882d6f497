/*
 * Shows a coin count that follows the inventory through an event listener, and turns taps on the
 * optional button into a request to the store gate. The constructor reads the first balance and
 * subscribes; from then on each quantity change re-reads the inventory and passes through
 * setCoinText. A tap either opens the store through the gate or, once the gate agrees, is passed
 * to the host as an event. The listeners hold a bare pointer to the widget, so destroy() has to
 * remove them before the parts go.
 */
#include "screens/common/CurrencyBalance.hpp"

#include <cerrno>
#include <cstdlib>

#include "app/api/IInAppPurchaseManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "progress/gate/InAppStorePanelData.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/prompts/MessagePanel.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

namespace {

// Subscribing and unsubscribing must use the same event type, so both take it from here. It joins
// the quantity event's name and the coin key, which limits the listener to changes of that one
// item.
const std::string& changeType() {
    static const std::string type = UserInventoryEvent::QUANTITY_CHANGED + CurrencyBalance::COINS_KEY;
    return type;
}

// Before the gate is made (it comes once the first screen is open) the store cannot open: say so.
void showStoreUnavailable() {
    if (IKivPanelManager* panels = CommonManager::instance().panelManager())
        panels->addPopUp(std::make_shared<MessagePanel>(MessagePanelData{}), true, false);
}

}  // namespace

// initialCoins() runs while the base is still being constructed, before the members below exist;
// it is static and so cannot touch them.
CurrencyBalance::CurrencyBalance(bool withButton, bool autoShowInAppPanel, std::string btnUpTextureName,
                                 std::string btnDownTextureName, std::string backTextureName,
                                 std::shared_ptr<IAnalyticsObject> obj)
    : IconWithTextSprite(std::move(backTextureName), initialCoins(), COLOR, FONT, 100, 18),
      withButton_(withButton),
      autoShowInAppPanel_(autoShowInAppPanel),
      upName_(std::move(btnUpTextureName)),
      downName_(std::move(btnDownTextureName)),
      obj_(std::move(obj)) {
    follow();
}

// Covers a widget released without destroy(), whose listener would otherwise call into freed
// memory.
CurrencyBalance::~CurrencyBalance() { unfollow(); }

std::string CurrencyBalance::initialCoins() {
    IUserInventory* inventory = CommonManager::instance().inventory();
    return Utils::formatScore(inventory != nullptr ? inventory->getQuantity(COINS_KEY) : 0);
}

// Runs only from the constructor. A widget made while there is no inventory therefore stays at its
// initial 0, unless the host calls setCoinText, and following() stays false.
void CurrencyBalance::follow() {
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (inventory == nullptr) return;
    following_ = true;
    inventory->addEventListener(changeType(), this, [this](platform::Event&) {
        IUserInventory* current = CommonManager::instance().inventory();
        if (current != nullptr) setCoinText(std::to_string(current->getQuantity(COINS_KEY)));
    });
}

void CurrencyBalance::unfollow() {
    if (!following_) return;
    // Cleared first, so that the destructor finds nothing left to do after destroy().
    following_ = false;
    // The inventory the widget subscribed to is the registry's; it outlives every screen.
    if (IUserInventory* inventory = CommonManager::instance().inventory())
        inventory->removeEventListener(changeType(), this);
}

void CurrencyBalance::drawText() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    text_ = std::make_shared<platform::TextField>(w_ * s, h_ * s, std::string{}, font_, 15 * s, color_);
    text_->setHAlign(platform::HAlign::Center);
    text_->setTouchable(false);
    addChild(text_);
    if (!withButton_) return;
    button_ = std::make_shared<Button>();
    // A skin is set only when its texture is found. The default down name is empty, so namedImage
    // answers nullptr and the button gets no down skin.
    if (auto up = namedImage(upName_)) button_->setUpSkin(up);
    if (auto down = namedImage(downName_)) button_->setDownSkin(down);
    button_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onButton(); });
    addChild(button_);
}

// Lays the parts out around the widget's origin. With a background 100 wide, the picture starts at
// -50 with a button and at -60 without one, and the button starts at 30. The text is centred 5
// units right of the origin. The child order is set as well: picture at the back, button in front,
// so the text stays readable between them.
void CurrencyBalance::align() {
    const double backWidth = icon_ ? icon_->width() : 0.0;
    if (icon_) {
        icon_->setPosition(withButton_ ? -backWidth * 0.5 : -backWidth * 0.6, -icon_->height() * 0.5);
        setChildIndex(icon_.get(), 0);
    }
    if (text_) text_->setPosition(5 - text_->width() * 0.5, -text_->height() * 0.3);
    if (button_) {
        button_->setPosition(backWidth * 0.3, -button_->height() * 0.5);
        setChildIndex(button_.get(), numChildren() - 1);
    }
}

void CurrencyBalance::setCoinText(const std::string& text) {
    // Anything that is not a whole number reads as 0 rather than as a stale or garbled balance.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the first character it did not read, so "12x" and "1.5" fail the test
    // and show 0, while "1234567" shows as "1,234,567". A number too large for long long is caught
    // by errno, which strtoll sets but never resets; hence the clearing above.
    const bool whole = !text.empty() && end != nullptr && *end == '\0' && errno == 0;
    setText(Utils::formatScore(whole ? static_cast<double>(value) : 0.0));
}

// Without a button the flag stays as it was, so clickLocked() answers false however often a lock
// is asked for.
void CurrencyBalance::lockClick(bool value) {
    if (!button_ || value == clickLocked_) return;
    clickLocked_ = value;
    button_->setEnabled(!value);
}

void CurrencyBalance::onButton() {
    // The lock is tested here too, so a tap event that still arrives at a locked or destroyed
    // widget has no effect.
    if (destroyed_ || clickLocked_) return;
    auto& registry = CommonManager::instance();
    if (ISoundManager* sounds = registry.soundManager()) sounds->playSound(CLICK_SOUND);
    IInAppPurchaseManager* gate = registry.inAppManager();
    if (gate == nullptr) {
        showStoreUnavailable();
        return;
    }
    const auto keep = shared_from_this();  // a host may destroy the widget from its answer
    if (autoShowInAppPanel_) {
        InAppStorePanelData data;
        data.enterStoreReason = InAppStorePanelData::REASON_ADD_COINS;
        gate->showStore(data, obj_ ? *obj_ : IAnalyticsObject{});  // a refusal shows its own screen
        return;
    }
    // When the gate refuses, the host hears nothing; PRESS means that the store may be opened now.
    if (!gate->checkShowStore()) return;
    dispatchEventWith(CurrencyBalanceEvent::PRESS, false, CurrencyBalanceEventData{obj_});
}

// The flag is set before anything is released, so a nested or repeated call returns at once. The
// button's listener goes before the button itself, as it points back to this widget.
void CurrencyBalance::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    unfollow();
    if (button_) {
        button_->removeEventListener(Button::TRIGGERED, this);
        button_->destroy();
        button_->removeFromParent(true);
        button_.reset();
    }
    upName_.clear();
    downName_.clear();
    IconWithTextSprite::destroy();
}

// Disposing alone is enough: destroy() runs first and does nothing if the host has already called
// it.
void CurrencyBalance::dispose() {
    destroy();
    IconWithTextSprite::dispose();
}

}  // namespace quorvale
