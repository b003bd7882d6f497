#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quorvale {

// A first-use step as the engine and the screens report it.
struct FUEAnalyticsData {
    int step = 0;
    std::string stepName;
    std::string tag = "FUE";
};

// One change of an inventory quantity as telemetry reports it.
struct InventoryUpdateAnalyticsData {
    std::string location;
    std::string transactionProvider;
    std::string transactionId;
    std::string type;
    std::string itemType;
    std::string itemKey;
    std::string itemName;
    int itemQuantity = 0;

    nlohmann::json toJson() const {
        return {{"location", location},   {"transactionProvider", transactionProvider},
                {"transactionId", transactionId}, {"type", type},
                {"itemType", itemType},   {"itemKey", itemKey},
                {"itemName", itemName},   {"itemQuantity", itemQuantity}};
    }
};

// The telemetry event builder every subsystem reports through. Calls never fail toward the caller.
class IPlatformAnalyticsManager {
public:
    static inline const std::string INVENTORY_UPDATE_EVENT = "InventoryUpdate";

    virtual ~IPlatformAnalyticsManager() = default;
    virtual void trackCustomEvent(const std::string& type, const nlohmann::json& payload = nullptr,
                                  bool addGamePlayId = false) = 0;
    virtual void trackFueEvent(const FUEAnalyticsData& data, bool addGamePlayId = false) = 0;
    // An inventory change; a builder without its own event for it sends it as a custom event.
    virtual void trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool addGamePlayId = false) {
        trackCustomEvent(INVENTORY_UPDATE_EVENT, data.toJson(), addGamePlayId);
    }
};

// The analytics facade: tag sink, collector, context factory and telemetry event builder.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    // Once, after local storage is ready and "gameVersion" is saved.
    virtual void initialize() = 0;
    // A tag event with its data (a JSON object, or null for none).
    virtual void onTagEvent(const std::string& tagName, nlohmann::json associatedData = nullptr) = 0;
    virtual void onActivate() = 0;
    virtual void onDeactivate() = 0;
    virtual void onExiting() = 0;
    virtual IPlatformAnalyticsManager& platform() = 0;
};

}  // namespace quorvale
