#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/SdlMixerBackend.hpp"
#include "platform/audio/SoundData.hpp"
#include "platform/audio/WavBytes.hpp"

using namespace quorvale::platform;
using quorvale::test::makeWav;
using quorvale::test::makeWavMs;

// The mixer runs in real time on SDL's dummy driver, so these cases check only what does not depend
// on time passing: sounds either loop endlessly or are far longer than a test runs.
namespace {

struct SdlMixer : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::unique_ptr<SdlMixerBackend> audio;
    std::shared_ptr<SoundData> tone;      // 100 ms
    std::shared_ptr<SoundData> longTone;  // 10 s

    void SetUp() override {
        std::string error;
        audio = SdlMixerBackend::open(runtime, 2, error);
        if (!audio) GTEST_SKIP() << "no audio device: " << error;
        tone = audio->loadSound(makeWavMs(100), "tone");
        longTone = audio->loadSound(makeWavMs(10'000), "longTone");
        ASSERT_NE(tone, nullptr);
        ASSERT_NE(longTone, nullptr);
    }
};

}  // namespace

TEST_F(SdlMixer, DecodedSoundKeepsItsSamplesInTheMixerFormat) {
    EXPECT_EQ(audio->name(), "sdl-mixer");
    EXPECT_EQ(audio->channelCount(), 2);
    EXPECT_TRUE(tone->hasSamples());
    EXPECT_DOUBLE_EQ(tone->lengthMs(), 100.0);
    EXPECT_EQ(tone->byteSize(), 2205u * 2u);  // 16-bit mono at 22,050 Hz
    EXPECT_EQ(tone->frequency(), 22050);
}

TEST_F(SdlMixer, PlaysOnMixerChannelsAndGivesNullptrWhenNoneIsFree) {
    auto a = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    auto b = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->slot(), b->slot());
    EXPECT_EQ(Mix_Playing(a->slot()), 1);
    EXPECT_EQ(Mix_GetChunk(a->slot()), tone->chunk());
    EXPECT_EQ(audio->busyChannelCount(), 2);
    EXPECT_EQ(audio->play(tone, 0, 1.0, 1), nullptr);
    EXPECT_NE(audio->lastError().find("no free channel"), std::string::npos);
    a->stop();
    auto c = audio->play(longTone, 0, 1.0, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->slot(), a->slot());
    EXPECT_EQ(Mix_GetChunk(c->slot()), longTone->chunk());
}

TEST_F(SdlMixer, VolumeChangesLiveOnTheMixerChannel) {
    auto channel = audio->play(tone, 0, 0.5, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(Mix_Volume(channel->slot(), -1), 64);
    channel->setVolume(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
    EXPECT_EQ(Mix_Volume(channel->slot(), -1), 32);
    channel->setVolume(3.0);
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
    EXPECT_EQ(Mix_Volume(channel->slot(), -1), MIX_MAX_VOLUME);
    // The next play on that mixer channel starts at its own volume, not the last one's.
    const int slot = channel->slot();
    channel->stop();
    channel->setVolume(0.0);  // ended: leaves the mixer channel alone
    auto next = audio->play(tone, 0, 0.75, AudioBackend::kRepeatForever);
    ASSERT_EQ(next->slot(), slot);
    EXPECT_EQ(Mix_Volume(slot, -1), 96);
}

TEST_F(SdlMixer, StopHaltsTheMixerChannelTwiceHarmlesslyWithoutCompletion) {
    int completions = 0;
    auto channel = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    channel->setOnComplete([&] { ++completions; });
    runtime.advance(40);
    channel->stop();
    EXPECT_EQ(Mix_Playing(channel->slot()), 0);
    EXPECT_TRUE(channel->wasStopped());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 40.0);
    channel->stop();
    runtime.advance(100);
    audio->update();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(audio->busyChannelCount(), 0);
}

TEST_F(SdlMixer, PauseAndResumeHoldTheMixerChannel) {
    auto channel = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    runtime.advance(30);
    channel->pause();
    EXPECT_EQ(Mix_Paused(channel->slot()), 1);
    runtime.advance(500);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 30.0);
    channel->resume();
    EXPECT_EQ(Mix_Paused(channel->slot()), 0);
    runtime.advance(20);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 50.0);
}

TEST_F(SdlMixer, StartPositionPlaysAViewFromThatFrame) {
    auto channel = audio->play(longTone, 50, 1.0, 3);
    ASSERT_NE(channel, nullptr);
    const Mix_Chunk* playing = Mix_GetChunk(channel->slot());
    ASSERT_NE(playing, nullptr);
    const std::uint32_t offset = 1102u * 2u;  // 50 ms of 16-bit mono frames
    EXPECT_EQ(playing->abuf, longTone->chunk()->abuf + offset);
    EXPECT_EQ(playing->alen, longTone->chunk()->alen - offset);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 50.0);
    // A start at the very end: with more passes to come the whole sound plays at once.
    auto fromEnd = audio->play(tone, 100, 1.0, 2);
    ASSERT_NE(fromEnd, nullptr);
    EXPECT_EQ(Mix_GetChunk(fromEnd->slot()), tone->chunk());
}

TEST_F(SdlMixer, SinglePassFromTheEndCompletesOnTheNextTurnWithoutAChannel) {
    int completions = 0;
    auto channel = audio->play(tone, 100, 1.0, 1);
    ASSERT_NE(channel, nullptr);
    channel->setOnComplete([&] { ++completions; });
    EXPECT_EQ(channel->slot(), -1);
    EXPECT_EQ(completions, 0);
    runtime.advance(17);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(channel->hasEnded());
}

// The mixer reports a channel's end on a thread of its own (here a halt from another thread, as the
// audio thread would); the completion runs only later, on the loop thread, once.
TEST_F(SdlMixer, MixerEndReportedOnAnotherThreadCompletesOnTheLoopThread) {
    std::vector<std::thread::id> calls;
    auto channel = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    channel->setOnComplete([&] { calls.push_back(std::this_thread::get_id()); });
    const int slot = channel->slot();
    std::thread mixerThread([slot] { Mix_HaltChannel(slot); });
    mixerThread.join();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(channel->hasEnded());
    EXPECT_EQ(audio->busyChannelCount(), 0);
    runtime.advance(17);
    EXPECT_EQ(calls, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_TRUE(channel->hasEnded());
    EXPECT_FALSE(channel->wasStopped());
    runtime.advance(100);
    EXPECT_EQ(calls.size(), 1u);
    // A halt in the middle of a pass from a start position ends the play; the passes left do not start.
    int halted = 0;
    auto fromMiddle = audio->play(longTone, 50, 1.0, 3);
    fromMiddle->setOnComplete([&] { ++halted; });
    const int middleSlot = fromMiddle->slot();
    std::thread([middleSlot] { Mix_HaltChannel(middleSlot); }).join();
    EXPECT_EQ(Mix_Playing(middleSlot), 0);
    runtime.advance(17);
    EXPECT_EQ(halted, 1);
    EXPECT_EQ(audio->busyChannelCount(), 0);
    // Stopped after the mixer's report but before the loop delivered it: no completion.
    int late = 0;
    auto other = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    other->setOnComplete([&] { ++late; });
    const int otherSlot = other->slot();
    std::thread([otherSlot] { Mix_HaltChannel(otherSlot); }).join();
    other->stop();
    runtime.advance(100);
    EXPECT_EQ(late, 0);
}

TEST_F(SdlMixer, RefusesWhatItCannotPlayAndASecondMixer) {
    NullAudioBackend silent(runtime, 2);
    auto lengthOnly = silent.loadSound(makeWavMs(100), "lengthOnly");
    ASSERT_NE(lengthOnly, nullptr);
    EXPECT_EQ(audio->play(lengthOnly, 0, 1.0, 1), nullptr);
    EXPECT_NE(audio->lastError().find("lengthOnly"), std::string::npos);
    EXPECT_EQ(audio->play(nullptr, 0, 1.0, 1), nullptr);
    std::string error;
    EXPECT_EQ(SdlMixerBackend::open(runtime, 4, error), nullptr);
    EXPECT_NE(error.find("another"), std::string::npos);
    // The mixer still works after the refused opening.
    EXPECT_NE(audio->play(tone, 0, 1.0, -1), nullptr);
}

TEST_F(SdlMixer, GoingAwayStopsEveryChannelWithoutCompletion) {
    int completions = 0;
    auto channel = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    auto pending = audio->play(tone, 100, 1.0, 1);  // ended in the mixer, not yet delivered
    channel->setOnComplete([&] { ++completions; });
    pending->setOnComplete([&] { ++completions; });
    audio.reset();
    EXPECT_TRUE(channel->wasStopped());
    EXPECT_TRUE(pending->wasStopped());
    channel->pause();
    channel->setVolume(0.1);
    runtime.advance(100);
    EXPECT_EQ(completions, 0);
    // The sounds outlive the mixer and free their samples safely later.
    tone.reset();
    longTone.reset();
}

// Channels are kept for later plays, but never one whose handle is still held or that the mixer still
// plays: the handle would then follow (and could stop) somebody else's sound.
TEST_F(SdlMixer, AChannelIsPlayedAgainOnlyOnceNothingHoldsIt) {
    AudioChannel* dropped = nullptr;
    {
        auto channel = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
        ASSERT_NE(channel, nullptr);
        channel->stop();
        dropped = channel.get();
    }
    auto held = audio->play(longTone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(held, nullptr);
    held->stop();
    audio->update();  // the stops are delivered

    auto again = audio->play(longTone, 0, 0.5, AudioBackend::kRepeatForever);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again.get(), dropped);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_FALSE(again->wasStopped());
    EXPECT_EQ(again->sound(), longTone);
    EXPECT_EQ(Mix_GetChunk(again->slot()), longTone->chunk());
    EXPECT_TRUE(held->wasStopped());
    // Every kept channel is held or playing now: the next play gets one of its own.
    auto other = audio->play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other.get(), again.get());
    EXPECT_NE(other.get(), held.get());
    EXPECT_NE(other->slot(), again->slot());
}

// The mixer converts a file into a buffer sized for its widest conversion step; a loaded sound keeps
// only its samples, and the end of the sound survives the shrinking.
TEST_F(SdlMixer, ConvertedSoundHoldsNoMoreThanItsSamples) {
    struct Case {
        int rate, channels, bits;
    };
    for (const Case c : {Case{22050, 1, 16}, Case{11025, 1, 8}, Case{44100, 2, 16}, Case{48000, 1, 16}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bits");
        const auto frames = static_cast<std::uint32_t>(c.rate);  // one second
        auto sound = audio->loadSound(makeWav(c.rate, c.channels, c.bits, frames, 441.0), "converted");
        ASSERT_NE(sound, nullptr);
        EXPECT_NEAR(sound->lengthMs(), 1000.0, 1.0);
        const Mix_Chunk* chunk = sound->chunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(sound->byteSize(), chunk->alen);
        EXPECT_LE(malloc_usable_size(chunk->abuf), chunk->alen + 4096u);
        // The last 10 ms of the tone are still there (16-bit samples in the mixer's format).
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / 2;
        int loudest = 0;
        for (std::size_t i = count - count / 100; i < count; ++i)
            loudest = std::max(loudest, std::abs(int{samples[i]}));
        EXPECT_GT(loudest, 8000);
    }
}
