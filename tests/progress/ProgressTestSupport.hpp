// The registry filled with the progression services over a store in memory, and recorders for what
// they report: every test of these services starts from this.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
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
    using IAnalyticsManager::onTagEvent;
    void onTagEvent(const std::string&, nlohmann::json) override;
    void onActivate() override {}
    void onDeactivate() override {}
    void onExiting() override {}
    IPlatformAnalyticsManager& platform() override { return *this; }
    using IPlatformAnalyticsManager::trackCustomEvent;
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override;
    void trackFueEvent(const FUEAnalyticsData& data, bool) override;
    void trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool) override;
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

    ProgressFixture();
    ~ProgressFixture();

    void loadStore(const std::string& markup);
    void loadRage(const std::string& markup);
    // Records the plain inventory events (with their key) and the store's answers.
    void recordEvents(const std::vector<std::string>& storeTypes = {});
    std::string savedQuantity(const std::string& key) const;
};

}  // namespace quorvale::testing
