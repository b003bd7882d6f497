#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/api/IDestroyable.hpp"
#include "platform/EventDispatcher.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

namespace platform {
class SoundData;
class AudioChannel;
}  // namespace platform

namespace SoundDefines {
inline constexpr int TYPE_ALL = -1;
inline constexpr int TYPE_SFX = 0;
inline constexpr int TYPE_MUSIC = 1;
inline constexpr int TYPE_VOICEOVER = 2;
inline constexpr int TYPE_NUM = 3;
// Loop counts: DEFAULT_LOOPS the type's default (endless for music, once for the others),
// INFINITE_LOOPS endless, 0 once, N > 0 N passes in total (1 also plays once). The backend gets them
// as its repeat count: kRepeatForever, 1, N.
inline constexpr int DEFAULT_LOOPS = -2;
inline constexpr int INFINITE_LOOPS = -1;
// Start position: milliseconds from the start of the sound, or RANDOM_POSITION for a random one.
inline constexpr double RANDOM_POSITION = -1;
}  // namespace SoundDefines

using SoundCallback = std::function<void()>;

struct SoundClipParams;

// One playing instance of a sound.
class ISoundClipChannel : public platform::EventDispatcher {
public:
    ~ISoundClipChannel() override = default;
    virtual void play(double volume = -1, double position = 0) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void mute(bool muted = true) = 0;
    virtual void resume(bool forcePlay = false) = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool muted() const = 0;
    virtual void setOnLoopComplete(SoundCallback onLoop) = 0;
    virtual void setOnComplete(SoundCallback onComplete) = 0;
    virtual void setNumLoops(int numLoops) = 0;
    virtual platform::AudioChannel* channel() const = 0;
};

// One loaded sound and its channels.
class ISoundClip : public platform::EventDispatcher, public IDestroyable {
public:
    ~ISoundClip() override = default;
    virtual std::shared_ptr<ISoundClipChannel> play(double volume = 1, int numLoops = SoundDefines::DEFAULT_LOOPS,
                                                    double startPosition = 0, SoundCallback onComplete = {},
                                                    SoundCallback onLoop = {}) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume(bool forcePlay = false) = 0;
    virtual void mute(bool muted) = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual const std::string& name() const = 0;
    virtual int numChannels() const = 0;
    virtual int type() const = 0;
    virtual const SoundClipParams& params() const = 0;
    // Replaces the settings without applying them to the playing channels.
    virtual void setParams(const SoundClipParams& params) = 0;
};

// Named sounds of three types from the sounds list: play, stop, pause and resume by name or type,
// per-type mute and volume, packs loaded on request and sounds loaded on first play.
class ISoundManager : public platform::EventDispatcher {
public:
    ~ISoundManager() override = default;

    virtual void initialize(const pugi::xml_node* config = nullptr) = 0;
    virtual std::shared_ptr<ISoundClip> getSound(const std::string& name) const = 0;
    // Registers a sound under params.name with the given settings.
    virtual void addSound(std::shared_ptr<platform::SoundData> sound, const SoundClipParams& params) = 0;
    virtual void removeSound(const std::string& name) = 0;
    virtual int getNumSounds(int type = SoundDefines::TYPE_ALL) const = 0;
    // The playing channel; for a listed sound whose file is not loaded yet, a channel that keeps this
    // play's settings and starts when the file arrives (stopping it cancels the play); nullptr for an
    // unknown name, or while an earlier play of the name waits for its file. The completion function
    // is called once the play has ended by itself, also when the platform had no channel for it.
    virtual std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double volume = 1,
                                                         int numLoops = SoundDefines::DEFAULT_LOOPS,
                                                         double startPosition = 0, SoundCallback onComplete = {},
                                                         SoundCallback onLoop = {}) = 0;
    virtual void stopSound(const std::string& name) = 0;
    virtual void pauseSound(const std::string& name) = 0;
    virtual void resumeSound(const std::string& name) = 0;
    virtual void stopAllSounds(int type = SoundDefines::TYPE_ALL) = 0;
    // Makes the channels of the registered sounds ahead of their plays (a level's preparation calls it),
    // so that playing them in the middle of the level allocates nothing. Nothing to do by default.
    virtual void prepareChannels() {}
    virtual void pauseAllSounds(int type = SoundDefines::TYPE_ALL) = 0;
    virtual void resumeAllSounds(int type = SoundDefines::TYPE_ALL) = 0;
    virtual void toggleSoundType(int type) = 0;
    virtual void muteSoundType(int type, bool muted) = 0;
    virtual bool isSoundTypeMuted(int type) const = 0;
    virtual void setSoundTypeVolume(int type, double volume, bool save = true) = 0;
    virtual double getSoundTypeVolume(int type) const = 0;
    // Registers a sound the asset manager has loaded, under its base name.
    virtual void addSoundWithoutParams(std::shared_ptr<platform::SoundData> sound, const std::string& name) = 0;
    virtual void loadOtherSounds() = 0;
    virtual void loadSoundsPack(int pack) = 0;
};

}  // namespace quorvale
