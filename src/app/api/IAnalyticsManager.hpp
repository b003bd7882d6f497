#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/api/IAnalyticsObject.hpp"

namespace quorvale {

class IAnalyticsCollector;

// A first-use step as the engine and the screens report it; the tag is the event name.
struct FUEAnalyticsData {
    int step = 0;
    std::string stepName;
    std::string tag = "FUE";
};

// One change of an inventory quantity as telemetry reports it (the quantity is signed).
struct InventoryUpdateAnalyticsData {
    std::string location;
    std::string transactionProvider;
    std::string transactionId;
    std::string type;
    std::string itemType;
    std::string itemKey;
    std::string itemName;
    int itemQuantity = 0;
    std::string levelInGame;

    nlohmann::json toJson() const;
};

// A purchase paid with coins. Empty texts are not sent; action and levelInGame are carried only.
struct PurchaseVirtualAnalyticsData {
    std::string location;
    std::string action;
    std::string itemType;
    std::string itemKey;
    std::string itemName;
    int itemQuantity = 0;
    std::string paymentItemKey;
    std::string paymentItemName;
    std::string paymentItemType;
    int paymentItemQuantity = 0;
    std::string levelInGame;
    std::string transactionId;
    std::string transactionProvider;
    std::string purchaseAction = "Success";

    // One unit of an item bought with coins, done: the item's key as its name, the coins' key
    // "currency-soft" as payment key and name, with the payment item type the record asks for.
    static PurchaseVirtualAnalyticsData oneBoughtWithCoins(std::string location, const std::string& item,
                                                           std::string itemType, std::string transactionId,
                                                           std::string paymentItemType, int coins) {
        PurchaseVirtualAnalyticsData data;
        data.action = "Success";
        data.location = std::move(location);
        data.itemKey = data.itemName = item;
        data.itemType = std::move(itemType);
        data.itemQuantity = 1;
        data.transactionId = std::move(transactionId);
        data.paymentItemKey = data.paymentItemName = "currency-soft";
        data.paymentItemType = std::move(paymentItemType);
        data.paymentItemQuantity = coins;
        return data;
    }
};

// A coin-pack purchase with real money. amount is the store's price text ("$1,299.00").
struct PurchaseAnalyticsData {
    std::string transactionProvider;
    std::string transactionId;
    std::string levelInGame;
    std::string itemKey;
    std::string itemName;
    std::string itemType;
    std::string itemQuantity;
    std::string location;
    std::string currencyCode;
    std::string action;
    std::string amount;
    double taxAmount = 0.0;
    std::string paymentType;
    std::string paymentProvider;
};

// One finished play. A number below 0 (and a negative timeSpent) is not set and not sent.
struct EndGamePlayAnalyticsData {
    std::string endState;
    int score = -1;
    int starsEarned = -1;
    int timeLeft = -1;
    std::string failType;
    int tryNumber = -1;
    int timeEarned = -1;
    double timeSpent = -1.0;

    // The telemetry text of a level failure: "Out Of Time" for "time_is_over"; for "killed_by_monster"
    // "Killed By Spikes" when the monster type is "1", else "Killed By Enemy"; "Killed By Falling" for
    // "killed_by_falling"; "Not Applicable" for anything else.
    static std::string failTextOf(const std::string& failType, const std::string& monsterType = {}) {
        if (failType == "time_is_over") return "Out Of Time";
        if (failType == "killed_by_monster") return monsterType == "1" ? "Killed By Spikes" : "Killed By Enemy";
        if (failType == "killed_by_falling") return "Killed By Falling";
        return "Not Applicable";
    }
};

// The telemetry event builder every subsystem reports through. Calls never fail toward the caller;
// before the builder is started they do nothing. Fakes override what they record.
class IPlatformAnalyticsManager {
public:
    static inline const std::string INVENTORY_UPDATE_EVENT = "InventoryUpdate";

    virtual ~IPlatformAnalyticsManager() = default;
    // Whether an event sent now would go anywhere: callers in the middle of play ask before they build
    // one, so that a game without telemetry builds none.
    virtual bool takesEvents() const { return true; }
    virtual void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool addGamePlayId) = 0;
    // The short forms: no payload (null), and no game-play id.
    void trackCustomEvent(const std::string& type);
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload) {
        trackCustomEvent(type, payload, false);
    }
    virtual void trackFueEvent(const FUEAnalyticsData& data, bool addGamePlayId = false) = 0;
    // An inventory change; a builder without its own event for it sends it as a custom event.
    virtual void trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool addGamePlayId = false);
    virtual void trackPurchaseVirtual(const PurchaseVirtualAnalyticsData&, bool /*addGamePlayId*/ = false) {}
    virtual void trackPurchase(const PurchaseAnalyticsData&, bool /*addGamePlayId*/ = false) {}
    virtual void trackEnsSession() {}
    virtual void trackStageCheckEvent(const std::string& /*stageId*/, int /*currentStars*/, int /*needStars*/) {}
    // level, gameMode and gameSubMode are accepted and not used: the level text comes from the floors.
    virtual void trackBeginGamePlay(const std::string& /*level*/, bool /*isReplay*/,
                                    const std::string& /*gameMode*/ = {}, const std::string& /*gameSubMode*/ = {}) {}
    virtual void trackResumeGamePlay(const std::string& /*level*/, const std::string& /*gameMode*/,
                                     const std::string& /*gameSubMode*/, const nlohmann::json& /*payload*/,
                                     bool /*addGamePlay*/) {}
    // The short forms: no game mode or sub-mode (empty), no payload (null), with the game-play id.
    void trackResumeGamePlay(const std::string& level, const std::string& gameMode = {},
                             const std::string& gameSubMode = {});
    void trackResumeGamePlay(const std::string& level, const std::string& gameMode, const std::string& gameSubMode,
                             const nlohmann::json& payload) {
        trackResumeGamePlay(level, gameMode, gameSubMode, payload, true);
    }
    virtual void trackEndGamePlay(const EndGamePlayAnalyticsData&) {}
    virtual void trackPauseGamePlay(const std::string& /*level*/, double /*score*/, const nlohmann::json& /*payload*/,
                                    bool /*addGamePlay*/) {}
    // The short forms: no payload (null), with the game-play id.
    void trackPauseGamePlay(const std::string& level, double score);
    void trackPauseGamePlay(const std::string& level, double score, const nlohmann::json& payload) {
        trackPauseGamePlay(level, score, payload, true);
    }
    virtual void trackUserIdentity(const std::string& /*identity*/, const std::string& /*identityProvider*/) {}
    virtual void setGamePlayId(const std::string&) {}
    virtual void deactivated() {}
    virtual void activate() {}
    virtual void trackPageView(const std::string& pageName, bool addGamePlayId = false);
    virtual void trackInventoryRageLost() {}
};

// The analytics facade: tag sink, collector, context factory and telemetry event builder.
class IAnalyticsManager {
public:
    static inline const std::string GAME_MODE = "Quorvale";

    virtual ~IAnalyticsManager() = default;
    // Once, after local storage is ready and "gameVersion" is saved.
    virtual void initialize() = 0;
    // A tag event with its data (a JSON object, or null for none).
    virtual void onTagEvent(const std::string& tagName, nlohmann::json associatedData) = 0;
    // The short form: a tag event with no data.
    void onTagEvent(const std::string& tagName);
    virtual void onActivate() = 0;
    virtual void onDeactivate() = 0;
    virtual void onExiting() = 0;
    virtual IPlatformAnalyticsManager& platform() = 0;
    virtual void onTagScreen(const std::string& /*screen*/) {}
    // Summarizes one of the five summaries into a tag event and resets it.
    virtual void tagEventFromSummary(const std::string& /*tag*/) {}
    // A fresh game-play id for the events that follow (the rage screen's Play, a revive).
    virtual void setGamePlayId(const std::string& id) { platform().setGamePlayId(id); }
    // The level records and the screen summaries; none in fakes that do not keep them.
    virtual IAnalyticsCollector* collector() { return nullptr; }
    // A new transaction context with start values, owned by the caller.
    virtual IAnalyticsObject createAnalyticsObject() const { return {}; }
};

}  // namespace quorvale
