#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "app/sound/SoundClip.hpp"
#include "app/sound/SoundClipChannel.hpp"
#include "app/sound/SoundClipEvent.hpp"
#include "app/sound/SoundFakes.hpp"
#include "app/sound/SoundManager.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/SoundData.hpp"
#include "platform/audio/WavBytes.hpp"

namespace quorvale::test {

// A list in the shipped form: WAV files, packs 1 to 3, lazy sounds and one sound of pack 0.
inline const char* kSoundsList = R"(<sounds>
  <sound path="assets/sounds/inGameMusicBasic.wav" preload="1" type="1"/>
  <sound path="assets/sounds/LevelSelectMusic.wav" preload="1" type="1" volume=".8"/>
  <sound path="assets/sounds/btn_click.wav" preload="1"/>
  <sound path="assets/sounds/startBanzaiVO.wav" preload="1" type="2"/>
  <sound path="assets/sounds/ragePanelFallIn.wav" preload="2"/>
  <sound path="assets/sounds/monsterAmbient_1.wav" preload="2" type="1"/>
  <sound path="assets/sounds/doorUnlockedSound.wav" preload="3"/>
  <sound path="assets/sounds/pullSwitch.wav" preload="0" volume="0.5"/>
  <sound path="assets/sounds/lostLevel.wav" preload="0" type="1"/>
  <sound path="assets/sounds/neverAsked.wav"/>
</sounds>)";

// Lengths in milliseconds: music 1000, effects 100, the voice-over 200.
struct SoundFile {
    const char* name;
    double ms;
};
inline const std::vector<SoundFile> kSoundFiles = {
    {"inGameMusicBasic", 1000}, {"LevelSelectMusic", 1000}, {"btn_click", 100},         {"startBanzaiVO", 200},
    {"ragePanelFallIn", 100},   {"monsterAmbient_1", 1000}, {"doorUnlockedSound", 100}, {"pullSwitch", 100},
    {"lostLevel", 1000},        {"neverAsked", 100},
};

// The runtime on the manual clock, the null backend, the fake asset manager and local storage, and a
// sound manager wired to them and to the registry as the entry object wires it.
class SoundTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    platform::NullAudioBackend audio{runtime, 8};
    FakeAssetManager assets{runtime, audio};
    MemoryStorage storage;
    std::unique_ptr<SoundManager> sounds;
    pugi::xml_document list;

    void SetUp() override {
        for (const auto& file : kSoundFiles) {
            assets.addFile(std::string("assets/sounds/") + file.name + ".wav", makeWavMs(file.ms));
        }
        sounds = std::make_unique<SoundManager>(audio, &assets, &storage, &runtime);
        CommonManager::instance().setSoundManager(sounds.get());
    }

    void TearDown() override {
        CommonManager::instance().setSoundManager(nullptr);
        CommonManager::instance().setAssetManager(nullptr);
        CommonManager::instance().setLocalStorage(nullptr);
        sounds.reset();
    }

    // Initialises with the list and lets the start-up load finish.
    void initialize(const char* xml = kSoundsList) {
        ASSERT_TRUE(list.load_string(xml));
        pugi::xml_node root = list.document_element();
        sounds->initialize(&root);
        runtime.advance(100);
    }

    std::shared_ptr<SoundClipChannel> play(const std::string& name, double volume = 1,
                                           int loops = SoundDefines::DEFAULT_LOOPS, double start = 0,
                                           SoundCallback onComplete = {}, SoundCallback onLoop = {}) {
        return std::dynamic_pointer_cast<SoundClipChannel>(
            sounds->playSound(name, volume, loops, start, std::move(onComplete), std::move(onLoop)));
    }

    std::shared_ptr<SoundClip> clip(const std::string& name) {
        return std::dynamic_pointer_cast<SoundClip>(sounds->getSound(name));
    }

    int numChannels(const std::string& name) {
        auto c = clip(name);
        return c ? c->numChannels() : -1;
    }

    // The volume the backend plays the channel at; -1 when it has no backend channel.
    static double heard(const std::shared_ptr<SoundClipChannel>& channel) {
        return channel && channel->channel() ? channel->channel()->volume() : -1.0;
    }

    std::uint64_t now() const { return clock->nowMs(); }
};

}  // namespace quorvale::test
