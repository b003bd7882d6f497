#include "platform/audio/SdlMixerBackend.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Runtime.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/MixerDevice.hpp"
#include "platform/audio/SoundData.hpp"

namespace quorvale::platform {

namespace {
std::atomic<SdlMixerBackend*> gInstance{nullptr};

int mixerVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }
}  // namespace

class SdlMixerBackend::Channel final : public AudioChannel {
public:
    Channel(SdlMixerBackend& backend, const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount,
            double volume)
        : AudioChannel(sound, startMs, repeatCount, volume, backend.runtime_.clock(), -1), backend_(backend) {}

    // What the mixer plays first, and with how many repeats; the whole-sound passes that follow a
    // pass from a start position are kept in follow_. False when there is nothing to play at all (a
    // single pass from the very end): the channel then ends at once.
    bool plan(Mix_Chunk*& first, int& loops) {
        const int passes = timeline().passes();  // 0: endless
        Mix_Chunk* whole = sound()->chunk();
        const Uint32 offset = sound()->byteOffsetAt(timeline().startMs());
        if (offset == 0) {
            first = whole;
            loops = passes == 0 ? -1 : passes - 1;
            return true;
        }
        if (offset < whole->alen) {
            // A view into the sound's own samples; it lives as long as this channel, which the backend
            // keeps until the mixer is done with it.
            tail_ = *whole;
            tail_.allocated = 0;
            tail_.abuf = whole->abuf + offset;
            tail_.alen = whole->alen - offset;
            first = &tail_;
            loops = 0;
            follow_ = passes == 0 ? -1 : passes - 1;
            return true;
        }
        if (passes == 1) return false;
        first = whole;
        loops = passes == 0 ? -1 : passes - 2;
        return true;
    }

    // A fresh play on a channel kept by the backend.
    void reuse(const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount, double volume) {
        restart(sound, startMs, repeatCount, volume, -1);
        tail_ = Mix_Chunk{};
        follow_ = 0;
        stopRequested_ = false;
    }

    void idle() { releaseSound(); }
    void place(int index) { setSlot(index); }
    void shutDown() { detach(); }
    void ended() { finish(); }
    // Loop thread only (it is the only writer).
    bool stopRequested() const { return stopRequested_; }

protected:
    void outputVolume(double volume) override {
        if (isCurrent()) Mix_Volume(slot(), mixerVolume(volume));
    }
    void outputPause() override {
        if (isCurrent()) Mix_Pause(slot());
    }
    void outputResume() override {
        if (isCurrent()) Mix_Resume(slot());
    }
    void outputStop() override {
        bool current;
        {
            std::lock_guard<std::mutex> lock(backend_.mutex_);
            stopRequested_ = true;
            current = isCurrentLocked();
        }
        // The mixer reports the halt at once, on this thread; the report sees stopRequested_.
        if (current) Mix_HaltChannel(slot());
    }

private:
    friend class SdlMixerBackend;

    // Whether the mixer channel still plays this channel. Another channel can take the mixer channel
    // only on the loop thread, so the answer holds until the caller next calls play().
    bool isCurrent() const {
        std::lock_guard<std::mutex> lock(backend_.mutex_);
        return isCurrentLocked();
    }
    bool isCurrentLocked() const {
        return slot() >= 0 && static_cast<std::size_t>(slot()) < backend_.slots_.size() &&
               backend_.slots_[static_cast<std::size_t>(slot())].get() == this;
    }

    SdlMixerBackend& backend_;
    Mix_Chunk tail_{};
    // Guarded by the backend's mutex: read on the audio thread.
    int follow_ = 0;  // whole-sound passes after the first: 0 none, -1 endless
    bool stopRequested_ = false;
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(Runtime& runtime, int channels, std::string& error) {
    if (gInstance.load() != nullptr) {
        error = "another SdlMixerBackend is open";
        return nullptr;
    }
    auto device = MixerDevice::open(MixerDevice::Driver::System, error);
    if (!device) return nullptr;
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(runtime, std::move(device), channels));
}

SdlMixerBackend::SdlMixerBackend(Runtime& runtime, std::unique_ptr<MixerDevice> device, int channels)
    : runtime_(runtime), device_(std::move(device)) {
    const int count = Mix_AllocateChannels(std::max(1, channels));
    slots_.resize(static_cast<std::size_t>(count));
    // The pool is full from the start, idle channels without a sound: a play in a level makes none.
    pool_.reserve(2 * slots_.size());
    while (pool_.size() < 2 * slots_.size()) pool_.push_back(std::make_shared<Channel>(*this, nullptr, 0, 1, 1.0));
    ended_.reserve(slots_.size());
    spareEnded_.reserve(slots_.size());
    Mix_Volume(-1, MIX_MAX_VOLUME);
    gInstance.store(this);
    Mix_ChannelFinished(&SdlMixerBackend::onChannelFinished);
    runtime_.addEventListener(Runtime::ENTER_FRAME, this, [this](Event&) { update(); });
}

SdlMixerBackend::~SdlMixerBackend() {
    *alive_ = false;
    runtime_.removeEventListener(Runtime::ENTER_FRAME, this);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& channel : slots_) {
            if (channel) channel->stopRequested_ = true;
        }
    }
    Mix_HaltChannel(-1);
    // From here on the mixer reports nothing: the call waits for the audio thread to let go.
    Mix_ChannelFinished(nullptr);
    gInstance.store(nullptr);
    std::vector<std::shared_ptr<Channel>> channels;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channels = std::move(ended_);
        for (auto& channel : slots_) {
            if (channel) channels.push_back(std::move(channel));
        }
    }
    for (auto& channel : channels) channel->shutDown();
    channels.clear();
    pool_.clear();
    spareEnded_.clear();
    device_.reset();
}

void SDLCALL SdlMixerBackend::onChannelFinished(int index) {
    if (SdlMixerBackend* backend = gInstance.load()) backend->channelFinished(index);
}

// Runs with the mixer's audio lock held: on the audio thread, or on the loop thread inside a halt.
void SdlMixerBackend::channelFinished(int index) {
    // A halt reports while the channel still counts as playing; a pass that ran out does not.
    const bool halted = Mix_Playing(index) != 0;
    Mix_Chunk* next = nullptr;
    int loops = 0;
    const Channel* playing = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return;
        auto& slot = slots_[static_cast<std::size_t>(index)];
        if (!slot) return;
        if (!halted && !slot->stopRequested_ && slot->follow_ != 0) {
            next = slot->sound()->chunk();
            loops = slot->follow_ < 0 ? -1 : slot->follow_ - 1;
            slot->follow_ = 0;
            playing = slot.get();
        } else {
            // Never released here: the channel's last owner may be the audio thread otherwise.
            ended_.push_back(std::move(slot));
            return;
        }
    }
    // The rest of the passes, whole, without a gap: the mixer goes on mixing this channel.
    if (Mix_PlayChannel(index, next, loops) < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.get() == playing) ended_.push_back(std::move(slot));
    }
}

std::shared_ptr<SoundData> SdlMixerBackend::loadSound(std::string_view bytes, const std::string& name) {
    std::string error;
    auto sound = device_->decode(bytes, name, true, error);
    if (!sound) fail(error);
    return sound;
}

std::shared_ptr<AudioChannel> SdlMixerBackend::play(const std::shared_ptr<SoundData>& sound, double startMs,
                                                    double volume, int repeatCount) {
    if (!sound) {
        fail("play: no sound");
        return nullptr;
    }
    if (!sound->hasSamples() || sound->frequency() != device_->frequency() ||
        sound->frameBytes() != device_->frameBytes()) {
        fail("cannot play \"" + sound->name() + "\": not decoded for this mixer");
        return nullptr;
    }
    auto channel = takeChannel(sound, startMs, repeatCount, volume);
    Mix_Chunk* first = nullptr;
    int loops = 0;
    if (!channel->plan(first, loops)) {
        // Nothing to play: it ends by itself on the next update().
        std::lock_guard<std::mutex> lock(mutex_);
        ended_.push_back(channel);
        return channel;
    }
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i] && Mix_Playing(static_cast<int>(i)) == 0) {
                index = static_cast<int>(i);
                channel->place(index);
                slots_[i] = channel;
                break;
            }
        }
    }
    if (index < 0) {
        fail("no free channel for \"" + sound->name() + "\"", false);
        return nullptr;
    }
    Mix_Volume(index, mixerVolume(channel->volume()));
    if (Mix_PlayChannel(index, first, loops) < 0) {
        std::string reason = Mix_GetError();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[static_cast<std::size_t>(index)] = nullptr;
        }
        fail("cannot play \"" + sound->name() + "\": " + reason);
        return nullptr;
    }
    return channel;
}

// A channel of the pool that only the pool holds (done in the mixer, delivered, its handles dropped),
// else a new one, kept in the pool while it has room.
std::shared_ptr<SdlMixerBackend::Channel> SdlMixerBackend::takeChannel(const std::shared_ptr<SoundData>& sound,
                                                                       double startMs, int repeatCount, double volume) {
    for (auto& pooled : pool_) {
        if (pooled.use_count() != 1) continue;
        pooled->reuse(sound, startMs, repeatCount, volume);
        return pooled;
    }
    auto channel = std::make_shared<Channel>(*this, sound, startMs, repeatCount, volume);
    if (pool_.size() < 2 * slots_.size()) pool_.push_back(channel);
    return channel;
}

void SdlMixerBackend::stopAll() {
    std::vector<std::shared_ptr<Channel>> channels;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channels = ended_;
        for (auto& channel : slots_) {
            if (channel) channels.push_back(channel);
        }
    }
    for (auto& channel : channels) channel->stop();
}

int SdlMixerBackend::busyChannelCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& c) { return c != nullptr; }));
}

void SdlMixerBackend::update() {
    // The list trades places with the one the audio thread fills, so that neither grows afresh.
    std::vector<std::shared_ptr<Channel>> ended = std::move(spareEnded_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended.swap(ended_);
    }
    auto alive = alive_;
    for (auto& channel : ended) {
        if (!*alive) return;
        if (!channel->stopRequested()) channel->ended();
    }
    ended.clear();
    spareEnded_ = std::move(ended);
    for (auto& pooled : pool_) {
        if (pooled.use_count() == 1 && pooled->sound()) pooled->idle();
    }
}

}  // namespace quorvale::platform
