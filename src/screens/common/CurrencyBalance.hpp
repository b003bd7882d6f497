#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/api/IAnalyticsObject.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

class Button;

// What a coin balance sends when its add button is tapped and it does not open the coin store itself.
struct CurrencyBalanceEvent {
    // The type is spelled this way on purpose: hosts listen for exactly this text.
    static inline const std::string PRESS = "preess";
};

// The data of CurrencyBalanceEvent::PRESS: the context the host gave the widget, unchanged.
struct CurrencyBalanceEventData {
    std::shared_ptr<IAnalyticsObject> analyticsObj;
};

// The player's soft coins over a background picture, kept up to date with the inventory, with an
// optional add-coins button that opens the coin store (or, without automatic opening, asks the gate
// whether it may and then sends CurrencyBalanceEvent::PRESS). Make it with make(); it takes touches.
// The host places, scales and destroys it.
class CurrencyBalance : public IconWithTextSprite {
public:
    static inline const std::string FONT = "balance";
    static inline const std::string COINS_KEY = "currency-soft";
    static inline const std::string DEFAULT_BUTTON = "btn_add_normal";
    static inline const std::string DEFAULT_BACK = "balance_Back_rageMeter";
    static inline const std::string CLICK_SOUND = "btn_click";
    static constexpr std::uint32_t COLOR = 0xFFFFFF;

    explicit CurrencyBalance(bool withButton = true, bool autoShowInAppPanel = true,
                             std::string btnUpTextureName = DEFAULT_BUTTON, std::string btnDownTextureName = {},
                             std::string backTextureName = DEFAULT_BACK,
                             std::shared_ptr<IAnalyticsObject> obj = nullptr);
    ~CurrencyBalance() override;

    // Builds the widget (the constructor's arguments) and makes it touchable.
    template <class... Args>
    static std::shared_ptr<CurrencyBalance> make(Args&&... args) {
        auto widget = IconWithTextSprite::create<CurrencyBalance>(std::forward<Args>(args)...);
        widget->setTouchable(true);
        return widget;
    }

    // Shows the text read as a whole number, digits grouped by three with commas ("1,234,567").
    void setCoinText(const std::string& text);
    // True: the button stops reacting to taps; false: it reacts again. Nothing without a button.
    void lockClick(bool value);
    bool clickLocked() const { return clickLocked_; }

    const std::shared_ptr<Button>& addButton() const { return button_; }
    bool following() const { return following_; }

    // Stops following the inventory and the button and disposes the parts. Called again, nothing.
    void destroy() override;
    void dispose() override;

protected:
    void drawText() override;
    void align() override;

private:
    static std::string initialCoins();
    void follow();
    void unfollow();
    void onButton();

    bool withButton_;
    bool autoShowInAppPanel_;
    bool clickLocked_ = false;
    bool following_ = false;
    bool destroyed_ = false;
    std::string upName_;
    std::string downName_;
    std::shared_ptr<IAnalyticsObject> obj_;
    std::shared_ptr<Button> button_;
};

}  // namespace quorvale
