/*
 * Puts the analytics facade on a recording telemetry client and enters storage, inventory, floors
 * and frame timing in the process-wide CommonManager, so that a test can trigger events and read
 * back what was sent. SetUp registers the services before it builds the facade, and TearDown
 * destroys the facade before it clears the registry. restart builds another facade over the same
 * storage, which lets a test tell stored state from state held in memory.
 */
#pragma once

#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "app/api/IDeviceUtils.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "support/MemoryLocalStorage.hpp"
#include "support/NullServices.hpp"

namespace quorvale::testing {

// Two floors of two levels: global index i is floor "f" + i/2, level "l" + i.
class TwoFloors : public NullFloorsManager {
public:
    int current = 0;
    int currentLevelPlay() const override { return current; }
    std::optional<std::string> getFloorIdByGlobalIndex(int i) const override {
        // Indexes 0 to 3 give f0, f0, f1, f1 and any other index has no floor, while
        // getLevelIdByGlobalIndex answers for every index.
        return i >= 0 && i < 4 ? std::optional<std::string>("f" + std::to_string(i / 2)) : std::nullopt;
    }
    std::string getLevelIdByGlobalIndex(int i) const override { return "l" + std::to_string(i); }
};

class FixedFrameTiming : public IDeviceUtils {
public:
    double coef = 1.0;
    double fpsCoef() override { return coef; }
    int targetTimeSpan() const override { return 16; }
};

// The facade on a recording client, with storage, inventory, floors and frame timing in the registry.
struct AnalyticsFixture : ::testing::Test {
    MemoryLocalStorage storage;
    UserInventory inventory;
    TwoFloors floors;
    FixedFrameTiming frames;
    // Borrowed: the facade owns the client. Each restart points this at the new one, whose sent
    // list starts empty.
    RecordingTelemetryClient* client = nullptr;
    std::unique_ptr<AnalyticsManager> analytics;

    void SetUp() override {
        CommonManager& r = CommonManager::instance();
        r.setLocalStorage(&storage);
        r.setInventory(&inventory);
        r.setFloorsManager(&floors);
        r.setDeviceUtils(&frames);
        restart();
    }
    void TearDown() override {
        analytics.reset();
        CommonManager& r = CommonManager::instance();
        r.setLocalStorage(nullptr);
        r.setInventory(nullptr);
        r.setFloorsManager(nullptr);
        r.setDeviceUtils(nullptr);
    }
    // A new run of the game on the same storage.
    void restart(bool initialize = true) {
        auto recording = std::make_unique<RecordingTelemetryClient>();
        // Taken before the move, since recording is null afterwards.
        client = recording.get();
        analytics = std::make_unique<AnalyticsManager>(std::move(recording));
        if (initialize) analytics->initialize();
    }
    IPlatformAnalyticsManager& platform() { return analytics->platform(); }
    // The result refers into client->sent, so read it before the next event is sent, which may
    // move the elements. An event that was never sent fails the test and gives a JSON null.
    const nlohmann::json& payload(const std::string& name) {
        const auto* sent = client->last(name);
        static const nlohmann::json none;
        EXPECT_NE(sent, nullptr) << name;
        return sent != nullptr ? sent->payload : none;
    }
};

}  // namespace quorvale::testing
