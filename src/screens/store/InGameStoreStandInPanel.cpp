/*
 * Fills a simple card with the level's weapons, the coin count and a Close button. buildContent()
 * records each listed weapon's price and button by key, and buyButton() and priceOf() answer from
 * those maps. A Buy press only sends an event from the screen; no coins or stock change here.
 */
#include "screens/store/InGameStoreStandInPanel.hpp"

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {

constexpr double kRowTop = 70;
constexpr double kRowHeight = 44;

}  // namespace

// The height leaves room for the footer: 120 + 44 * 5 + 40 = 380. Five rows end at 70 + 220 = 290,
// and the footer starts at 380 - 70 = 310.
InGameStoreStandInPanel::InGameStoreStandInPanel(const InGameStorePanelData& data)
    : StandInPanel(PanelNames::IN_GAME_STORE, "Weapons", COLOR, 520, 120 + kRowHeight * MAX_ROWS + 40),
      data_(data) {}

void InGameStoreStandInPanel::buildContent() {
    const auto& registry = CommonManager::instance();
    IStore* store = registry.store();
    double y = kRowTop;
    std::size_t rows = 0;
    for (const std::string& key : data_.storeItemsKeys()) {
        // prices_ also serves as the record of keys already listed, so a repeated key takes no
        // second row. Keys beyond MAX_ROWS get neither a row nor a price.
        if (rows == MAX_ROWS || prices_.count(key) != 0) continue;
        ++rows;
        // A negative price means not for sale, which is also the result when there is no store; a
        // price of 0 still gets a button.
        const std::int32_t price = store != nullptr ? store->getCost(key, CatalogItemKey::CURRENCY_SOFT) : -1;
        prices_[key] = price;
        addText(key, 24, y, 260, kRowHeight - 8, 18, TEXT_COLOR, platform::HAlign::Left);
        if (price >= 0) {
            addText(std::to_string(price), 290, y, 90, kRowHeight - 8, 20, TEXT_COLOR, platform::HAlign::Right);
            // The button keeps the price read at build time, so the event carries the amount the
            // player saw.
            buyButtons_[key] = addButton(BUY_LABEL, cardWidth() - 124, y, 100, kRowHeight - 8,
                                         [this, key, price] { press(key, price); });
        } else {
            addText(NOT_FOR_SALE, 290, y, 206, kRowHeight - 8, 18, TEXT_COLOR, platform::HAlign::Right);
        }
        y += kRowHeight;
    }
    if (rows == 0) addText("Nothing for sale here", 0, y, cardWidth(), 36, 22);
    IUserInventory* inventory = registry.inventory();
    const int coins = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT) : 0;
    addText("Coins " + std::to_string(coins), 24, cardHeight() - 70, 220, 50, 22, TEXT_COLOR, platform::HAlign::Left);
    addButton(CLOSE_LABEL, cardWidth() - 164, cardHeight() - 70, 140, 50, [this] { closeWith({}); });
}

void InGameStoreStandInPanel::press(const std::string& key, std::int32_t price) {
    StoreItemPressData data;
    data.key = key;
    data.price = price;
    data.analyticsObj = std::make_shared<IAnalyticsObject>();
    data.analyticsObj->location = "InGameStore";
    data.analyticsObj->type = "Purchase";
    data.analyticsObj->itemType = "Consumable";
    data.analyticsObj->itemName = key;
    data.analyticsObj->addGamePlayId = true;
    // A listener may remove the screen during the dispatch, so this reference keeps it alive until
    // the call returns. Locking the weak pointer gives null instead of throwing when no shared_ptr
    // owns the screen.
    auto keep = weak_from_this().lock();
    platform::Event pressed(StoreItemRendererEvent::PRESS_PURCHASE, false, data);
    dispatchEvent(pressed);
}

bool InGameStoreStandInPanel::backButtonPressed() {
    closeWith({});
    return true;
}

std::shared_ptr<Button> InGameStoreStandInPanel::buyButton(const std::string& key) const {
    auto it = buyButtons_.find(key);
    return it != buyButtons_.end() ? it->second : nullptr;
}

std::int32_t InGameStoreStandInPanel::priceOf(const std::string& key) const {
    auto it = prices_.find(key);
    return it != prices_.end() ? it->second : -1;
}

}  // namespace quorvale
