#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/store/StoreItemList.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class CurrencyBalance;
class MonkAnimation;

// What the in-level store and the coin store share: the store folder (loaded while its atlas is not
// held), the wide panel of "shop_base" and its mirror image, the close button, a tile grid, a coin
// balance and the monk standing on the panel, and their layout. The panel, grid, balance and close
// button sit in the background container, so they move with the opening; the monk stands on the
// screen above it.
class StorePanelBase : public KivPanel {
public:
    static inline const std::string ATLAS = "store-panel";
    static inline const std::string PANEL_TEXTURE = "shop_base";
    static inline const std::string CLOSE_TEXTURE = "btn_close_normal";
    static inline const std::string OPEN_SOUND = "messageWindowOpen";
    static inline const std::string CLOSE_SOUND = "messageWindowClose";
    static inline const std::string BUY_SOUND = "storeBuyButton";
    // The folder of the store's atlas and monk library at the current asset scale.
    static std::string folder();

    const std::shared_ptr<StoreItemList>& grid() const { return list_; }
    const std::shared_ptr<CurrencyBalance>& balance() const { return currencyBalance_; }
    const std::shared_ptr<MonkAnimation>& monk() const { return monk_; }
    // The panel's size before scaling (0 without its picture).
    double panelWidth() const { return panelW_; }
    double panelHeight() const { return panelH_; }

protected:
    void pushdAssetsToLoadQueue() override;
    // The panel, the close button, then the grid of these items; the host then adds its balance with
    // addBalance() and the monk with addMonk().
    void buildStore(StoreItemList::TileFactory makeTile, const std::vector<StoreTileData>& items);
    void addBalance(std::shared_ptr<CurrencyBalance> balance);
    void addMonk();
    // Scales the panel by f, centres it and rests it on the bottom of the stage; the grid, balance and
    // close button are scaled by f and placed on it; the monk, scaled by monkScale, stands at the
    // stage's centre on the panel's top edge.
    void layOut(double f, double monkScale);
    // The panel the grid, balance and close button stand on.
    const std::shared_ptr<platform::Sprite>& panel() const { return panel_; }
    // Drops the grid's, balance's and monk's listeners and parts.
    void destroyParts();
    // Releases the store atlas and the monk library.
    static void releaseStoreAssets();

    // The two mirrored panel pictures.
    const std::shared_ptr<platform::Sprite>& panelPicture() const { return panel_; }

    std::shared_ptr<StoreItemList> list_;
    std::shared_ptr<CurrencyBalance> currencyBalance_;
    std::shared_ptr<MonkAnimation> monk_;

private:
    std::shared_ptr<platform::Sprite> panel_;
    double panelW_ = 0.0;
    double panelH_ = 0.0;
};

}  // namespace quorvale
