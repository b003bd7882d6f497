/*
 * Plays one sound through a set of channels and keeps ended ones for reuse. play() takes a spare
 * channel or makes one, listens for its COMPLETE event, lists it in channels_ and starts it; when
 * it completes, channelEnded() moves it to spare_ or has the runtime release it. Volume and mute
 * are passed on in parts, for the sound type, the clip and the channel, and a change to the type
 * or the clip reaches the listed channels through forEachChannel(). After destroy() the clip
 * cannot play again.
 */
#include "app/sound/SoundClip.hpp"

#include <algorithm>

#include "app/core/Trace.hpp"
#include "app/sound/SoundClipEvent.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

SoundClip::SoundClip(platform::AudioBackend& backend, std::shared_ptr<platform::SoundData> sound,
                     SoundClipParams params, ISoundManager* manager, platform::Runtime* runtime, SoundRandom random)
    : backend_(backend),
      runtime_(runtime != nullptr ? *runtime : platform::Runtime::get()),
      random_(std::move(random)),
      sound_(std::move(sound)),
      params_(std::move(params)),
      manager_(manager) {
    // Room for the plays that overlap and the channels kept after them, made with the clip and not in
    // the frames that play it.
    channels_.reserve(2 * kSpareChannels);
    spare_.reserve(kSpareChannels);
    walk_.reserve(2 * kSpareChannels);
    if (manager_ == nullptr) return;
    // Both listeners are registered under this, which is how destroy() takes them off again. The
    // manager is held as a plain pointer, so it has to stay alive until then.
    manager_->addEventListener(SoundClipEvent::VOLUME_CHANGED, this, [this](platform::Event&) {
        const double volume = typeVolume();
        forEachChannel([volume](SoundClipChannel& channel) { channel.setVolumeComponents(volume); });
    });
    manager_->addEventListener(SoundClipEvent::MUTE_CHANGED, this, [this](platform::Event&) {
        const bool muted = typeMuted();
        forEachChannel(
            [this, muted](SoundClipChannel& channel) { channel.setMuteComponents(muted, muted_, channel.muted()); });
    });
}

SoundClip::~SoundClip() { destroy(); }

// A channel's call may change the list (an end takes it out): the walk goes over the list as it stood,
// copied into a buffer kept for the next walk. A walk started from inside a walk copies for itself.
template <class Call>
void SoundClip::forEachChannel(Call call) {
    // A nested walk must not refill walk_, because the outer loop is still iterating over it.
    if (walking_) {
        auto channels = channels_;
        for (auto& channel : channels) call(*channel);
        return;
    }
    struct Walking {  // also when a call throws
        SoundClip& clip;
        explicit Walking(SoundClip& c) : clip(c) { clip.walking_ = true; }
        ~Walking() {
            // Dropping the copies matters for reuse: while walk_ holds an ended channel, its use
            // count is above 1 and takeSpare() passes it over.
            clip.walk_.clear();
            clip.walking_ = false;
        }
    } walking(*this);
    walk_.assign(channels_.begin(), channels_.end());
    for (auto& channel : walk_) call(*channel);
}

// Below 0 the product is 0 anyway; kept out of the -1 of "leave unchanged".
double SoundClip::typeVolume() const {
    return manager_ != nullptr ? std::max(0.0, manager_->getSoundTypeVolume(type())) : 1.0;
}

bool SoundClip::typeMuted() const { return manager_ != nullptr && manager_->isSoundTypeMuted(type()); }

std::shared_ptr<ISoundClipChannel> SoundClip::play(double volume, int numLoops, double startPosition,
                                                   SoundCallback onComplete, SoundCallback onLoop) {
    if (destroyed_ || !sound_) return nullptr;
    const int loops = SoundClipChannel::resolveLoops(numLoops, type());

    if (!params_.multiChannel && !channels_.empty()) {
        auto first = channels_.front();
        // An endless request on a busy single-channel clip keeps the current channel and only
        // replaces its loops, volume and callbacks; startPosition is not used. A finite request
        // stops the old play and goes on below.
        if (loops == SoundDefines::INFINITE_LOOPS) {
            first->setNumLoops(loops);
            first->setVolume(volume);
            first->setOnComplete(std::move(onComplete));
            first->setOnLoopComplete(std::move(onLoop));
            return first;
        }
        stop();
    }

    auto channel = takeSpare();
    if (channel) {
        channel->reuse(loops, startPosition, std::move(onComplete), std::move(onLoop));
    } else {
        channel = std::make_shared<SoundClipChannel>(backend_, sound_, name(), type(), loops, startPosition,
                                                     std::move(onComplete), std::move(onLoop), &runtime_, random_);
        channel->setClip(weak_from_this());
    }
    // Listening and listing come before play(), so that channelEnded() finds the channel even if
    // it ends at once. Volume and mute are also set before the start.
    listenTo(channel);
    channels_.push_back(channel);
    channel->setVolumeComponents(typeVolume(), params_.volume(), volume);
    // The channel's own mute starts as false here, whatever a reused channel had before;
    // adoptChannel() passes on the channel's current one instead.
    channel->setMuteComponents(typeMuted(), muted_, false);
    channel->play(-1, startPosition);
    return channel;
}

void SoundClip::listenTo(const std::shared_ptr<SoundClipChannel>& channel) {
    // The listener is stored on the channel itself, so capturing a shared pointer would make the
    // channel keep itself alive and hold its use count above 1.
    SoundClipChannel* raw = channel.get();
    channel->addEventListener(SoundClipEvent::COMPLETE, this, [this, raw](platform::Event&) { channelEnded(raw); });
}

void SoundClip::channelEnded(SoundClipChannel* channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [channel](const auto& c) { return c.get() == channel; });
    if (it == channels_.end()) {
        channel->removeEventListener(SoundClipEvent::COMPLETE, this);
        Trace::line("sound Cannot remove channel from sound " + name() + ". Channel not found.");
        return;
    }
    auto ended = std::move(*it);
    channels_.erase(it);
    // A spare keeps its listener and its link to the clip. Once destroyed_ is set nothing becomes
    // spare, so channels that end during destroy() are released instead.
    if (!destroyed_ && spare_.size() < kSpareChannels) {
        spare_.push_back(std::move(ended));
        return;
    }
    channel->removeEventListener(SoundClipEvent::COMPLETE, this);
    // The channel is still delivering its event: release it at the end of the turn.
    runtime_.disposeLater(std::move(ended));
}

// Tops spare_ up to kPreparedChannels, so that a later play() need not build a channel; with
// enough spares it does nothing. Call it only on a clip already owned by a shared_ptr, as
// weak_from_this() is empty before that.
void SoundClip::prepareChannels() {
    if (destroyed_ || !sound_) return;
    while (spare_.size() < kPreparedChannels) {
        auto channel = std::make_shared<SoundClipChannel>(backend_, sound_, name(), type(), SoundDefines::DEFAULT_LOOPS,
                                                          0, SoundCallback{}, SoundCallback{}, &runtime_, random_);
        channel->setClip(weak_from_this());
        listenTo(channel);
        spare_.push_back(std::move(channel));
    }
}

std::shared_ptr<SoundClipChannel> SoundClip::takeSpare() {
    // A count of 1 means that only spare_ holds the channel. One whose handle a caller still keeps
    // is skipped, or that handle would suddenly control somebody else's play.
    auto it = std::find_if(spare_.begin(), spare_.end(), [](const auto& c) { return c.use_count() == 1; });
    if (it == spare_.end()) return nullptr;
    auto channel = std::move(*it);
    spare_.erase(it);
    return channel;
}

void SoundClip::adoptChannel(const std::shared_ptr<SoundClipChannel>& channel) {
    if (destroyed_ || !channel) return;
    // A channel already listed is left alone, so that it is not entered twice.
    if (std::find(channels_.begin(), channels_.end(), channel) != channels_.end()) return;
    std::erase(spare_, channel);  // a kept handle played again: in use, not spare
    channel->setClip(weak_from_this());
    listenTo(channel);
    channels_.push_back(channel);
    channel->setVolumeComponents(typeVolume(), params_.volume());
    channel->setMuteComponents(typeMuted(), muted_, channel->muted());
}

void SoundClip::takeWaitingChannel(const std::shared_ptr<SoundClipChannel>& channel) {
    if (destroyed_ || !channel || channel->isRemoved()) return;
    // Adopted first, so that the channel is listed and has its volume and mute before it gets the
    // sound.
    adoptChannel(channel);
    channel->attachSound(sound_);
}

void SoundClip::stop() {
    // Channels that report COMPLETE while being stopped leave through channelEnded() and may
    // become spares.
    forEachChannel([](SoundClipChannel& channel) { channel.stop(); });
    // A channel stopped elsewhere in the middle of this is out of the list already; nothing else stays.
    for (auto& channel : channels_) channel->removeEventListener(SoundClipEvent::COMPLETE, this);
    channels_.clear();
}

void SoundClip::pause() {
    forEachChannel([](SoundClipChannel& channel) { channel.pause(); });
}

void SoundClip::resume(bool forcePlay) {
    forEachChannel([forcePlay](SoundClipChannel& channel) { channel.resume(forcePlay); });
}

void SoundClip::mute(bool muted) {
    muted_ = muted;
    // The type's mute is read afresh and sent as a separate part, so unmuting the clip does not
    // overwrite it.
    const bool type = typeMuted();
    forEachChannel(
        [this, type](SoundClipChannel& channel) { channel.setMuteComponents(type, muted_, channel.muted()); });
}

void SoundClip::setVolume(double volume) {
    params_.setVolume(volume);
    // Only the clip's part changes: the -1 leaves the type's part as it is.
    forEachChannel([this](SoundClipChannel& channel) { channel.setVolumeComponents(-1, params_.volume()); });
}

void SoundClip::destroy() {
    if (destroyed_) return;
    // Set before stop(), so that a callback running during it cannot start, adopt or prepare a
    // channel on this clip.
    destroyed_ = true;
    stop();
    for (auto& channel : spare_) {
        channel->removeEventListener(SoundClipEvent::COMPLETE, this);
        // One may still be delivering its event.
        runtime_.disposeLater(std::move(channel));
    }
    spare_.clear();
    if (manager_ != nullptr) manager_->removeAllListeners(this);
    manager_ = nullptr;
    sound_.reset();
    params_ = SoundClipParams{};
}

}  // namespace quorvale
