// The shipped sounds list and our baked sounds, through the real asset manager and sound manager.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "app/assets/KivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/sound/SoundManager.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/NullAudioBackend.hpp"

namespace quorvale {
namespace {

// Reads the list a second time by itself and compares what the manager has registered with the
// names found there. Pack 1 is checked after start-up and pack 2 after its own request.
TEST(ShippedSounds, PackOneLoadsAtStartAndPackTwoOnRequest) {
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime(clock);
    platform::Files::setApplicationFolder(QUORVALE_BAKED_CONTENT);
    platform::NullAudioBackend backend(runtime, 8);
    KivAssetManager assets(1, false);
    assets.setAudioBackend(&backend);
    SoundManager sounds(backend, &assets, nullptr, &runtime);
    // The two managers need each other: the sound manager was built with the asset manager, which
    // now learns where loaded sounds go.
    assets.setSoundManager(&sounds);
    CommonManager::instance().setSoundManager(&sounds);

    pugi::xml_document list;
    auto text = platform::Files::read(platform::Files::applicationFolder() / "assets/config/sounds.xml");
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(list.load_string(text->c_str()));
    // Sets fold repeated entries of the list, so their sizes can be compared with the number of
    // registered sounds.
    std::set<std::string> pack1, pack2;
    for (auto sound : list.document_element().children("sound")) {
        auto name = Utils::getAssetNameFromUrl(sound.attribute("path").value());
        ASSERT_TRUE(name.has_value());
        std::string preload = sound.attribute("preload").value();
        if (preload == "1") pack1.insert(*name);
        if (preload == "2") pack2.insert(*name);
    }
    for (const char* name : {"btn_click", "LevelSelectMusic", "inGameMusicBasic", "startBanzaiVO"}) {
        EXPECT_TRUE(pack1.count(name)) << name;
    }

    bool initialized = false;
    // No pack has this number, so the value means that no event has come yet.
    int packLoaded = -1;
    sounds.addEventListener(SoundManagerEvent::INITIALIZED, this, [&](platform::Event&) { initialized = true; });
    sounds.addEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this,
                            [&](platform::Event& e) { packLoaded = e.dataAs<SoundPackLoadedData>()->packNumber; });
    auto root = list.document_element();
    sounds.initialize(&root);
    // The bound of 2000 turns, 32 seconds on the manual clock, turns a load that does not finish
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 2000 && !initialized; ++i) runtime.advance(16);
    ASSERT_TRUE(initialized);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(assets.lastErrors().empty()) << assets.lastErrors().front();
    for (const auto& name : pack1) EXPECT_NE(sounds.getSound(name), nullptr) << name;
    // Equal counts show that start-up registered nothing beyond pack 1, so pack 2 is still to
    // come.
    EXPECT_EQ(sounds.getNumSounds(), static_cast<int>(pack1.size()));

    // Music loops until stopped; an effect ends by itself.
    auto music = sounds.playSound("LevelSelectMusic");
    auto click = sounds.playSound("btn_click");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(click, nullptr);
    bool clickDone = false;
    click->setOnComplete([&] { clickDone = true; });
    // A minute is ample for the click to end by itself, while the music must still hold its
    // channel.
    runtime.advance(60000);
    EXPECT_TRUE(clickDone);
    EXPECT_EQ(sounds.getSound("LevelSelectMusic")->numChannels(), 1);
    sounds.stopSound("LevelSelectMusic");
    EXPECT_EQ(sounds.getSound("LevelSelectMusic")->numChannels(), 0);

    sounds.loadSoundsPack(2);
    for (int i = 0; i < 4000 && packLoaded != 2; ++i) runtime.advance(16);
    EXPECT_EQ(packLoaded, 2);
    for (const auto& name : pack2) EXPECT_NE(sounds.getSound(name), nullptr) << name;

    // The registry holds a plain pointer to the local manager and the folder setting outlives the
    // test, so both are reset.
    CommonManager::instance().setSoundManager(nullptr);
    platform::Files::setApplicationFolder({});
}

}  // namespace
}  // namespace quorvale
