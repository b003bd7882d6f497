// The data update end to end: the game starts up against a loopback update server, installs the
// archive it offers, and the level prepared afterwards is the one from the archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/api/IFloorsManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/net/AssetsUpdateManager.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/utils/GameVersion.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "platform/Digest.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "platform/files/ZipFixture.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "play/HeadlessGame.hpp"
#include "play/MainClip.hpp"
#include "progress/ProgressServices.hpp"
#include "support/ReplyServer.hpp"
#include "support/ShippedLevels.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

constexpr int kMovedGem = 2;   // the third gem of level 001, on the low block
constexpr int kGemShift = 40;  // how far the update moves it to the right

// The x of each gem of a level location's physics, in file order.
std::vector<int> gemXs(const pugi::xml_node& physics) {
    std::vector<int> xs;
    for (auto gem : physics.children("gem")) xs.push_back(gem.attribute("x").as_int());
    return xs;
}

// The game on the manual clock, its update server and its connectivity probe on a loopback server.
class UpdatedLevel : public testing::HeadlessGame {
protected:
    UpdatedLevel() : HeadlessGame("quorvale-updated-level") {}

    void SetUp() override {
        HeadlessGame::SetUp();
        server.set("/probe", {.body = "up"});
        setenv("QUORVALE_UPDATE_SERVER", server.base().c_str(), 1);
        setenv("QUORVALE_PROBE_URL", server.url("/probe").c_str(), 1);
        platform::Settings::reload();
        levelUrl = testing::shippedLevelUrl(QUORVALE_BAKED_CONTENT, "floor1", "001");
        ASSERT_FALSE(levelUrl.empty());
        ASSERT_TRUE(readShippedLevel());
    }

    void TearDown() override {
        main.reset();
        KivNetConnection::instance().destroy();  // also when the game never started
        HeadlessGame::TearDown();
        unsetenv("QUORVALE_UPDATE_SERVER");
        unsetenv("QUORVALE_PROBE_URL");
        platform::Settings::reload();
    }

    // The monitor started, with its first answer in, before the entry object, whose own start of it
    // then finds it running: the update sees the network up, as on a device online at launch.
    bool connectBeforeLaunch() {
        auto& net = KivNetConnection::instance();
        net.initialize({.address = server.url("/probe"), .timeoutMs = 2000, .intervalMs = 0}, *runtime);
        return test::spinUntil(*runtime, [&] { return net.monitor()->available(); });
    }

    bool readShippedLevel() {
        auto bytes = platform::Files::read(fs::path(QUORVALE_BAKED_CONTENT) / levelUrl);
        if (!bytes || !shipped.load_string(bytes->c_str())) return false;
        shippedGems = gemXs(shipped.document_element().child("location").child("physics"));
        return static_cast<int>(shippedGems.size()) > kMovedGem;
    }

    // The shipped level 001 with one gem moved, as the archive holds it: under the level's own url.
    std::string updatedArchive() const {
        pugi::xml_document changed;
        changed.reset(shipped);
        auto gems = changed.document_element().child("location").child("physics").children("gem");
        auto gem = gems.begin();
        std::advance(gem, kMovedGem);
        gem->attribute("x").set_value(shippedGems[kMovedGem] + kGemShift);
        std::ostringstream text;
        changed.save(text);
        return test::makeZip({{"assets/", ""}, {"assets/levels/", ""}, {levelUrl, text.str()}});
    }

    // The version file offers update 1 for this build with the archive's digest as given.
    void offer(const std::string& archive, const std::string& sha256) {
        server.set(AssetsUpdateManager::DEFAULT_VERSION_PATH,
                   {.body = "<versions><build id=\"" + GameVersion::version(2) + "\" update=\"1\" path=\"" +
                            server.url("/level.zip") + "\" sha256=\"" + sha256 + "\"/></versions>"});
        server.set("/level.zip", {.body = archive});
    }

    // Starts the game with its progression services and runs it until the root is ready, the update's
    // transfers included.
    bool startGame() {
        MainSetup setup = gameSetup([this] { return std::make_shared<MainClip>(audio.get()); });
        setProgressServices(setup);
        main = std::make_unique<Main>(std::move(setup));
        return test::spinUntil(
            *runtime, [&] { return root && root->isReady(); }, std::chrono::seconds(30));
    }

    // Level 001 prepared through the floors manager, as the level select has it prepared; the x of its
    // gems in the level document the preparation read.
    std::vector<int> preparedGems() {
        auto* floors = CommonManager::instance().floorsManager();
        EXPECT_NE(floors, nullptr);
        if (floors == nullptr) return {};
        const int index = floors->getGlobalLevelIndex("001");
        std::optional<LevelReadyData> ready;
        floors->addEventListener(FloorConfiguratorEvent::LEVEL_READY, this,
                                 [&](platform::Event& e) { ready = *e.dataAs<LevelReadyData>(); });
        floors->prepeareLevel(index);
        test::spinUntil(*runtime, [&] { return ready.has_value(); });
        floors->removeEventListener(FloorConfiguratorEvent::LEVEL_READY, this);
        EXPECT_TRUE(ready && ready->ready) << (ready ? ready->error : "no answer");
        auto config = floors->getLevelConfig(index);
        const auto* start = config != nullptr ? config->getLocationById(config->startLocationId()) : nullptr;
        EXPECT_NE(start, nullptr);
        return start != nullptr ? gemXs(start->physicsXML()) : std::vector<int>{};
    }

    std::string stored(const std::string& key) const {
        return CommonManager::instance().localStorage()->getValue(key).textForm();
    }

    test::ReplyServer server;
    std::string levelUrl;
    pugi::xml_document shipped;
    std::vector<int> shippedGems;
};

TEST_F(UpdatedLevel, TheInstalledArchiveGivesTheLevelPlayed) {
    const std::string archive = updatedArchive();
    offer(archive, platform::Digest::sha256Hex(archive));
    ASSERT_TRUE(connectBeforeLaunch());
    ASSERT_TRUE(startGame());
    EXPECT_EQ(server.hits("/level.zip"), 1);
    EXPECT_EQ(stored("assetsUpdateVersion"), "1");
    EXPECT_TRUE(fs::is_regular_file(folders.storage() / "update1" / levelUrl));

    std::vector<int> expected = shippedGems;
    expected[kMovedGem] += kGemShift;
    EXPECT_EQ(preparedGems(), expected) << "the level file of the update, not the shipped one";
}

TEST_F(UpdatedLevel, AnArchiveNotMatchingItsDigestInstallsNothing) {
    offer(updatedArchive(), platform::Digest::sha256Hex("some other archive"));
    ASSERT_TRUE(connectBeforeLaunch());
    ::testing::internal::CaptureStderr();
    const bool started = startGame();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    EXPECT_EQ(server.hits("/level.zip"), 1);
    EXPECT_NE(printed.find("warning: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("does not match its sha256"), std::string::npos) << printed;
    EXPECT_TRUE(CommonManager::instance().localStorage()->getValue("assetsUpdateVersion").isNull());
    EXPECT_FALSE(fs::exists(folders.storage() / "update1"));

    EXPECT_EQ(preparedGems(), shippedGems) << "the shipped level file";
}

// The game's own monitor has not answered when the update asks, so the update may come in behind the
// launch; from the next start on, the level played is the updated one.
TEST_F(UpdatedLevel, AnUpdateInstalledDuringARunIsPlayedFromTheNextStart) {
    const std::string archive = updatedArchive();
    offer(archive, platform::Digest::sha256Hex(archive));
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(test::spinUntil(*runtime, [&] { return stored("assetsUpdateVersion") == "1"; }));

    main.reset();
    root.reset();
    ASSERT_TRUE(startGame());
    std::vector<int> expected = shippedGems;
    expected[kMovedGem] += kGemShift;
    EXPECT_EQ(preparedGems(), expected);
    test::spinFor(*runtime);
    EXPECT_EQ(server.hits("/level.zip"), 1) << "the update in force is not fetched again";
}

}  // namespace
}  // namespace quorvale
