#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Timer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/buttons/DefaultBuyButton.hpp"

namespace quorvale {

class KivTextureTextField;

struct LockEvent {
    // Sent by a lock on itself when its buy button is pressed; no data.
    static inline const std::string PURCHASE_UNLOCK = "LockEvent.purchaseUnlock";
};

// The star counter of a lock: "owned/required" in white digit pictures, with a red copy of the owned
// count on the same spot, hidden until blink() makes it flash every BLINK_MS.
class LockBlikingText : public platform::Sprite {
public:
    static inline const std::string DIGITS = "DomCasualStd/000";
    static inline const std::string RED_DIGITS = "DomCasualStdRed/000";
    static inline const std::string SLASH = "DomCasualStd/0010";
    static constexpr std::uint64_t BLINK_MS = 200;

    LockBlikingText();
    ~LockBlikingText() override;

    // Ignored when empty.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void blink();
    bool blinking() const { return timer_ != nullptr; }
    void destroy();

    const std::shared_ptr<KivTextureTextField>& field() const { return field_; }
    const std::shared_ptr<KivTextureTextField>& redField() const { return red_; }

private:
    std::string text_;
    std::shared_ptr<KivTextureTextField> field_;
    std::shared_ptr<KivTextureTextField> red_;
    std::unique_ptr<platform::Timer> timer_;
};

// The price button of a floor: the lock picture over the skin, the coin icon and the price in black
// digit pictures ("1,250").
class UnlockFloorBuyButton : public DefaultBuyButton {
public:
    static inline const std::string DIGITS = "DomCasualStd - Black/000";

    UnlockFloorBuyButton(std::string unitKey, int cost, std::string upSkin, std::string downSkin,
                         std::string priceIcon);

protected:
    void drawBuyButton(const std::string& iconAsset, int cost) override;

private:
    std::vector<std::shared_ptr<platform::DisplayObject>> drawSkin(const std::string& skin, const std::string& unit,
                                                                   int cost, std::shared_ptr<platform::Sprite>& out);
};

// What covers a locked floor: the star icon and the counter of owned and required stars, centred on
// the origin, and, when the floor is for sale, the buy button below. Make it with create<>(), which
// runs the drawing hook with the subclass's version.
class Lock : public platform::Sprite {
public:
    static inline const std::string STAR = "levelSelect_stage_star";
    static inline const std::string UNIT = "levelSelect_lock";
    static inline const std::string BUY_UP = "btn_unlock_floor_buy_normal";
    static inline const std::string BUY_DOWN = "btn_unlock_floor_buy_press";
    static inline const std::string PRICE_ICON = "levelSelect_icon_coin";
    static inline const std::string CLICK_SOUND = "btn_click";

    explicit Lock(int requiredStars = 0) : requiredStars_(requiredStars) {}
    ~Lock() override;

    template <class T = Lock, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto lock = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<Lock*>(lock.get())->init();
        return lock;
    }

    void showBuyButton(bool offered, int price = 100);
    void highlight();
    // The height the tile keeps in view.
    virtual double lockHeight() const;
    virtual void destroy();

    int requiredStars() const { return requiredStars_; }
    int price() const { return price_; }
    bool offered() const { return offered_; }
    const std::shared_ptr<LockBlikingText>& counter() const { return counter_; }
    const std::shared_ptr<UnlockFloorBuyButton>& buyButton() const { return buyButton_; }

protected:
    void init() { draw(); }
    virtual void draw();

    bool destroyed_ = false;

private:
    int requiredStars_;
    int price_ = 0;
    bool offered_ = false;
    std::shared_ptr<platform::Image> star_;
    std::shared_ptr<LockBlikingText> counter_;
    std::shared_ptr<UnlockFloorBuyButton> buyButton_;
};

}  // namespace quorvale
