#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/SoundData.hpp"
#include "platform/audio/ToneOgg.hpp"
#include "platform/audio/WavBytes.hpp"

using namespace quorvale::platform;
using quorvale::test::makeWav;
using quorvale::test::makeWavMs;

namespace {

struct NullAudio : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    NullAudioBackend audio{runtime, 4};
    std::shared_ptr<SoundData> tone = audio.loadSound(makeWavMs(100), "tone");

    // Plays and records the clock time of every completion.
    std::shared_ptr<AudioChannel> playRecorded(std::vector<std::uint64_t>& ends, double startMs, int repeatCount) {
        auto channel = audio.play(tone, startMs, 1.0, repeatCount);
        if (channel) channel->setOnComplete([&ends, this] { ends.push_back(clock->nowMs()); });
        return channel;
    }
};

}  // namespace

TEST_F(NullAudio, DecodesTheMixersWayAndKeepsOnlyTheLength) {
    ASSERT_TRUE(audio.decodesCompressed());
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_DOUBLE_EQ(tone->lengthMs(), 100.0);
    EXPECT_FALSE(tone->hasSamples());
    EXPECT_EQ(tone->byteSize(), 0u);
    // Other rates and layouts are converted to the mixer's rate, which keeps their length.
    struct Case {
        int rate, channels, bits;
        std::uint32_t frames;
        double ms;
    };
    for (const Case& c : {Case{22050, 1, 16, 2205, 100.0}, Case{48000, 2, 16, 24000, 500.0},
                          Case{11025, 1, 8, 11025, 1000.0}, Case{44100, 2, 8, 441, 10.0}}) {
        auto sound = audio.loadSound(makeWav(c.rate, c.channels, c.bits, c.frames), "case");
        ASSERT_NE(sound, nullptr) << c.rate << " Hz " << c.channels << " ch " << c.bits << " bit";
        EXPECT_NEAR(sound->lengthMs(), c.ms, 0.5) << c.rate << " Hz " << c.channels << " ch " << c.bits << " bit";
    }
}

TEST_F(NullAudio, OneShotCompletesOnceAtItsLength) {
    std::vector<std::uint64_t> ends;
    auto channel = playRecorded(ends, 0, 1);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(audio.busyChannelCount(), 1);
    runtime.advance(60);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 60.0);
    EXPECT_TRUE(channel->isPlaying());
    runtime.advance(39);
    EXPECT_TRUE(ends.empty());
    runtime.advance(1000);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{100}));
    EXPECT_TRUE(channel->hasEnded());
    EXPECT_FALSE(channel->wasStopped());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 100.0);
    EXPECT_EQ(audio.busyChannelCount(), 0);
    channel->stop();  // after the end: nothing
    EXPECT_FALSE(channel->wasStopped());
}

// When each play ends, by its start position and repeat count: passes in total, the first from the
// start position, the later ones whole; 0 and 1 both play once; a start at or past the end makes the
// first pass empty, and even then the end comes from the loop, not from inside play().
TEST_F(NullAudio, StartPositionAndRepeatCountSetTheEnd) {
    struct Case {
        double startMs;
        int repeatCount;
        std::uint64_t endsAt;
    };
    for (const Case& c : {Case{0, 0, 100}, Case{0, 1, 100}, Case{0, 3, 300}, Case{30, 1, 70}, Case{30, 0, 70},
                          Case{30, 3, 270}, Case{99.5, 2, 101}, Case{100, 1, 0}, Case{250, 1, 0}, Case{150, 2, 100},
                          Case{-20, 1, 100}, Case{std::nan(""), 2, 200}}) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startMs << " repeat " << c.repeatCount);
        const std::uint64_t t0 = clock->nowMs();
        std::vector<std::uint64_t> ends;
        auto channel = playRecorded(ends, c.startMs, c.repeatCount);
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(ends.empty());
        runtime.advance(1000);
        EXPECT_EQ(ends, (std::vector<std::uint64_t>{t0 + c.endsAt}));
    }
}

TEST_F(NullAudio, PositionRunsFromTheStartThenLoopsFromZero) {
    std::vector<std::uint64_t> ends;
    auto channel = playRecorded(ends, 30, 3);
    ASSERT_NE(channel, nullptr);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 30.0);
    runtime.advance(69);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 99.0);
    runtime.advance(1);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 0.0);
    runtime.advance(125);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 25.0);
    EXPECT_TRUE(ends.empty());
}

TEST_F(NullAudio, EndlessLoopNeverCompletesUntilStoppedAndStopGivesNoCompletion) {
    std::vector<std::uint64_t> ends;
    auto channel = playRecorded(ends, 40, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    runtime.advance(10'000);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 40.0);  // (40 + 10000) mod 100
    runtime.advance(15);
    channel->stop();
    EXPECT_TRUE(channel->hasEnded());
    EXPECT_TRUE(channel->wasStopped());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 55.0);
    EXPECT_EQ(audio.busyChannelCount(), 0);
    channel->stop();
    channel->pause();
    channel->resume();
    runtime.advance(10'000);
    EXPECT_TRUE(ends.empty());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 55.0);
    // A huge count is a finite play, however long.
    auto huge = playRecorded(ends, 0, 2147483646);
    runtime.advance(100'000);
    EXPECT_TRUE(huge->isPlaying());
}

TEST_F(NullAudio, StoppingAFinitePlayBeforeItsEndGivesNoCompletion) {
    std::vector<std::uint64_t> ends;
    auto channel = playRecorded(ends, 0, 2);
    runtime.advance(150);
    channel->stop();
    channel->stop();
    runtime.advance(1000);
    EXPECT_TRUE(ends.empty());
    EXPECT_DOUBLE_EQ(channel->positionMs(), 50.0);
}

TEST_F(NullAudio, PauseHoldsPositionAndShiftsTheEnd) {
    std::vector<std::uint64_t> ends;
    auto channel = playRecorded(ends, 0, 2);
    runtime.advance(140);
    channel->pause();
    channel->pause();  // a second pause changes nothing
    EXPECT_TRUE(channel->isPaused());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(audio.busyChannelCount(), 1);  // a paused channel keeps its channel
    runtime.advance(500);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 40.0);
    EXPECT_TRUE(ends.empty());
    channel->resume();
    channel->resume();
    runtime.advance(59);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 99.0);
    EXPECT_TRUE(ends.empty());
    runtime.advance(100);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{700}));
    // Stopping a paused channel ends it without completion.
    auto paused = playRecorded(ends, 0, 1);
    paused->pause();
    paused->stop();
    EXPECT_FALSE(paused->isPaused());
    runtime.advance(1000);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(NullAudio, VolumeIsClampedAndReadBackLive) {
    auto channel = audio.play(tone, 0, 0.6, AudioBackend::kRepeatForever);
    ASSERT_NE(channel, nullptr);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.6);
    struct Case {
        double set, expected;
    };
    for (const Case& c : {Case{0.25, 0.25}, Case{1.0, 1.0}, Case{2.0, 1.0}, Case{-0.5, 0.0}, Case{0.0, 0.0},
                          Case{std::nan(""), 0.0}, Case{std::numeric_limits<double>::infinity(), 1.0}}) {
        channel->setVolume(c.set);
        EXPECT_DOUBLE_EQ(channel->volume(), c.expected) << c.set;
    }
    EXPECT_DOUBLE_EQ(audio.play(tone, 0, 7.0, 1)->volume(), 1.0);
}

TEST_F(NullAudio, NoFreeChannelGivesNullptrUntilOneIsFreed) {
    std::vector<std::shared_ptr<AudioChannel>> playing;
    for (int i = 0; i < audio.channelCount(); ++i) playing.push_back(audio.play(tone, 0, 1.0, i == 0 ? 1 : -1));
    for (auto& c : playing) ASSERT_NE(c, nullptr);
    EXPECT_EQ(audio.play(tone, 0, 1.0, 1), nullptr);
    EXPECT_NE(audio.lastError().find("no free channel"), std::string::npos);
    // A paused channel still holds its channel; an ended or stopped one frees it.
    playing[1]->pause();
    EXPECT_EQ(audio.play(tone, 0, 1.0, 1), nullptr);
    runtime.advance(100);
    auto again = audio.play(tone, 0, 1.0, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->slot(), playing[0]->slot());
    EXPECT_EQ(audio.play(tone, 0, 1.0, 1), nullptr);
    playing[2]->stop();
    EXPECT_NE(audio.play(tone, 0, 1.0, 1), nullptr);
    audio.stopAll();
    EXPECT_EQ(audio.busyChannelCount(), 0);
    for (auto& c : playing) EXPECT_TRUE(c->hasEnded());
}

TEST_F(NullAudio, CompletionRunsInTheLoopAndMayPlayAndDropChannels) {
    NullAudioBackend single(runtime, 1);
    auto sound = single.loadSound(makeWavMs(100), "tone");
    std::vector<std::thread::id> threads;
    std::shared_ptr<AudioChannel> next;
    int completions = 0;
    {
        // The caller keeps no handle: the channel plays on and still reports its end.
        auto first = single.play(sound, 0, 1.0, 1);
        AudioChannel* raw = first.get();
        first->setOnComplete([&, raw] {
            ++completions;
            threads.push_back(std::this_thread::get_id());
            // The channel is free again by now, and stopping the ended one does nothing.
            next = single.play(sound, 0, 1.0, 1);
            raw->stop();
            EXPECT_FALSE(raw->wasStopped());
        });
        first.reset();
    }
    runtime.advance(100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isPlaying());
}

TEST_F(NullAudio, BackendGoingAwayStopsItsChannelsQuietly) {
    int completions = 0;
    std::shared_ptr<AudioChannel> channel;
    {
        NullAudioBackend shortLived(runtime, 2);
        channel = shortLived.play(shortLived.loadSound(makeWavMs(100), "tone"), 0, 1.0, 1);
        channel->setOnComplete([&] { ++completions; });
        runtime.advance(30);
    }
    EXPECT_TRUE(channel->hasEnded());
    EXPECT_TRUE(channel->wasStopped());
    channel->setVolume(0.5);
    channel->stop();
    runtime.advance(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 30.0);
}

// Without the mixer's decoders (audio already runs on a driver the null backend must not open a
// device on), WAV files still load by their header and compressed ones are refused by name.
TEST(NullAudioWithoutMixer, ReadsWavHeadersOnly) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "audio is in use";
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
    {
        auto clock = std::make_shared<ManualClock>();
        Runtime runtime(clock);
        NullAudioBackend audio(runtime, 2);
        EXPECT_FALSE(audio.decodesCompressed());
        auto wav = audio.loadSound(makeWav(22050, 2, 8, 11025), "wav");
        ASSERT_NE(wav, nullptr);
        EXPECT_DOUBLE_EQ(wav->lengthMs(), 500.0);
        EXPECT_EQ(audio.loadSound(quorvale::test::toneOgg(), "ogg"), nullptr);
        EXPECT_NE(audio.lastError().find("\"ogg\""), std::string::npos);
        EXPECT_EQ(audio.loadSound(makeWav(44100, 1, 16, 0), "empty"), nullptr);
        // Timing works the same on a sound known by its header.
        int completions = 0;
        auto channel = audio.play(wav, 100, 1.0, 2);
        channel->setOnComplete([&] { ++completions; });
        runtime.advance(899);
        EXPECT_EQ(completions, 0);
        runtime.advance(1);
        EXPECT_EQ(completions, 1);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(NullAudio, StoppingAChannelOnlyTheBackendHoldsIsSafe) {
    AudioChannel* raw = nullptr;
    {
        auto channel = audio.play(tone, 0, 1.0, AudioBackend::kRepeatForever);
        raw = channel.get();
    }
    runtime.advance(20);
    raw->stop();  // frees nothing until the end of the loop turn
    EXPECT_TRUE(raw->wasStopped());
    EXPECT_EQ(audio.busyChannelCount(), 0);
    runtime.advance(1);
}

// Channels are kept for later plays, but a play never takes one that still plays or whose handle is
// still held: that handle would then follow (and could stop) somebody else's sound.
TEST_F(NullAudio, AChannelIsPlayedAgainOnlyOnceNothingHoldsIt) {
    int oldCompletions = 0;
    AudioChannel* dropped = nullptr;
    {
        auto channel = audio.play(tone, 0, 1.0, 1);
        channel->setOnComplete([&] { ++oldCompletions; });
        channel->stop();  // its completion function goes with the stop
        dropped = channel.get();
    }
    // The stopped one is let go only at the end of the turn: until then it is not played again.
    auto held = audio.play(tone, 0, 1.0, 1);
    auto playing = audio.play(tone, 0, 1.0, AudioBackend::kRepeatForever);
    AudioChannel* playingRaw = playing.get();
    playing.reset();  // plays on with no handle
    EXPECT_NE(held.get(), dropped);
    EXPECT_NE(playingRaw, dropped);
    runtime.advance(101);
    ASSERT_TRUE(held->hasEnded());

    auto again = audio.play(tone, 50, 0.5, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again.get(), dropped);
    EXPECT_NE(again.get(), held.get());
    EXPECT_NE(again.get(), playingRaw);
    EXPECT_TRUE(held->hasEnded());
    EXPECT_TRUE(playingRaw->isPlaying());
    // The channel starts afresh: none of the old play's state or completion function is left.
    EXPECT_TRUE(again->isPlaying());
    EXPECT_FALSE(again->wasStopped());
    EXPECT_DOUBLE_EQ(again->positionMs(), 50.0);
    EXPECT_DOUBLE_EQ(again->volume(), 0.5);
    EXPECT_EQ(again->repeatCount(), 2);
    int completions = 0;
    again->setOnComplete([&] { ++completions; });
    runtime.advance(150);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(oldCompletions, 0);
    // A new play while every kept channel is held gets a channel of its own.
    auto other = audio.play(tone, 0, 1.0, 1);
    EXPECT_NE(other.get(), again.get());
    EXPECT_NE(other.get(), held.get());
}
