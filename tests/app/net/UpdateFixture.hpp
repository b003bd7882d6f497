/*
 * Prepares the surroundings of an assets update and drives one update from start to end. SetUp()
 * makes the folder, points the server setting at the loopback server and opens the store; a test
 * can then call connect() and offer() before run(), which gathers the reported events into an
 * UpdateRun. The services are reached through process-wide singletons and environment variables,
 * so TearDown() has to undo them for the next test. The runtime moves on a manual clock, but the
 * loopback requests need real waiting, hence the spinning helpers.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "app/net/AssetsUpdateManager.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "platform/Clock.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "platform/files/ZipFixture.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "support/ReplyServer.hpp"

namespace quorvale::test {

namespace fs = std::filesystem;

// What one run of the update reported.
struct UpdateRun {
    std::vector<double> progress;
    std::vector<UpdateCompleteData> completions;
    // Set when a completion arrives before initialize() has returned, which separates an immediate
    // answer from one given on a later turn.
    bool completedInsideInitialize = false;
};

// A storage folder of its own with a real local store, the connectivity monitor probing a loopback
// server and the update server setting pointing at it. reopenStorage() is a restart of the store.
class UpdateFixture : public ::testing::Test {
protected:
    explicit UpdateFixture(bool https = false) : server(https) {}

    void SetUp() override {
        char pattern[] = "/tmp/quorvale-update-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        platform::Files::setStorageFolder(folder);
        setServerSetting(server.base());
        server.set("/probe", {.body = "up"});
        reopenStorage();
        // Build 2.0 is the one offer() puts its update under; the entry for 1.9 in the same reply
        // must not be chosen.
        storage->saveValue(LocalStorageKey::BUILD_VERSION, "2.0", true);
    }

    void TearDown() override {
        // The connection is a singleton that was given this fixture's runtime, so it is shut down
        // while that runtime still exists.
        KivNetConnection::instance().destroy();
        storage.reset();
        // The registry was handed plain pointers to objects this fixture owns. They are cleared
        // here so that the next test does not find dangling ones.
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(nullptr);
        registry.setSharedObject(nullptr);
        registry.setEncryption(nullptr);
        unsetenv("QUORVALE_UPDATE_SERVER");
        unsetenv("QUORVALE_UPDATE_VERSION_PATH");
        platform::Settings::reload();
        platform::Files::setStorageFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static void setServerSetting(const std::string& value) {
        setenv("QUORVALE_UPDATE_SERVER", value.c_str(), 1);
        // The settings are read again after the environment changes, in the same order as in
        // TearDown().
        platform::Settings::reload();
    }

    void reopenStorage() {
        // The old store is destroyed before the encryption and shared objects are replaced, and
        // the new one is initialized after the registry points at the new set. The folder stays as
        // it is, so what reached the disk can be read back.
        storage.reset();
        encryption = std::make_unique<TEAEncryption>();
        encryption->initialize("48207316592");
        sharedObject = std::make_unique<SharedObjectManager>();
        storage = std::make_unique<LocalStorage>(&runtime);
        auto& registry = CommonManager::instance();
        registry.setEncryption(encryption.get());
        registry.setSharedObject(sharedObject.get());
        registry.setLocalStorage(storage.get());
        storage->initialize();
    }

    // The monitor probing the server, with its first answer in.
    void connect() {
        auto& net = KivNetConnection::instance();
        net.initialize({.address = server.url("/probe"), .timeoutMs = 2000, .intervalMs = 0}, runtime);
        ASSERT_TRUE(spinUntil(runtime, [&] { return net.monitor()->available(); }));
    }

    static AssetsUpdateManager::Options fastOptions() {
        // Short limits keep a test with a hanging answer down to about a second of waiting.
        AssetsUpdateManager::Options o;
        o.versionConnectTimeoutMs = 1000;
        o.versionTotalTimeoutMs = 600;
        o.archiveConnectTimeoutMs = 1000;
        o.archiveTotalTimeoutMs = 800;
        return o;
    }

    // Serves version.xml offering `update` for build 2.0, with its archive at /update<update>.zip.
    void offer(const std::string& update, const std::string& archive) {
        // An update "3" is served at /update3.zip, and version.xml names that same address.
        const std::string zipPath = "/update" + update + ".zip";
        server.set(AssetsUpdateManager::DEFAULT_VERSION_PATH,
                   {.body = "<versions><build id=\"1.9\" update=\"7\" path=\"" + server.url("/old.zip") +
                            "\"/><build id=\"2.0\" update=\"" + update + "\" path=\"" + server.url(zipPath) +
                            "\"/></versions>"});
        server.set(zipPath, {.body = archive});
    }

    // Creates a manager, runs it until its completion (or a few seconds), then a little longer to show
    // that nothing more arrives. onProgress runs at each progress report.
    UpdateRun run(AssetsUpdateManager::Options options = fastOptions(), std::function<void(double)> onProgress = {}) {
        UpdateRun result;
        // The listeners hold references to this flag and to result. Both are declared before the
        // manager, so they outlive it.
        bool inside = true;
        auto manager = std::make_unique<AssetsUpdateManager>(options, runtime);
        // Both listeners are attached before initialize(), since a completion may already be sent
        // inside that call.
        manager->addEventListener(AssetsUpdateManagerEvent::UPDATE_PROGRESS, this, [&](platform::Event& e) {
            const auto* data = e.dataAs<UpdateProgressData>();
            EXPECT_NE(data, nullptr);
            // EXPECT_NE records a failure but carries on, so the null case has to leave before the
            // dereference.
            if (data == nullptr) return;
            result.progress.push_back(data->ratio);
            if (onProgress) onProgress(data->ratio);
        });
        manager->addEventListener(AssetsUpdateManagerEvent::UPDATE_COMPLETE, this, [&](platform::Event& e) {
            const auto* data = e.dataAs<UpdateCompleteData>();
            EXPECT_NE(data, nullptr);
            if (data == nullptr) return;
            result.completions.push_back(*data);
            if (inside) result.completedInsideInitialize = true;
        });
        manager->initialize();
        inside = false;
        spinUntil(runtime, [&] { return !result.completions.empty(); });
        spinFor(runtime);
        manager->destroy();
        return result;
    }

    std::string stored(const std::string& key) const { return storage->getValue(key).textForm(); }
    bool storedNull(const std::string& key) const { return storage->getValue(key).isNull(); }

    std::string fileText(const std::string& relative) const {
        // A missing file reads as a marker text, so tests can compare plain strings and still tell
        // it from an empty file.
        return platform::Files::read(folder / relative).value_or("<missing>");
    }

    // update1/ in force with version 1 and a file the tests watch.
    void installFirstUpdateByHand() {
        fs::create_directories(folder / "update1");
        ASSERT_TRUE(platform::Files::writeAtomic(folder / "update1/kept.xml", "<kept/>"));
        storage->saveValue(LocalStorageKey::ASSETS_UPDATE_VERSION, "1");
        storage->saveValue(LocalStorageKey::ASSETS_UPDATE_BASE_PATH, "update1/", true);
    }

    // The order of these members matters: the runtime is built from the clock, and the store is
    // destroyed before the encryption, the shared objects and the runtime it was given.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    ReplyServer server;
    fs::path folder;
    std::unique_ptr<TEAEncryption> encryption;
    std::unique_ptr<SharedObjectManager> sharedObject;
    std::unique_ptr<LocalStorage> storage;
};

// Equal neighbours are allowed, so 0, 0.5, 0.5, 1 passes while 0, 0.6, 0.5, 1 fails. With the
// first value at least 0 and the last equal to 1, the whole run lies between 0 and 1. The
// emptiness check comes first because front() and back() need an element.
inline void expectMonotonicEndingAtOne(const std::vector<double>& progress) {
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]) << "report " << i;
    EXPECT_GE(progress.front(), 0.0);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

}  // namespace quorvale::test
