/*
 * Starts the whole game on a manual clock and checks what the root clip does between the logo and
 * the first screen, after two tests of its static readers for settings names and update lists. A
 * start-up test writes any stored values it needs, then builds Main with a callback that makes the
 * root and attaches listeners or scripted screens to it. It then advances the clock in frames of
 * 16 ms until the awaited state is reached or 3000 frames have passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ILocalizationManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/main/StartUpFolders.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/StorageKey.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Digest.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/TouchPhase.hpp"
#include "play/HeadlessGame.hpp"
#include "play/MainClip.hpp"
#include "play/flow/GameFlowFixture.hpp"
#include "progress/userdata/UserData.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/logo/KivLogoEvent.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

TEST(MainClipSettings, NamesAndRanges) {
    pugi::xml_document doc;
    doc.load_string(R"(<settings><file name="gameConfig"/><file name="floor=1::3"/><file name="bad=3::1"/>
                       <file name="worse=a::2"/><file name=""/><file name="one=7::7"/></settings>)");
    // A range includes both ends: "floor=1::3" gives floor1 to floor3, and "one=7::7" gives one7
    // alone. A range that runs backwards, a bound that is no number and an empty name each add
    // nothing, and the other entries are still read.
    auto names = MainClip::settingsNames(doc.document_element());
    EXPECT_EQ(names, (std::set<std::string>{"gameConfig", "floor1", "floor2", "floor3", "one7"}));
}

// Seven entries go in and three come out. One without a digest passes if its file exists within
// the storage folder; one with a digest must also match the file's content. "missing" has a
// correct digest but no file, and the last two point outside the folder.
TEST(MainClipUpdate, EntriesOutsideTheStorageFolderOrWithAWrongDigestAreLeftOut) {
    testing::StartUpFolders folders{"quorvale-update"};
    ASSERT_TRUE(platform::Files::writeAtomic(folders.storage() / "u/a.xml", "<a/>"));
    const std::string good = platform::Digest::sha256Hex("<a/>");
    // The same digest in capitals: the comparison must not depend on the case of the hex digits.
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    pugi::xml_document doc;
    std::string text =
        "<updates>"
        "<file name='plain' path='u/a.xml' entry='assets/config/a.xml'/>"
        "<file name='signed' path='u/a.xml' sha256='" +
        good +
        "'/>"
        "<file name='upper' path='u/a.xml' sha256='" +
        upper +
        "'/>"
        "<file name='forged' path='u/a.xml' sha256='" +
        std::string(64, '0') +
        "'/>"
        "<file name='missing' path='u/none.xml' sha256='" +
        good +
        "'/>"
        "<file name='escape' path='../outside.xml'/>"
        "<file name='absolute' path='/etc/passwd'/>"
        "</updates>";
    ASSERT_TRUE(doc.load_string(text.c_str()));
    std::vector<std::string> names;
    for (const auto& file : MainClip::updatedFiles(doc.document_element())) names.push_back(file.name);
    // A vector and not a set, so the kept entries must also stay in the order of the list.
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "signed", "upper"}));
    auto files = MainClip::updatedFiles(doc.document_element());
    // Index 1 is "signed", the first kept entry without an `entry` attribute: its path "u/a.xml"
    // loses the leading "u/".
    EXPECT_EQ(files[1].path, "a.xml") << "an older entry without its own path keeps the part after the folder";
}

// The whole game on the manual clock with our baked content, in a storage folder of its own.
class MainClipStartUp : public testing::HeadlessGame {
protected:
    MainClipStartUp() : HeadlessGame("quorvale-start") {}

    void start() {
        // gameSetup stores what this callback returns in `root`, so `root` is null until Main has
        // called it. That is why the loops test `root` before they ask isReady().
        main = std::make_unique<Main>(gameSetup([this] { return std::make_shared<MainClip>(audio.get()); }));
    }
};

TEST_F(MainClipStartUp, TheGameStartsFromTheLogoToTheFirstScreen) {
    auto screens = std::make_shared<testing::ScriptedScreens>();
    main = std::make_unique<Main>(gameSetup([&] {
        auto clip = std::make_shared<MainClip>(audio.get());
        // Set before Main receives the clip, so that the story screen opened after the start is
        // recorded in `kinds`.
        clip->setGameScreens(screens);
        return clip;
    }));
    bool sawLoadingScreen = false;
    double lastBar = 0.0;
    bool barWentBack = false;
    // At most 3000 frames of 16 ms, which is 48 s on the manual clock; a start that never gets
    // ready ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 3000 && !(root && root->isReady()); ++i) {
        runtime->advance(16);
        if (auto* p = main->preloader()) {
            sawLoadingScreen = true;
            // The small margin keeps a rounding difference from counting as a step back.
            if (p->currentProgress() + 1e-9 < lastBar) barWentBack = true;
            lastBar = p->currentProgress();
        }
    }
    ASSERT_TRUE(root && root->isReady());
    // Our content loads within the logo's 2.5 s, so the bar, full by the logo's end, is never shown.
    EXPECT_FALSE(sawLoadingScreen);
    EXPECT_FALSE(barWentBack);
    EXPECT_EQ(main->preloader(), nullptr);
    EXPECT_TRUE(root->isFirstRun());
    ASSERT_NE(analytics, nullptr);
    // The whole list is compared, so a stage that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(analytics->loadingKeys(),
              (std::vector<std::string>{"1_managersInitialized", "2_localStorageReady", "3_mainClipInitialized",
                                        "4_startSoundLoading", "5_preloadingComplete", "game_ready"}));
    auto& registry = CommonManager::instance();
    EXPECT_NE(registry.soundManager()->getSound("btn_click"), nullptr);
    EXPECT_NE(registry.assetManager()->getTexture("panel_background"), nullptr);
    EXPECT_NE(registry.assetManager()->getConfigXML("gameConfig"), nullptr) << "read in its compressed form";
    // Being ready is not the end of the start: the first panel and the story are looked for only
    // after two more seconds on the clock.
    runtime->advance(2000);
    EXPECT_NE(registry.panelManager()->getTopPanel(), nullptr);
    EXPECT_EQ(screens->kinds, (std::vector<std::string>{"cutscenes"})) << "a first run opens the story";
}

TEST_F(MainClipStartUp, TheProgressNeverGoesDownAndEndsAtOneAfterReady) {
    std::vector<double> ratios;
    std::size_t readyAt = 0;
    // The listeners are attached while the clip is being made, so that reports sent early in the
    // loading are not missed.
    main = std::make_unique<Main>(gameSetup([&] {
        auto clip = std::make_shared<MainClip>(audio.get());
        clip->addEventListener(MainClipEvent::PROGRESS, this, [&ratios](platform::Event& e) {
            if (const auto* data = e.dataAs<MainClipProgressData>()) ratios.push_back(data->ratio);
        });
        // Keeps how many reports had been heard when "ready" came, which places it among them.
        clip->addEventListener(MainClipEvent::READY, this, [&](platform::Event&) { readyAt = ratios.size(); });
        return clip;
    }));
    for (int i = 0; i < 3000 && !(root && root->isReady()); ++i) runtime->advance(16);
    ASSERT_TRUE(root && root->isReady());
    ASSERT_FALSE(ratios.empty());
    for (std::size_t i = 1; i < ratios.size(); ++i)
        EXPECT_GE(ratios[i], ratios[i - 1]) << "report " << i << ": " << ratios[i - 1] << " -> " << ratios[i];
    // std::find compares doubles exactly, so one report has to be the very value 0.8; a sum that
    // only comes close would not be found.
    EXPECT_NE(std::find(ratios.begin(), ratios.end(), 0.8), ratios.end()) << "the sound stage starts at 0.8";
    EXPECT_EQ(ratios.back(), 1.0);
    // With ten reports in all, "ready" must have come after nine, leaving just the final 1 behind
    // it.
    EXPECT_EQ(readyAt, ratios.size() - 1) << "\"ready\" comes just before the final 1";
    // The listeners refer to locals of this test, but the clip lives on after the body ends, so
    // they are taken off before those locals are gone.
    root->removeAllListeners(this);
}

// A returning player's tap ends the logo once it has loaded when the build allows it; a first run
// always sees the whole logo.
TEST_F(MainClipStartUp, ATapSkipsTheLogoOnlyOnALaterRunAndOnlyWhenAllowed) {
    const struct {
        const char* name;
        bool laterRun;
        bool skipAllowed;
        bool skipped;
    } cases[] = {
        {"first run, skipping allowed", false, true, false},  // first: the storage is still empty
        {"later run, skipping allowed", true, true, true},
        {"later run, skipping not allowed", true, false, false},
    };
    // The flag is static and outlives each game, so its value is kept here and written back after
    // the last case.
    const bool wasAllowed = Utils::SKIP_LOGO_IF_NOT_AT_FIRS;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the game of the case before, so that the store is written below with no game
        // running on the same runtime. In the first case there is nothing to end.
        main.reset();
        // Stored user data, even an empty record, makes the next start a later run. It stays in
        // the folder, so a first-run case placed after this one would fail.
        if (c.laterRun) {
            testing::withLocalStore(*runtime, [](LocalStorage& storage) {
                storage.saveValue(LocalStorageKey::USER_DATA, UserData::emptyRecord(), true);
            });
        }
        Utils::SKIP_LOGO_IF_NOT_AT_FIRS = c.skipAllowed;
        std::uint64_t endedAt = 0;
        // The clock runs on from case to case, so the length of the logo is measured from here and
        // not from zero.
        const std::uint64_t startedAt = runtime->nowMs();
        main = std::make_unique<Main>(gameSetup([&] {
            auto clip = std::make_shared<MainClip>(audio.get());
            clip->addEventListener(KivLogoEvent::ANIMATION_END, this,
                                   [&](platform::Event&) { endedAt = runtime->nowMs(); });
            return clip;
        }));
        // Taps the middle of the 1280 x 720 stage once per frame, because a tap that comes before
        // loading is done does not end the logo. An `endedAt` of 0 means that the logo is still
        // running.
        for (int i = 0; i < 3000 && endedAt == 0; ++i) {
            runtime->advance(16);
            stage->touchProcessor().processTouch(0, platform::TouchPhase::BEGAN, 640, 360);
            stage->touchProcessor().processTouch(0, platform::TouchPhase::ENDED, 640, 360);
        }
        ASSERT_NE(endedAt, 0u);
        EXPECT_EQ(root->isFirstRun(), !c.laterRun);
        // The whole logo takes 2.5 s, so 1000 ms separates the two outcomes clearly: an end after
        // 320 ms was a skip, one after 2500 ms was not.
        EXPECT_EQ(endedAt - startedAt < 1000, c.skipped) << "the logo ended after " << endedAt - startedAt << " ms";
        // The listener writes to `endedAt` of this pass, while the clip is still alive when the
        // next pass begins.
        root->removeAllListeners(this);
    }
    Utils::SKIP_LOGO_IF_NOT_AT_FIRS = wasAllowed;
}

// An update installed by an earlier run replaces the shipped file at the same path.
TEST_F(MainClipStartUp, AnInstalledUpdateReplacesTheShippedFileAtItsPath) {
    const std::string words = R"([{"language":"en","list":[{"key":"notificationTitle","value":"From the update"}]}])";
    ASSERT_TRUE(platform::Files::writeAtomic(folders.storage() / "update1/assets/config/language.json", words));
    // In the description, `path` says where the new file lies in the storage folder and `entry`
    // names the shipped file that it replaces.
    ASSERT_TRUE(platform::Files::writeAtomic(
        folders.storage() / "update1/updateDescription.xml",
        R"(<updates gameversion="2.0"><file name="language" path="update1/assets/config/language.json" )"
        R"(entry="assets/config/language.json"/></updates>)"));
    // These values lead the start-up to the update's folder, so they have to be stored before
    // start() builds the game.
    testing::withLocalStore(*runtime, [](LocalStorage& storage) {
        storage.saveValue("assetsUpdateVersion", "3");
        storage.saveValue("assetsUpdateBasePath", "update1/", true);
    });
    start();
    for (int i = 0; i < 3000 && !(root && root->isReady()); ++i) runtime->advance(16);
    ASSERT_TRUE(root && root->isReady());
    EXPECT_EQ(CommonManager::instance().localizationManager()->getWord("notificationTitle"), "From the update");
}

}  // namespace
}  // namespace quorvale
