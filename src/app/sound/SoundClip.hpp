#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/api/ISoundManager.hpp"
#include "app/sound/SoundClipChannel.hpp"
#include "app/sound/SoundClipParams.hpp"

namespace quorvale {

namespace platform {
class AudioBackend;
class Runtime;
}  // namespace platform

// One registered sound and its playing channels. Always held by std::shared_ptr.
//
// With a manager, the clip follows the manager's type volume and type mute for its own type (it listens
// to "sce.volchanged" and "sce.mutechanged"); without one, its type counts as unmuted at volume 1.
class SoundClip final : public ISoundClip, public std::enable_shared_from_this<SoundClip> {
public:
    // runtime nullptr: the current runtime. The manager, when given, must outlive the clip or
    // destroy it first (SoundManager does).
    SoundClip(platform::AudioBackend& backend, std::shared_ptr<platform::SoundData> sound, SoundClipParams params,
              ISoundManager* manager = nullptr, platform::Runtime* runtime = nullptr, SoundRandom random = {});
    ~SoundClip() override;

    // A new channel (or, for a single-channel sound, see below), started at once. numLoops as
    // SoundClipChannel takes it; startPosition in milliseconds or RANDOM_POSITION. A single-channel
    // sound that has a channel: an endless play hands that channel the new loop count, volume and
    // functions and returns it, playing on where it is; any other play stops it first. nullptr once
    // the clip is destroyed.
    std::shared_ptr<ISoundClipChannel> play(double volume = 1, int numLoops = SoundDefines::DEFAULT_LOOPS,
                                            double startPosition = 0, SoundCallback onComplete = {},
                                            SoundCallback onLoop = {}) override;
    // Stops every channel; they leave the list.
    void stop() override;
    void pause() override;
    void resume(bool forcePlay = false) override;
    // The clip's own mute flag, applied with the type mute to every channel.
    void mute(bool muted) override;
    bool isMuted() const { return muted_; }
    // The sound's own volume (in its settings); setting it applies to every channel.
    double volume() const override { return params_.volume(); }
    void setVolume(double volume) override;
    const std::string& name() const override { return params_.name; }
    int numChannels() const override { return static_cast<int>(channels_.size()); }
    int type() const override { return params_.type; }
    const SoundClipParams& params() const override { return params_; }
    void setParams(const SoundClipParams& params) override { params_ = params; }
    // Stops the clip, stops following the manager and drops the sound, the manager and the settings.
    void destroy() override;
    bool isDestroyed() const { return destroyed_; }

    const std::shared_ptr<platform::SoundData>& sound() const { return sound_; }
    const std::vector<std::shared_ptr<SoundClipChannel>>& channels() const { return channels_; }

    // Ended channels that only the clip holds, kept for its next plays (at most kSpareChannels).
    const std::vector<std::shared_ptr<SoundClipChannel>>& spareChannels() const { return spare_; }
    static constexpr std::size_t kSpareChannels = 6;

    // Makes channels ahead of the clip's first plays and keeps them as spare ones, so that the plays in
    // the middle of a level make none, up to kPreparedChannels of them at once (a jump or a swipe played
    // again before the last one ended).
    void prepareChannels();
    static constexpr std::size_t kPreparedChannels = 4;

    // Takes a channel (again) into the list, with the clip's current type and sound state: a channel
    // of this clip that plays again after it ended.
    void adoptChannel(const std::shared_ptr<SoundClipChannel>& channel);
    // A play that waited for this sound's file: it joins the list and starts (SoundClipChannel::attachSound).
    void takeWaitingChannel(const std::shared_ptr<SoundClipChannel>& channel);

private:
    void listenTo(const std::shared_ptr<SoundClipChannel>& channel);
    void channelEnded(SoundClipChannel* channel);
    // A spare channel nobody else holds (a caller may still play its handle again), or nullptr.
    std::shared_ptr<SoundClipChannel> takeSpare();
    double typeVolume() const;
    bool typeMuted() const;
    template <class Call>
    void forEachChannel(Call call);

    platform::AudioBackend& backend_;
    platform::Runtime& runtime_;
    SoundRandom random_;
    std::shared_ptr<platform::SoundData> sound_;
    SoundClipParams params_;
    ISoundManager* manager_;
    std::vector<std::shared_ptr<SoundClipChannel>> channels_;
    // A sound played again and again reuses its channel objects, their functions' storage and their
    // listener entries: ended channels wait here, still listened to.
    std::vector<std::shared_ptr<SoundClipChannel>> spare_;
    std::vector<std::shared_ptr<SoundClipChannel>> walk_;  // forEachChannel's copy of channels_
    bool walking_ = false;
    bool muted_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
