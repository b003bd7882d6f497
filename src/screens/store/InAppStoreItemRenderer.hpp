#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/display/TextField.hpp"
#include "screens/store/StoreItemRendererEvents.hpp"
#include "screens/store/StoreTile.hpp"

namespace quorvale {

class Button;
class DiscrountVidget;
class IAppPurchaseAPI;
class InAppStoreItemTitle;

// One coin-pack tile of the coin store: background button, pack icon, coins, the billing service's
// price text, and on the fourth tile (index 3) the bonus badge. A tap sends PRESS_PURCHASE with the
// tile's StoreTileData at once; there is no selection. A pack the billing client does not describe
// shows only the background and ignores taps.
class InAppStoreItemRenderer : public StoreTile {
public:
    static inline const std::string BACK = "shop_option_coinBase";
    static inline const std::string PRICE_FONT = "inappPrice";
    static constexpr int BADGE_INDEX = 3;
    // The most of the tile's width the amount and the bonus badge take.
    static constexpr double TITLE_SHARE = 0.86;
    static constexpr double BADGE_SHARE = 0.5;
    static constexpr double BADGE_ROTATION = -0.16 * 3.14159265358979323846;

    explicit InAppStoreItemRenderer(const IAppPurchaseAPI* client);
    ~InAppStoreItemRenderer() override = default;

    void setSelect(bool) override {}

    const std::shared_ptr<Button>& back() const { return back_; }
    const std::shared_ptr<platform::TextField>& cost() const { return cost_; }
    const std::shared_ptr<InAppStoreItemTitle>& title() const { return title_; }
    const std::shared_ptr<DiscrountVidget>& discount() const { return discount_; }

private:
    void draw(const StoreTileData& item) override;
    void clear() override;
    void placeTitle(double w, double h);

    const IAppPurchaseAPI* client_;
    StoreTileData item_;
    std::shared_ptr<Button> back_;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<platform::TextField> cost_;
    std::shared_ptr<InAppStoreItemTitle> title_;
    std::shared_ptr<DiscrountVidget> discount_;
};

}  // namespace quorvale
