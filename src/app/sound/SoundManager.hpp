#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/api/ISoundManager.hpp"
#include "app/sound/SoundClip.hpp"
#include "app/sound/SoundClipChannel.hpp"
#include "app/sound/SoundClipParams.hpp"

namespace quorvale {

class IKivAssetManager;
class ILocalStorage;

namespace platform {
class AudioBackend;
class Runtime;
}  // namespace platform

// All sound of the game, by name. Sounds come from the sounds list (initialize) and load through the
// asset manager, which hands every sound file it loads to addSoundWithoutParams() under its base name.
//
// The sounds list ("assets/config/sounds.xml"): `sound` elements with `path` (required; the sound's
// name is the file's base name, so "btn_click.mp3" and "btn_click.wav" are both "btn_click"),
// `preload` (0: loaded on first play; 1: loaded by initialize; N: in pack N, loaded by
// loadSoundsPack(N); absent: pack 0), `type` (0 effect, 1 music, 2 voice-over; absent or anything else
// reads as 0) and `volume` (0..1, clamped; absent 1). A later element of the same name replaces the
// settings of an earlier one. Every listed sound is multi-channel.
//
// Loop counts of playSound: DEFAULT_LOOPS (-2) the type's default (endless for music, once for the
// others), INFINITE_LOOPS (-1) endless, 0 once, N > 0 N passes in total; see SoundClipChannel for how
// they reach the backend.
//
// A play of a listed sound whose file is not loaded yet (preload 0) queues the file and returns a
// waiting channel: it keeps the play's volume, loops, start position and functions and starts when the
// file arrives. Until then further plays of that name return nullptr; stopSound, pauseSound,
// stopAllSounds and pauseAllSounds (of its type), or stop() of the returned channel, cancel it.
//
// Packs: a pack's files go to the asset manager's queue, which serves the newest items first (last
// in, first out). A pack requested while another loads therefore joins that batch and is usually
// loaded before the rest of it. Each pack sends its own "soundPackLoaded" once its own files are in;
// a request for a pack that is loading already is answered by that load's event.
//
// Services: the asset manager and local storage given here, or else those of the registry at the time
// they are needed. runtime nullptr: the current runtime. The backend and the runtime must outlive the
// manager.
class SoundManager final : public ISoundManager {
public:
    explicit SoundManager(platform::AudioBackend& backend, IKivAssetManager* assetManager = nullptr,
                          ILocalStorage* localStorage = nullptr, platform::Runtime* runtime = nullptr);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Reads the sounds list (its root element, or the document holding it), queues the sounds of
    // preload 1 and starts the queue. Each progress step sends "soundmanagerevent.loading_progress"
    // {ratio}; at 1 the stored "soundTurnOn" is applied (absent or anything but "0": sound on; "0":
    // effects and music muted, voice-overs as they were) and written back with a forced write, then
    // "soundmanagerevent.initialized" is sent. With nothing to load both come before the call returns.
    void initialize(const pugi::xml_node* config = nullptr) override;
    std::shared_ptr<ISoundClip> getSound(const std::string& name) const override;
    void addSound(std::shared_ptr<platform::SoundData> sound, const SoundClipParams& params) override;
    void removeSound(const std::string& name) override;
    int getNumSounds(int type = SoundDefines::TYPE_ALL) const override;
    std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double volume = 1,
                                                 int numLoops = SoundDefines::DEFAULT_LOOPS, double startPosition = 0,
                                                 SoundCallback onComplete = {}, SoundCallback onLoop = {}) override;
    void stopSound(const std::string& name) override;
    void pauseSound(const std::string& name) override;
    void resumeSound(const std::string& name) override;
    void stopAllSounds(int type = SoundDefines::TYPE_ALL) override;
    // Each registered clip keeps SoundClip::kPreparedChannels spare channels.
    void prepareChannels() override;
    void pauseAllSounds(int type = SoundDefines::TYPE_ALL) override;
    void resumeAllSounds(int type = SoundDefines::TYPE_ALL) override;
    void toggleSoundType(int type) override;
    // Nothing happens for a single type already in that state; TYPE_ALL sets all three, each with
    // its own "sce.mutechanged". Other numbers are ignored.
    void muteSoundType(int type, bool muted) override;
    // TYPE_ALL: whether all three are muted. Other numbers: false.
    bool isSoundTypeMuted(int type) const override;
    // As muteSoundType, with "sce.volchanged". The volume is not clamped here (the product is); save
    // has no effect.
    void setSoundTypeVolume(int type, double volume, bool save = true) override;
    // Numbers other than 0, 1 and 2: 1.
    double getSoundTypeVolume(int type) const override;
    // Registers a loaded sound under its name with its settings from the sounds list (or the defaults),
    // then starts a play of it that was waiting. A name already registered keeps its first sound.
    void addSoundWithoutParams(std::shared_ptr<platform::SoundData> sound, const std::string& name) override;
    // Loads every sound still loading on first play; then "otherSoundLoaded" is sent and later plays of
    // unloaded names load nothing.
    void loadOtherSounds() override;
    // Loads a pack, then sends "soundPackLoaded" {packNumber}; for a pack never listed or loaded before
    // the event comes before the call returns.
    void loadSoundsPack(int pack) override;

    // Removes every sound and drops the lists; waiting plays are cancelled.
    void destroy();

    // Seeds the source of random start positions.
    void seedRandom(std::uint32_t seed);

    // Whether a play of the name waits for its file.
    bool isPending(const std::string& name) const { return waitForLoad_.count(name) != 0; }
    // Whether the pack still has sounds to load (it is listed and not loaded yet).
    bool hasPackToLoad(int pack) const { return soundLoadPackPaths_.count(pack) != 0; }
    // The settings the sounds list gave the name, or nullptr.
    const SoundClipParams* listedParams(const std::string& name) const;

private:
    std::shared_ptr<SoundClip> clipNamed(const std::string& name) const;
    IKivAssetManager* assets() const;
    ILocalStorage* storage() const;
    void readSoundsList(const pugi::xml_node& root, int& queued);
    void registerClip(std::shared_ptr<platform::SoundData> sound, SoundClipParams params);
    void onStartupProgress(double ratio);
    void onPackLoaded(int pack);
    void cancelPending(const std::string& name);
    void cancelPendingOfType(int type);
    template <class F>
    void forEachClip(int type, F action);
    static bool isType(int type) { return type >= 0 && type < SoundDefines::TYPE_NUM; }

    platform::AudioBackend& backend_;
    IKivAssetManager* assetManager_;
    ILocalStorage* localStorage_;
    platform::Runtime& runtime_;
    SoundRandom random_;

    std::map<std::string, std::shared_ptr<SoundClip>> soundList_;
    int numSounds_ = 0;
    std::map<std::string, SoundClipParams> soundParams_;
    std::map<std::string, std::string> soundPaths_;
    std::map<int, std::map<std::string, std::string>> soundLoadPackPaths_;
    std::set<int> packsLoading_;
    bool otherSoundsLoading_ = false;
    std::array<bool, SoundDefines::TYPE_NUM> typeMuted_{false, false, false};
    std::array<double, SoundDefines::TYPE_NUM> typeVolume_{1.0, 1.0, 1.0};
    std::map<std::string, std::shared_ptr<SoundClipChannel>> waitForLoad_;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
