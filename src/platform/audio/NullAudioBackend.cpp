/*
 * Plays sounds silently: a timer on the Runtime stands in for the audio device and ends each
 * channel when its playing time has passed. play() finds a free slot, takes an idle Channel from
 * the pool and starts it; when the timer fires or the channel is stopped, release() empties the
 * slot again. slots_ holds the plays in progress, while pool_ keeps channels for reuse, and a use
 * count of 1 marks one as idle. Sounds are read only for their length, and no samples are kept.
 */
#include "platform/audio/NullAudioBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Runtime.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/MixerDevice.hpp"
#include "platform/audio/SoundData.hpp"

namespace quorvale::platform {

class NullAudioBackend::Channel final : public AudioChannel {
public:
    Channel(NullAudioBackend& backend, const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount,
            double volume, int slot)
        : AudioChannel(sound, startMs, repeatCount, volume, backend.runtime_.clock(), slot), backend_(backend) {}

    ~Channel() override { cancelEnd(); }

    void start() { scheduleEnd(); }

    // A fresh play on a channel kept by the backend.
    void reuse(const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount, double volume, int slot) {
        cancelEnd();
        restart(sound, startMs, repeatCount, volume, slot);
    }

    void shutDown() {
        cancelEnd();
        detach();
    }

protected:
    void outputVolume(double) override {}
    // No timer runs during a pause. resume() restarts the timeline before its hook, so
    // scheduleEnd() then works from the time that remains.
    void outputPause() override { cancelEnd(); }
    void outputResume() override { scheduleEnd(); }
    void outputStop() override {
        cancelEnd();
        // The backend may have been its only owner: free it at the end of the turn, not inside stop().
        if (auto released = backend_.release(slot())) backend_.runtime_.disposeLater(std::move(released));
    }

private:
    void scheduleEnd() {
        if (timeline().endless()) return;
        // Timers run on whole milliseconds: the end is due at the first one at or after it.
        const double remaining = timeline().remainingMs(nowMs());
        // The small subtraction absorbs rounding noise: 100.2 ms left gives 101, but
        // 100.0000000001 gives 100 instead of 101.
        const auto due = nowMs() + static_cast<std::uint64_t>(std::ceil(remaining - 1e-9));
        // The channel cancels the call before it goes or plays again, so the call may hold it plainly (one
        // word: no allocation for the function).
        timer_ = backend_.runtime_.schedule(due, [this] {
            // The call has fired, so its id is cleared before anything can try to cancel it.
            timer_ = 0;
            // The slot is free before the completion function runs, so that function can play
            // again at once. keep holds the channel alive meanwhile and raises its use count, so
            // such a play cannot reuse this very channel.
            auto keep = backend_.release(slot());
            finish();
        });
    }

    void cancelEnd() {
        if (timer_ == 0) return;
        backend_.runtime_.cancel(timer_);
        timer_ = 0;
    }

    NullAudioBackend& backend_;
    Runtime::TimerId timer_ = 0;
};

// A channel count below 1 still gives one slot.
NullAudioBackend::NullAudioBackend(Runtime& runtime, int channels)
    : runtime_(runtime), slots_(static_cast<std::size_t>(std::max(1, channels))) {
    std::string error;
    decoder_ = MixerDevice::open(MixerDevice::Driver::Dummy, error);
    // Not fatal: without a decoder, loadSound() turns to measureWav().
    if (!decoder_) fail("the null audio backend reads only WAV files (" + error + ")");
    // The pool is full from the start, idle channels without a sound: a play in a level makes none.
    pool_.reserve(2 * slots_.size());
    while (pool_.size() < 2 * slots_.size()) pool_.push_back(std::make_shared<Channel>(*this, nullptr, 0, 1, 1.0, -1));
}

NullAudioBackend::~NullAudioBackend() {
    for (auto& slot : slots_) {
        auto channel = std::move(slot);
        // Unlike stop(), this queues nothing on the runtime. It leaves timer_ at 0, so a handle
        // dropped after the backend is gone does not reach back into it.
        if (channel) channel->shutDown();
    }
}

std::shared_ptr<SoundData> NullAudioBackend::loadSound(std::string_view bytes, const std::string& name) {
    if (!decoder_) return measureWav(bytes, name);
    std::string error;
    auto sound = decoder_->decode(bytes, name, false, error);
    if (!sound) fail(error);
    return sound;
}

std::shared_ptr<SoundData> NullAudioBackend::measureWav(std::string_view bytes, const std::string& name) {
    const std::string what = "cannot decode sound \"" + name + "\": ";
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        fail(what + (bytes.empty() ? "no data" : "file too large"));
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw itself, on failure too.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) {
        fail(what + SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    // For 16-bit stereo at 22,050 Hz a frame is 2 x 2 = 4 bytes, so 88,200 bytes are 22,050
    // frames, or 1000 ms.
    const Uint32 frameBytes = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8u);
    const Uint32 frames = frameBytes > 0 ? length / frameBytes : 0;
    if (frames == 0 || spec.freq <= 0) {
        fail(what + "no audio samples");
        return nullptr;
    }
    const double lengthMs = static_cast<double>(frames) * 1000.0 / spec.freq;
    return std::make_shared<SoundData>(name, lengthMs, nullptr, spec.freq, static_cast<int>(frameBytes));
}

std::shared_ptr<AudioChannel> NullAudioBackend::play(const std::shared_ptr<SoundData>& sound, double startMs,
                                                     double volume, int repeatCount) {
    if (!sound) {
        fail("play: no sound");
        return nullptr;
    }
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free == slots_.end()) {
        // Running out of channels is reported through lastError() but kept out of the log.
        fail("no free channel for \"" + sound->name() + "\"", false);
        return nullptr;
    }
    const int slot = static_cast<int>(free - slots_.begin());
    auto channel = takeChannel(sound, startMs, repeatCount, volume, slot);
    *free = channel;
    // Started only once the slot holds it, since the end of the play gives the channel back by
    // slot number.
    channel->start();
    return channel;
}

// A kept channel that only the pool holds (ended and its handles dropped), else a new one, kept while
// the pool has room.
std::shared_ptr<NullAudioBackend::Channel> NullAudioBackend::takeChannel(const std::shared_ptr<SoundData>& sound,
                                                                         double startMs, int repeatCount, double volume,
                                                                         int slot) {
    for (auto& pooled : pool_) {
        // A playing channel is also held by its slot, and an ended one may still be held by a
        // caller; reusing either would change a play someone else can see.
        if (pooled.use_count() != 1) continue;
        pooled->reuse(sound, startMs, repeatCount, volume, slot);
        return pooled;
    }
    auto channel = std::make_shared<Channel>(*this, sound, startMs, repeatCount, volume, slot);
    // Past this size the channel belongs only to its slot and its callers, and is freed when they
    // let go.
    if (pool_.size() < 2 * slots_.size()) pool_.push_back(channel);
    return channel;
}

std::shared_ptr<NullAudioBackend::Channel> NullAudioBackend::release(int slot) {
    // Idle pool channels carry slot -1, which ends here with nothing released.
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return std::move(slots_[static_cast<std::size_t>(slot)]);
}

void NullAudioBackend::stopAll() {
    // Works on a copy because each stop() empties its entry in slots_; the copy also keeps the
    // channels alive through the loop.
    auto channels = slots_;
    for (auto& channel : channels) {
        if (channel) channel->stop();
    }
}

int NullAudioBackend::busyChannelCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& c) { return c != nullptr; }));
}

}  // namespace quorvale::platform
