// The registry filled with the progression services over a store in memory, and recorders for what
// they report: every test of these services starts from this.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"
#include "progress/rage/RageManager.hpp"
#include "progress/store/Store.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale::testing {

// Counts the writes that reach the device: a forced save or a flush.
class CountingLocalStorage : public MemoryLocalStorage {
public:
    int deviceWrites = 0;
    void saveValue(const std::string& key, const LocalValue& value, bool force = false) override {
        MemoryLocalStorage::saveValue(key, value, force);
        if (force) ++deviceWrites;
    }
    void flush() override { ++deviceWrites; }
};

// Keeps every inventory report and first-use step.
class ReportingAnalytics : public IAnalyticsManager, public IPlatformAnalyticsManager {
public:
    std::vector<InventoryUpdateAnalyticsData> updates;
    std::vector<FUEAnalyticsData> fue;
    void initialize() override {}
    void onTagEvent(const std::string&, nlohmann::json) override {}
    void onActivate() override {}
    void onDeactivate() override {}
    void onExiting() override {}
    IPlatformAnalyticsManager& platform() override { return *this; }
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override {}
    void trackFueEvent(const FUEAnalyticsData& data, bool) override { fue.push_back(data); }
    void trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool) override { updates.push_back(data); }
};

class RecordingLeaderBoard : public ILeaderBoard {
public:
    std::vector<int> achievements;
    bool isSignedIn() const override { return true; }
    void login(std::shared_ptr<ICommand>) override {}
    void showAchievements() override {}
    void showLeaderboardByLevelNum(int) override {}
    void submitScoreByLevelNum(int, int) override {}
    void submitAchievementByNum(int number) override { achievements.push_back(number); }
};

class FakeSocialManager : public ISocialManager {
public:
    RecordingLeaderBoard board;
    ILeaderBoard* leaderBoard() override { return &board; }
};

// The inventory (saver set), the store over it and the analytics recorder, in the registry. Rage powers
// are made on request, once the store holds its units.
struct ProgressFixture {
    CountingLocalStorage storage;
    ReportingAnalytics analytics;
    FakeSocialManager social;
    UserInventory inventory;
    Store store{&inventory};
    std::unique_ptr<RageManager> rage;
    std::vector<std::string> events;  // types of every inventory and store event, in order

    ProgressFixture() {
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(&storage);
        registry.setAnalyticsManager(&analytics);
        registry.setSocialManager(&social);
        registry.setInventory(&inventory);
        registry.setStore(&store);
        inventory.setSaver(&storage);
    }
    ~ProgressFixture() {
        rage.reset();
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(nullptr);
        registry.setAnalyticsManager(nullptr);
        registry.setSocialManager(nullptr);
        registry.setInventory(nullptr);
        registry.setStore(nullptr);
        registry.setRageManager(nullptr);
    }

    void loadStore(const std::string& markup) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(markup.c_str()));
        store.initialize(document);
    }
    void loadRage(const std::string& markup) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(markup.c_str()));
        rage = std::make_unique<RageManager>();
        CommonManager::instance().setRageManager(rage.get());
        rage->deserialize(document.document_element());
    }
    // Records the plain inventory events (with their key) and the store's answers.
    void recordEvents(const std::vector<std::string>& storeTypes = {}) {
        inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [this](platform::Event& event) {
            events.push_back("inventory:" + event.dataAs<UserInventoryEventData>()->key);
        });
        for (const std::string& type : storeTypes)
            store.addEventListener(type, this, [this](platform::Event& event) { events.push_back(event.type()); });
    }
    std::string savedQuantity(const std::string& key) const {
        LocalValue saved = storage.getValue("inventory");
        for (pugi::xml_node item : saved.xml().children("item"))
            if (key == item.attribute("key").value()) return item.attribute("quantity").value();
        return "absent";
    }
};

}  // namespace quorvale::testing
