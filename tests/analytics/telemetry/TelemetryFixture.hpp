// A telemetry client on the manual clock, with its queue folder in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/telemetry/DefaultEnvironment.hpp"
#include "analytics/telemetry/Diagnostics.hpp"
#include "analytics/telemetry/Events.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale::test {

inline telemetry::DeviceFacts fixedFacts() { return {"Linux", 1280, 720, "de", "Desktop", "2.30.0"}; }

struct TelemetryFixture : ::testing::Test {
    testing::TemporaryFolder storage{"quorvale-telemetry"};
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime = std::make_unique<platform::Runtime>(clock);
    std::vector<std::string> lines;
    std::uint32_t requestTimeoutMs = 2000;

    void SetUp() override {
        telemetry::Diagnostics::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        telemetry::EventsBase::reset();
        telemetry::Diagnostics::setSink({});
    }

    std::filesystem::path queueFolder() const { return storage.path() / "AnalyticsEvents"; }

    // Work that costs no time: a builder tick builds everything pending, however busy the machine.
    static telemetry::TrackingClocks stillWork() {
        telemetry::TrackingClocks clocks;
        clocks.work = [] { return std::uint64_t{0}; };
        return clocks;
    }

    // The client as the game sets it up, to the given server, with a fixed environment.
    telemetry::TrackingManager& startClient(const std::string& server, int validation = telemetry::Silent,
                                            std::optional<telemetry::Limits> limits = {},
                                            telemetry::TrackingClocks clocks = stillWork()) {
        auto options = telemetry::AppTrackingFactory::defaultOptions();
        options.connectTimeoutMs = requestTimeoutMs;
        options.totalTimeoutMs = requestTimeoutMs;
        auto factory = std::make_shared<EnvironmentFactory>(server, nullptr, storage.path(), options);
        telemetry::EventsBase::initialize("app-id", "host-id", factory, validation, limits, "2.0.3", std::move(clocks));
        return telemetry::Events::track();
    }
    // Ends the client as a restart would (its pending builds are lost, its files stay).
    void stopClient() { telemetry::EventsBase::reset(); }

    // The builder's tick: every pending operation is built and queued.
    void build() { runtime->advance(telemetry::BackgroundWorker::SLEEP_TIME); }
    // One flush tick.
    void flush() { runtime->advance(1000); }

    // Turns the loop without moving the manual clock until done() holds or a few real seconds pass.
    template <class Done>
    bool settle(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runtime->runFrame();
            std::this_thread::yield();
        }
        return true;
    }
    // Flushes and waits for the worker to have its answer.
    bool flushAndSettle() {
        flush();
        return settle([] { return !telemetry::Events::track().worker().isWaiting(); });
    }

    std::size_t filesWith(const std::string& extension) const {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(queueFolder(), ec))
            if (e.path().extension() == extension) ++n;
        return n;
    }
    // Event files only (the two identity files excluded).
    std::size_t eventFiles() const { return filesWith(".txt") - 2; }

private:
    struct EnvironmentFactory : telemetry::AppTrackingFactory {
        using AppTrackingFactory::AppTrackingFactory;
        std::shared_ptr<telemetry::IEnvironment> createEnvironment(
            const std::string& userId, const std::string& deviceId,
            const std::optional<std::string>& appVersion) override {
            return std::make_shared<telemetry::DefaultEnvironment>(userId, deviceId, appVersion, fixedFacts());
        }
    };
};

}  // namespace quorvale::test
