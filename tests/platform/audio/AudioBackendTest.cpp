/*
 * Runs the same expectations against the silent backend and, where it opens, the SDL mixer one:
 * both must decode the same sounds and refuse the same broken bytes. The last test covers how the
 * factory chooses between them, which depends on an environment variable and on whether the mixer
 * is already held.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/SdlMixerBackend.hpp"
#include "platform/audio/SoundData.hpp"
#include "platform/audio/ToneOgg.hpp"
#include "platform/audio/WavBytes.hpp"

using namespace quorvale::platform;
using quorvale::test::makeWav;
using quorvale::test::makeWavMs;

namespace {

struct Backends : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};

    // Every backend this machine can run.
    std::vector<std::unique_ptr<AudioBackend>> all() {
        std::vector<std::unique_ptr<AudioBackend>> backends;
        backends.push_back(std::make_unique<NullAudioBackend>(runtime, 4));
        std::string error;
        // A mixer that can't be opened is left out, so the tests then cover the null backend
        // alone.
        if (auto mixer = SdlMixerBackend::open(runtime, 4, error)) backends.push_back(std::move(mixer));
        return backends;
    }
};

}  // namespace

TEST_F(Backends, RepeatCountMeansPassesInTotal) {
    EXPECT_EQ(AudioBackend::passCount(0), 1);
    EXPECT_EQ(AudioBackend::passCount(1), 1);
    EXPECT_EQ(AudioBackend::passCount(5), 5);
    // Zero passes stands for endless play, which negative counts such as -7 also give; a count of
    // 0 still plays once, so it can't be mistaken for endless.
    EXPECT_EQ(AudioBackend::passCount(AudioBackend::kRepeatForever), 0);
    EXPECT_EQ(AudioBackend::passCount(-7), 0);
}

TEST_F(Backends, OggDecodesToItsLength) {
    for (auto& backend : all()) {
        auto sound = backend->loadSound(quorvale::test::toneOgg(), "toneOgg");
        ASSERT_NE(sound, nullptr) << backend->name() << ": " << backend->lastError();
        EXPECT_NEAR(sound->lengthMs(), 500.0, 1.0) << backend->name();
    }
}

TEST_F(Backends, UndecodableBytesGiveNullptrWithTheNameInTheMessage) {
    const std::string wav = makeWavMs(100);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The explicit lengths 10 and 6 keep the zero bytes inside the strings; built from a plain
    // literal, the text would stop at the first zero.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all, just some words"},
        {"cut WAV header", wav.substr(0, 20)},
        {"WAV without samples", makeWav(44100, 1, 16, 0)},
        {"MP3 tag then noise", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(200, '\x55')},
        {"OGG page then noise", std::string("OggS\x00\x02", 6) + std::string(200, '\x11')},
    };
    for (auto& backend : all()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(backend->name() + ": " + c.what);
            EXPECT_EQ(backend->loadSound(c.bytes, "broken_sound"), nullptr);
            // The name is searched for with its quotes, so the message must quote the name given
            // to loadSound.
            EXPECT_NE(backend->lastError().find("\"broken_sound\""), std::string::npos) << backend->lastError();
        }
        // A good sound still loads afterwards.
        auto sound = backend->loadSound(wav, "good");
        // ASSERT leaves the test here on null, before the next line would dereference it.
        ASSERT_NE(sound, nullptr) << backend->name();
        EXPECT_DOUBLE_EQ(sound->lengthMs(), 100.0) << backend->name();
    }
}

TEST_F(Backends, FactoryTakesTheDeviceUnlessToldToStaySilent) {
    const char* saved = std::getenv("QUORVALE_AUDIO");
    // Copied before the variable is changed, since the pointer from getenv may not outlive setenv
    // or unsetenv.
    std::string restore = saved != nullptr ? saved : "";
    setenv("QUORVALE_AUDIO", "null", 1);
    EXPECT_EQ(AudioBackend::create(runtime)->name(), "null");
    unsetenv("QUORVALE_AUDIO");
    {
        // The inner block bounds this backend's life, so the mixer is given up before the test
        // ends.
        auto backend = AudioBackend::create(runtime, 8);
        // The tests run on SDL's dummy driver, which opens like a device.
        EXPECT_EQ(backend->name(), "sdl-mixer");
        EXPECT_EQ(backend->channelCount(), 8);
        // While it holds the mixer, a second one falls back to silence.
        EXPECT_EQ(AudioBackend::create(runtime)->name(), "null");
    }
    // Restored only if it was set at the start; otherwise the unsetenv above has already left it
    // as it was.
    if (saved != nullptr) setenv("QUORVALE_AUDIO", restore.c_str(), 1);
}
