#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "app/api/ISoundManager.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

namespace platform {
class AudioBackend;
}

class SoundClip;

// The random source of start positions, shared by a manager, its clips and their channels. Empty: a
// source of the process, seeded from the system.
using SoundRandom = std::shared_ptr<std::mt19937>;

// One play of a sound: its own volume and mute flag, a loop count, pause and resume, and a completion
// function. Made by its clip (SoundClip::play) and always held by std::shared_ptr.
//
// Loop counts, as the channel holds them: -1 endless, 0 once, N > 0 N passes in total (so 1, like 0,
// plays once). DEFAULT_LOOPS (-2) becomes the type's default when the channel is made or its count is
// set: endless for music, once for effects and voice-overs; a count below -2 reads as once. The
// backend receives the count as its repeat count (repeatCountFor): kRepeatForever for -1, 1 for 0, N
// for N. A play from a position other than 0 plays that position to the end as its first pass, then
// whole passes from the start; the first pass counts as one of the N.
//
// Volume: the output volume is min(1, max(0, type volume x sound volume x channel volume)), or 0 while
// any of the three mute flags (type, sound, channel) is set. Changes apply at once.
//
// The loop function is called each time the play starts over from the start of the sound for another
// pass; the completion function once, when the last pass has ended by itself (never for stop()). When
// the backend gives no channel the play completes on the next loop turn: the completion function is
// still called and the channel ends.
//
// A channel sends SoundClipEvent::COMPLETE when it ends (by itself or stopped); its clip then drops it.
// An ended channel can be played again (play(), or resume(true)) and rejoins its clip.
//
// A channel made without a sound is a play waiting for its sound's file: it holds its settings, does
// not play, and starts when attachSound() hands it the sound (unless it was paused meanwhile, then it
// waits for resume()). stop() before then cancels it for good.
class SoundClipChannel final : public ISoundClipChannel, public std::enable_shared_from_this<SoundClipChannel> {
public:
    // numLoops and startPosition as SoundClip::play takes them; the start position is in milliseconds,
    // RANDOM_POSITION (-1) for a random one. runtime nullptr: the current runtime.
    SoundClipChannel(platform::AudioBackend& backend, std::shared_ptr<platform::SoundData> sound, std::string name,
                     int type, int numLoops, double startPosition, SoundCallback onComplete = {},
                     SoundCallback onLoop = {}, platform::Runtime* runtime = nullptr, SoundRandom random = {});
    ~SoundClipChannel() override;

    // Sets the channel volume (unless -1) and the position (RANDOM_POSITION for a random one), then
    // starts from there, dropping any current playback.
    void play(double volume = -1, double position = 0) override;
    // Ends the channel without calling the completion function, and sets the loop count back to the
    // type's default. A second stop() does nothing.
    void stop() override;
    // Holds a playing channel where it is (the backend channel is paused, so the passes left are kept).
    void pause() override;
    void mute(bool muted = true) override;
    // Plays a paused channel on from where it was held; with forcePlay, also starts a channel that is
    // not playing (an ended one from its kept position).
    void resume(bool forcePlay = false) override;
    // The channel's own volume component, 0..1.
    double volume() const override { return channelVolume_; }
    void setVolume(double volume) override;
    // The channel's own mute flag.
    bool muted() const override { return channelMuted_; }
    void setOnLoopComplete(SoundCallback onLoop) override;
    void setOnComplete(SoundCallback onComplete) override;
    // Takes effect at once: a playing channel plays the new count from where it is; a paused one from
    // where it was held, when it is resumed.
    void setNumLoops(int numLoops) override;
    // The backend's channel while the channel plays or is paused, else nullptr.
    platform::AudioChannel* channel() const override { return playback_.get(); }

    // For the clip. -1 leaves a volume component unchanged.
    void setVolumeComponents(double typeVolume = -1, double soundVolume = -1, double channelVolume = -1);
    void setMuteComponents(bool typeMuted, bool soundMuted, bool channelMuted);
    void setClip(std::weak_ptr<SoundClip> clip) { clip_ = std::move(clip); }
    // An ended channel taken up by its clip for a new play, as a new channel would start out (not
    // removed, not muted, at volume 1), keeping its name, its sound, its listeners and their storage.
    void reuse(int numLoops, double startPosition, SoundCallback onComplete, SoundCallback onLoop);
    // A waiting channel receives its sound and starts, unless paused or cancelled.
    void attachSound(std::shared_ptr<platform::SoundData> sound);

    const std::string& name() const { return name_; }
    int type() const { return type_; }
    const std::shared_ptr<platform::SoundData>& sound() const { return sound_; }
    // The loop count (-1 endless, 0 once, N passes).
    int numLoops() const { return numLoops_; }
    // The kept position in milliseconds: the start position, or where the channel was paused.
    double position() const { return position_; }
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Ended (by itself or stopped) and out of its clip's list.
    bool isRemoved() const { return removed_; }
    // Made without a sound and not given one yet.
    bool isWaiting() const { return !sound_; }
    // The clamped product of the three components.
    double finalVolume() const;
    // What the backend plays at: the final volume, or 0 while muted.
    double outputVolume() const;

    // DEFAULT_LOOPS becomes the type's default, counts below -2 become 0.
    static int resolveLoops(int numLoops, int type);
    static int defaultLoops(int type) { return type == SoundDefines::TYPE_MUSIC ? SoundDefines::INFINITE_LOOPS : 0; }
    // The backend's repeat count (total passes) for a resolved loop count.
    static int repeatCountFor(int numLoops);

private:
    void start();
    void dropPlayback();
    void applyVolume();
    void armWrap(double firstWrapInMs);
    void scheduleWrap();
    void finished(std::uint64_t generation);
    void end();

    platform::AudioBackend& backend_;
    platform::Runtime& runtime_;
    SoundRandom random_;
    std::weak_ptr<SoundClip> clip_;
    std::shared_ptr<platform::SoundData> sound_;
    std::string name_;
    int type_;

    bool typeMuted_ = false;
    bool soundMuted_ = false;
    bool channelMuted_ = false;
    double typeVolume_ = 1.0;
    double soundVolume_ = 1.0;
    double channelVolume_ = 1.0;

    int numLoops_;
    double position_;
    SoundCallback onComplete_;
    SoundCallback onLoop_;

    std::shared_ptr<platform::AudioChannel> playback_;
    std::uint64_t generation_ = 0;  // one per start and per end: stale callbacks see a change
    int wrapsLeft_ = 0;             // starts over still to come in this play; -1 endless
    double nextWrapMs_ = 0.0;       // clock time of the next start over
    platform::Runtime::TimerId wrapTimer_ = 0;
    platform::Runtime::TimerId failTimer_ = 0;  // the completion of a play the backend refused
    bool paused_ = false;
    bool removed_ = false;
    bool restartOnResume_ = false;
};

}  // namespace quorvale
