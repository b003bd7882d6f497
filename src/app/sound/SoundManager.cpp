/*
 * Registers sounds by name, plays them by name and holds the mute flag and volume of each sound
 * type. initialize() sorts the sounds list by its preload attribute into a start-up queue, packs,
 * and single files that load on their first play. A play of such a file leaves a waiting channel
 * in waitForLoad_, and registerClip() hands it to the clip once the sound is added. Changes of
 * type state go out as events. Stopping or pausing can run listeners that change the lists, so
 * those loops work on copies.
 */
#include "app/sound/SoundManager.hpp"

#include <pugixml.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/sound/SoundClipEvent.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

namespace {

// "sound Cannot <action> sound <name>. Sound not found." (for "add": "Sound already exists.")
void traceMissingOrDuplicate(const std::string& action, const std::string& name) {
    Trace::line("sound Cannot " + action + " sound " + name + ". " +
                (action == "add" ? "Sound already exists." : "Sound not found."));
}

// A whole number from an attribute, or fallback when it is absent or not a number.
int wholeNumber(const pugi::xml_attribute& attribute, int fallback) {
    if (!attribute) return fallback;
    const double value = Utils::textToNumber(attribute.value());
    // The limit keeps the cast within the range of an int; a fraction is cut off, so 1.9 gives 1.
    if (!std::isfinite(value) || std::fabs(value) >= 1e9) return fallback;
    return static_cast<int>(value);
}

}  // namespace

SoundManager::SoundManager(platform::AudioBackend& backend, IKivAssetManager* assetManager, ILocalStorage* localStorage,
                           platform::Runtime* runtime)
    : backend_(backend),
      assetManager_(assetManager),
      localStorage_(localStorage),
      runtime_(runtime != nullptr ? *runtime : platform::Runtime::get()),
      random_(std::make_shared<std::mt19937>(std::random_device{}())) {}

SoundManager::~SoundManager() { destroy(); }

IKivAssetManager* SoundManager::assets() const {
    // Looked up at each call and not kept, so an asset manager that CommonManager receives later
    // is still found.
    return assetManager_ != nullptr ? assetManager_ : CommonManager::instance().assetManager();
}

ILocalStorage* SoundManager::storage() const {
    return localStorage_ != nullptr ? localStorage_ : CommonManager::instance().localStorage();
}

// Clips and waiting channels share this one generator, so a single seed fixes the sequence of
// their random start positions.
void SoundManager::seedRandom(std::uint32_t seed) { random_->seed(seed); }

const SoundClipParams* SoundManager::listedParams(const std::string& name) const {
    auto it = soundParams_.find(name);
    // The pointer leads into soundParams_, so it must not be kept past destroy(), which clears the
    // map.
    return it != soundParams_.end() ? &it->second : nullptr;
}

// ---- the sounds list and the start-up load

void SoundManager::initialize(const pugi::xml_node* config) {
    int queued = 0;
    if (config != nullptr && *config) {
        pugi::xml_node root = *config;
        // A whole document is accepted too: its first element becomes the root, and a declaration
        // or comment before it is passed over.
        if (root.type() == pugi::node_document) {
            root = root.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
        }
        readSoundsList(root, queued);
    }
    IKivAssetManager* loader = assets();
    if (queued > 0 && loader != nullptr) {
        // The load may report after the manager is gone, so the callback checks this token before
        // it touches the manager.
        std::weak_ptr<bool> alive = alive_;
        loader->loadQueue([this, alive](double ratio) {
            if (!alive.expired()) onStartupProgress(ratio);
        });
        return;
    }
    if (queued > 0) Trace::warning("sound: no asset manager; the start-up sounds are not loaded");
    // With nothing to load, start-up completes inside this call, so listeners for INITIALIZED must
    // be added before initialize().
    onStartupProgress(1.0);
}

void SoundManager::readSoundsList(const pugi::xml_node& root, int& queued) {
    IKivAssetManager* loader = assets();
    for (pugi::xml_node element : root.children("sound")) {
        const std::string path = element.attribute("path").value();
        const auto name = Utils::getAssetNameFromUrl(path);
        if (path.empty() || !name || name->empty()) {
            Trace::line("sound Skipping a sound without a usable path: \"" + path + "\"");
            continue;
        }
        int type = wholeNumber(element.attribute("type"), SoundDefines::TYPE_SFX);
        if (!isType(type)) {
            Trace::line("sound Unknown type " + std::to_string(type) + " of sound " + *name + ", read as 0");
            type = SoundDefines::TYPE_SFX;
        }
        // Unlike SoundClipParams::deserializeXML(), an absent volume is 1 and there are no
        // percentages: 80 is limited to 1, not read as 0.8.
        double volume = 1.0;
        if (auto attribute = element.attribute("volume")) {
            const double value = Utils::textToNumber(attribute.value());
            if (!std::isnan(value)) volume = value;
        }
        // Stored whatever the preload value, because addSoundWithoutParams() and playSound() look
        // the settings up later. A second element with the same name replaces the first.
        soundParams_.insert_or_assign(*name, SoundClipParams(*name, type, volume));

        const int preload = wholeNumber(element.attribute("preload"), 0);
        // An absent attribute and "0" differ: absent puts the sound in pack 0, which
        // loadSoundsPack(0) loads, while "0" leaves it to its first play or loadOtherSounds().
        if (!element.attribute("preload")) {
            soundLoadPackPaths_[0][*name] = path;
        } else if (preload == 0) {
            soundPaths_[*name] = path;
        } else if (preload == 1) {
            if (loader != nullptr) loader->addToLoadQueue(path);
            // Counted even without a loader, so that initialize() can warn about it.
            ++queued;
        } else {
            soundLoadPackPaths_[preload][*name] = path;
        }
    }
}

void SoundManager::onStartupProgress(double ratio) {
    SoundManagerEvent progress(SoundManagerEvent::LOADING_PROGRESS, false, SoundLoadingProgressData{ratio});
    dispatchEvent(progress);
    // Reports below 1 pass on the progress and nothing more; the steps after this line belong to
    // the finished load.
    if (ratio < 1.0) return;

    ILocalStorage* store = storage();
    bool muted = false;
    // Only the stored text "0" mutes; with any other value the sound stays on. The flag covers
    // effects and music, not voice-overs.
    if (store != nullptr) muted = store->getValue(LocalStorageKey::SOUND_TURN_ON).textForm() == "0";
    muteSoundType(SoundDefines::TYPE_SFX, muted);
    muteSoundType(SoundDefines::TYPE_MUSIC, muted);
    if (store != nullptr) store->saveValue(LocalStorageKey::SOUND_TURN_ON, muted ? "0" : "1", true);

    // Sent after the stored mute state is applied, so listeners already read the restored state.
    SoundManagerEvent initialized(SoundManagerEvent::INITIALIZED);
    dispatchEvent(initialized);
}

// ---- registration

std::shared_ptr<ISoundClip> SoundManager::getSound(const std::string& name) const { return clipNamed(name); }

std::shared_ptr<SoundClip> SoundManager::clipNamed(const std::string& name) const {
    auto it = soundList_.find(name);
    return it != soundList_.end() ? it->second : nullptr;
}

void SoundManager::addSound(std::shared_ptr<platform::SoundData> sound, const SoundClipParams& params) {
    if (!sound) return;
    // The first sound under a name stays: a second one is traced and dropped, and the playing clip
    // is not touched.
    if (soundList_.count(params.name) != 0) {
        traceMissingOrDuplicate("add", params.name);
        return;
    }
    registerClip(std::move(sound), params);
}

void SoundManager::addSoundWithoutParams(std::shared_ptr<platform::SoundData> sound, const std::string& name) {
    if (!sound) return;
    if (soundList_.count(name) != 0) {
        traceMissingOrDuplicate("add", name);
        return;
    }
    const SoundClipParams* listed = listedParams(name);
    // A name that is not on the list gets the defaults: an effect at volume 1, multi-channel.
    registerClip(std::move(sound), listed != nullptr ? *listed : SoundClipParams(name));
}

void SoundManager::registerClip(std::shared_ptr<platform::SoundData> sound, SoundClipParams params) {
    // Copied first, because params is moved into the clip on the next line and the name is still
    // needed after that.
    const std::string name = params.name;
    auto clip = std::make_shared<SoundClip>(backend_, std::move(sound), std::move(params), this, &runtime_, random_);
    soundList_[name] = clip;
    ++numSounds_;

    auto waiting = waitForLoad_.find(name);
    if (waiting == waitForLoad_.end()) return;
    // The wait is over: entry and listener go before the channel starts, or its later COMPLETE
    // would reach the handler meant for cancelled waits. The clip is in soundList_ by now, so
    // functions run by the play can find it by name.
    auto channel = std::move(waiting->second);
    waitForLoad_.erase(waiting);
    channel->removeEventListener(SoundClipEvent::COMPLETE, this);
    clip->takeWaitingChannel(channel);
}

void SoundManager::removeSound(const std::string& name) {
    auto it = soundList_.find(name);
    if (it == soundList_.end()) {
        traceMissingOrDuplicate("remove", name);
        return;
    }
    // Taken out of the list before destroy(), so code that runs during it finds the name free; the
    // local pointer keeps the clip alive until then.
    auto clip = std::move(it->second);
    soundList_.erase(it);
    --numSounds_;
    clip->destroy();
}

void SoundManager::prepareChannels() {
    for (const auto& [name, clip] : soundList_) clip->prepareChannels();
}

int SoundManager::getNumSounds(int type) const {
    // This total is a counter kept beside soundList_, so code that adds or removes clips must
    // change both.
    if (type == SoundDefines::TYPE_ALL) return numSounds_;
    int count = 0;
    for (const auto& [name, clip] : soundList_) {
        if (clip->type() == type) ++count;
    }
    return count;
}

// ---- playing by name

std::shared_ptr<ISoundClipChannel> SoundManager::playSound(const std::string& name, double volume, int numLoops,
                                                           double startPosition, SoundCallback onComplete,
                                                           SoundCallback onLoop) {
    if (isPending(name)) return nullptr;
    auto it = soundList_.find(name);
    if (it != soundList_.end()) {
        auto clip = it->second;  // the play may run code that removes it
        return clip->play(volume, numLoops, startPosition, std::move(onComplete), std::move(onLoop));
    }

    // Traced for a sound that loads on its first play as well, not just for an unknown name.
    traceMissingOrDuplicate("play", name);
    auto lazy = soundPaths_.find(name);
    IKivAssetManager* loader = assets();
    if (lazy == soundPaths_.end() || loader == nullptr) return nullptr;

    const SoundClipParams* listed = listedParams(name);
    // No clip exists yet to give the type, which decides the default loop count and whether
    // cancelPendingOfType() picks this channel.
    const int type = listed != nullptr ? listed->type : SoundDefines::TYPE_SFX;
    auto channel = std::make_shared<SoundClipChannel>(backend_, nullptr, name, type, numLoops, startPosition,
                                                      std::move(onComplete), std::move(onLoop), &runtime_, random_);
    channel->setVolume(volume);
    channel->addEventListener(SoundClipEvent::COMPLETE, this, [this, name](platform::Event&) {
        // Cancelled before its file arrived.
        auto waiting = waitForLoad_.find(name);
        if (waiting == waitForLoad_.end()) return;
        waiting->second->removeEventListener(SoundClipEvent::COMPLETE, this);
        // The channel is still sending its event here, so the reference goes to the runtime to be
        // released later and not on the spot.
        runtime_.disposeLater(std::move(waiting->second));
        waitForLoad_.erase(waiting);
    });
    // Stored before the load is asked for: a loader that delivers during the call leads to
    // registerClip(), which looks for the channel here.
    waitForLoad_[name] = channel;

    const std::string path = lazy->second;
    loader->addToLoadQueue(path);
    // No progress function is needed, since the arrival shows when the sound is registered.
    loader->loadQueue({});
    return channel;
}

void SoundManager::cancelPending(const std::string& name) {
    auto waiting = waitForLoad_.find(name);
    if (waiting == waitForLoad_.end()) return;
    // A copy and not a reference, because the listener erases the map entry while stop() is still
    // running.
    auto channel = waiting->second;
    channel->stop();  // its listener above takes it out of the list
}

void SoundManager::cancelPendingOfType(int type) {
    // Collected first, since each stop() erases an entry of waitForLoad_ and would break a loop
    // over it.
    std::vector<std::shared_ptr<SoundClipChannel>> cancelled;
    for (const auto& [name, channel] : waitForLoad_) {
        if (type == SoundDefines::TYPE_ALL || channel->type() == type) cancelled.push_back(channel);
    }
    for (auto& channel : cancelled) channel->stop();
}

template <class F>
void SoundManager::forEachClip(int type, F action) {
    // The copies keep the clips alive and the loop valid when an action runs code that removes
    // sounds; a clip removed meanwhile is still visited.
    std::vector<std::shared_ptr<SoundClip>> clips;
    for (const auto& [name, clip] : soundList_) {
        if (type == SoundDefines::TYPE_ALL || clip->type() == type) clips.push_back(clip);
    }
    for (auto& clip : clips) action(*clip);
}

void SoundManager::stopSound(const std::string& name) {
    // A sound still waiting for its file has no clip, so its play is cancelled here and the
    // missing sound is traced all the same.
    cancelPending(name);
    auto clip = clipNamed(name);
    if (!clip) {
        traceMissingOrDuplicate("stop", name);
        return;
    }
    clip->stop();
}

void SoundManager::pauseSound(const std::string& name) {
    // A waiting play is dropped, not held: resumeSound() does not bring it back.
    cancelPending(name);
    auto clip = clipNamed(name);
    if (!clip) {
        traceMissingOrDuplicate("pause", name);
        return;
    }
    clip->pause();
}

void SoundManager::resumeSound(const std::string& name) {
    auto clip = clipNamed(name);
    if (!clip) {
        traceMissingOrDuplicate("resume", name);
        return;
    }
    clip->resume();
}

void SoundManager::stopAllSounds(int type) {
    forEachClip(type, [](SoundClip& clip) { clip.stop(); });
    cancelPendingOfType(type);
}

void SoundManager::pauseAllSounds(int type) {
    forEachClip(type, [](SoundClip& clip) { clip.pause(); });
    // Otherwise a file arriving after the pause would start its sound. These plays are cancelled
    // for good, and resumeAllSounds() brings back none of them.
    cancelPendingOfType(type);
}

void SoundManager::resumeAllSounds(int type) {
    forEachClip(type, [](SoundClip& clip) { clip.resume(); });
}

// ---- type state

void SoundManager::toggleSoundType(int type) { muteSoundType(type, !isSoundTypeMuted(type)); }

void SoundManager::muteSoundType(int type, bool muted) {
    if (type != SoundDefines::TYPE_ALL && !isType(type)) return;
    // Setting one type to the state it has sends no event. TYPE_ALL skips this check and sends one
    // event for each type, changed or not.
    if (type != SoundDefines::TYPE_ALL && typeMuted_[static_cast<std::size_t>(type)] == muted) return;
    const int first = type == SoundDefines::TYPE_ALL ? 0 : type;
    const int last = type == SoundDefines::TYPE_ALL ? SoundDefines::TYPE_NUM - 1 : type;
    for (int t = first; t <= last; ++t) {
        typeMuted_[static_cast<std::size_t>(t)] = muted;
        // The event does not say which type changed, so a listener has to read the state of its
        // own type; the flag is therefore set before the dispatch.
        SoundClipEvent event(SoundClipEvent::MUTE_CHANGED);
        dispatchEvent(event);
    }
}

bool SoundManager::isSoundTypeMuted(int type) const {
    // Counts as muted only when all three types are. With just music muted, toggling TYPE_ALL
    // mutes the other two as well, and the next toggle unmutes all three.
    if (type == SoundDefines::TYPE_ALL) return typeMuted_[0] && typeMuted_[1] && typeMuted_[2];
    return isType(type) && typeMuted_[static_cast<std::size_t>(type)];
}

void SoundManager::setSoundTypeVolume(int type, double volume, bool /*save*/) {
    if (type != SoundDefines::TYPE_ALL && !isType(type)) return;
    if (type != SoundDefines::TYPE_ALL && typeVolume_[static_cast<std::size_t>(type)] == volume) return;
    const int first = type == SoundDefines::TYPE_ALL ? 0 : type;
    const int last = type == SoundDefines::TYPE_ALL ? SoundDefines::TYPE_NUM - 1 : type;
    for (int t = first; t <= last; ++t) {
        // Stored as given, without a limit; the limit is applied to the product in
        // SoundClipChannel::finalVolume().
        typeVolume_[static_cast<std::size_t>(t)] = volume;
        SoundClipEvent event(SoundClipEvent::VOLUME_CHANGED);
        dispatchEvent(event);
    }
}

double SoundManager::getSoundTypeVolume(int type) const {
    return isType(type) ? typeVolume_[static_cast<std::size_t>(type)] : 1.0;
}

// ---- packs and the rest

void SoundManager::loadSoundsPack(int pack) {
    auto it = soundLoadPackPaths_.find(pack);
    // A pack that is unknown, empty or loaded before is answered at once, so a caller can wait for
    // the event in these cases too.
    if (it == soundLoadPackPaths_.end() || it->second.empty()) {
        if (it != soundLoadPackPaths_.end()) soundLoadPackPaths_.erase(it);
        SoundManagerEvent event(SoundManagerEvent::SOUNDS_PACK_LOADED, false, SoundPackLoadedData{pack});
        dispatchEvent(event);
        return;
    }
    // Loading already: its event answers this request too.
    if (packsLoading_.count(pack) != 0) return;

    IKivAssetManager* loader = assets();
    if (loader == nullptr) {
        Trace::warning("sound: no asset manager; pack " + std::to_string(pack) + " is not loaded");
        // The event goes out although nothing was loaded, so the caller does not wait forever. The
        // paths stay, and a later request can try again.
        SoundManagerEvent event(SoundManagerEvent::SOUNDS_PACK_LOADED, false, SoundPackLoadedData{pack});
        dispatchEvent(event);
        return;
    }
    for (const auto& [name, path] : it->second) loader->addToLoadQueue(path);
    // Marked before loadQueue(), because onPackLoaded() ignores a pack without this mark, and the
    // loader may report 1.0 during the call.
    packsLoading_.insert(pack);
    std::weak_ptr<bool> alive = alive_;
    loader->loadQueue([this, alive, pack](double ratio) {
        if (!alive.expired() && ratio >= 1.0) onPackLoaded(pack);
    });
}

void SoundManager::onPackLoaded(int pack) {
    // The mark is used up by the first report, so a repeated 1.0, or one that comes after
    // destroy(), sends no second event.
    if (packsLoading_.erase(pack) == 0) return;
    soundLoadPackPaths_.erase(pack);
    SoundManagerEvent event(SoundManagerEvent::SOUNDS_PACK_LOADED, false, SoundPackLoadedData{pack});
    dispatchEvent(event);
}

void SoundManager::loadOtherSounds() {
    IKivAssetManager* loader = assets();
    if (soundPaths_.empty() || loader == nullptr) {
        soundPaths_.clear();
        SoundManagerEvent event(SoundManagerEvent::OTHER_SOUND_LOADED);
        dispatchEvent(event);
        return;
    }
    if (otherSoundsLoading_) return;
    otherSoundsLoading_ = true;
    for (const auto& [name, path] : soundPaths_) loader->addToLoadQueue(path);
    std::weak_ptr<bool> alive = alive_;
    loader->loadQueue([this, alive](double ratio) {
        // The flag plays the part that packsLoading_ has for packs: a repeated 1.0 or a report
        // after destroy() does nothing.
        if (alive.expired() || ratio < 1.0 || !otherSoundsLoading_) return;
        otherSoundsLoading_ = false;
        // From here on, playSound() no longer starts a load for a name without a clip and returns
        // nullptr.
        soundPaths_.clear();
        SoundManagerEvent event(SoundManagerEvent::OTHER_SOUND_LOADED);
        dispatchEvent(event);
    });
}

void SoundManager::destroy() {
    // Waiting channels go first, while the map their listeners use is intact; their completion
    // functions are not called.
    cancelPendingOfType(SoundDefines::TYPE_ALL);
    // The clips are moved out before they are destroyed, so code that runs meanwhile finds no
    // registered sounds. A moved-from map has no guaranteed content, hence the clear() after it.
    // The destructor calls this again, and a second run finds nothing left to do.
    auto clips = std::move(soundList_);
    soundList_.clear();
    numSounds_ = 0;
    for (auto& [name, clip] : clips) clip->destroy();
    soundParams_.clear();
    soundPaths_.clear();
    soundLoadPackPaths_.clear();
    packsLoading_.clear();
    otherSoundsLoading_ = false;
}

}  // namespace quorvale
