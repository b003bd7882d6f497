// Do-nothing sound and asset managers, store and floors registry for tests. A test's fake derives from one of them and
// overrides only what it records or does; everything else answers as an empty service would.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"

namespace quorvale::testing {

// A sound channel that plays nothing and remembers being stopped; a test's channel overrides what it
// records.
class StoppedChannel : public ISoundClipChannel {
public:
    // Leaves the stopped flag alone, so a channel that was stopped and then played again still
    // reads as stopped. A test that reuses one channel has to clear the flag itself.
    void play(double = -1, double = 0) override {}
    // Sets the flag and does nothing else: no completion callback runs, because setOnComplete()
    // drops what it is given.
    void stop() override { stopped = true; }
    void pause() override {}
    void mute(bool = true) override {}
    void resume(bool = false) override {}
    // A constant, not the last value set: after setVolume(0.3) this still answers 1. Code that
    // reads back its own volume needs a fake that stores it.
    double volume() const override { return 1; }
    void setVolume(double) override {}
    // Answers false even after mute(true), since mute() keeps nothing.
    bool muted() const override { return false; }
    // The callback is dropped, here and in setOnComplete(), so code that waits for a loop or for
    // the end of a sound gets no further with this channel. A fake that has to go on keeps the
    // callback and calls it.
    void setOnLoopComplete(SoundCallback) override {}
    void setOnComplete(SoundCallback) override {}
    void setNumLoops(int) override {}
    platform::AudioChannel* channel() const override { return nullptr; }
    // Set by stop() and not cleared by anything in this class; one stop and several stops look the
    // same.
    bool stopped = false;
};

// No sounds: nothing plays, nothing is muted, every type is at full volume.
class NullSoundManager : public ISoundManager {
public:
    void initialize(const pugi::xml_node* = nullptr) override {}
    // Null even for a sound just passed to addSound(), which stores nothing.
    std::shared_ptr<ISoundClip> getSound(const std::string&) const override { return nullptr; }
    void addSound(std::shared_ptr<platform::SoundData>, const SoundClipParams&) override {}
    void removeSound(const std::string&) override {}
    int getNumSounds(int = SoundDefines::TYPE_ALL) const override { return 0; }
    // Gives the caller no channel and drops both callbacks uncalled. A test that needs a channel
    // overrides this and can return a StoppedChannel. Default arguments follow the static type, so
    // a call through ISoundManager uses the defaults declared there, not these.
    std::shared_ptr<ISoundClipChannel> playSound(const std::string&, double = 1, int = SoundDefines::DEFAULT_LOOPS,
                                                 double = 0, SoundCallback = {}, SoundCallback = {}) override {
        return nullptr;
    }
    void stopSound(const std::string&) override {}
    void pauseSound(const std::string&) override {}
    void resumeSound(const std::string&) override {}
    void stopAllSounds(int = SoundDefines::TYPE_ALL) override {}
    void pauseAllSounds(int = SoundDefines::TYPE_ALL) override {}
    void resumeAllSounds(int = SoundDefines::TYPE_ALL) override {}
    void toggleSoundType(int) override {}
    void muteSoundType(int, bool) override {}
    // Does not follow muteSoundType() or toggleSoundType(), which both ignore their arguments.
    bool isSoundTypeMuted(int) const override { return false; }
    void setSoundTypeVolume(int, double, bool = true) override {}
    double getSoundTypeVolume(int) const override { return 1; }
    void addSoundWithoutParams(std::shared_ptr<platform::SoundData>, const std::string&) override {}
    void loadOtherSounds() override {}
    void loadSoundsPack(int) override {}
};

// No assets: every lookup finds nothing, queued items are dropped and loadQueue() never answers.
class NullAssetManager : public IKivAssetManager {
public:
    using IKivAssetManager::enqueue;

    void dispose() override {}
    // Null also for a name given to addTexture(), because that method does not keep the texture. A
    // fake with textures has to supply its own storage behind this lookup.
    TexturePtr getTexture(const std::string&) const override { return nullptr; }
    std::vector<TexturePtr> getTextures(const std::string& = {}) const override { return {}; }
    std::vector<std::string> getTextureNames(const std::string& = {}) const override { return {}; }
    AtlasPtr getTextureAtlas(const std::string&) const override { return nullptr; }
    void addTexture(const std::string&, TexturePtr) override {}
    void addTextureAtlas(const std::string&, AtlasPtr) override {}
    void removeTexture(const std::string&, bool = true) override {}
    void removeTextureAtlas(const std::string&, bool = true) override {}
    void purge() override {}
    void releaseAtlasPicture(const std::string&) override {}
    // The progress function is dropped uncalled, so code waiting for the picture to come back
    // stays waiting.
    void restoreAtlasPicture(const std::string&, ProgressFunction) override {}

    // This override would hide any other enqueue() overloads of the interface; the
    // using-declaration at the top of the class keeps them callable on this type.
    void enqueue(const std::vector<std::string>&) override {}
    void addToLoadQueue(const std::string&) override {}
    void loadQueue(ProgressFunction) override {}

    bool verbose() const override { return false; }
    void setVerbose(bool) override {}
    bool useMipMaps() const override { return false; }
    void setUseMipMaps(bool) override {}
    // One, whatever setScaleFactor() was given, so sizes multiplied or divided by it stay
    // unchanged.
    double scaleFactor() const override { return 1; }
    void setScaleFactor(double) override {}

    // A null pointer and not an empty document, so callers have to check before reading from it.
    const pugi::xml_document* getConfigXML(const std::string&) const override { return nullptr; }
    const nlohmann::json* getConfigJson(const std::string&) const override { return nullptr; }
    const std::string* getZip(const std::string&) const override { return nullptr; }
    void removeZip(const std::string&) override {}
    bool hasTexture(const std::string&) const override { return false; }
    bool hasAtlas(const std::string&) const override { return false; }

    void pause(bool) override {}
    void setEncryptedXMLNames(const std::set<std::string>&) override {}
    void setUpdatedFiles(const std::vector<UpdatedFile>&) override {}
};

// No units: every price is -1 and every purchase is refused as an unknown unit, with no event.
class NullStore : public IStore {
public:
    void initialize(const pugi::xml_node&) override {}
    // A price passed to setCostTo() is not kept, so the answer stays -1, which cannot be mistaken
    // for a free item costing 0.
    std::int32_t getCost(const std::string&, const std::string&) const override { return -1; }
    const PurchasableItem* getPuItem(const std::string&) const override { return nullptr; }
    PurchaseResult purchase(const std::string&, std::int32_t, const std::string&, double = 0,
                            IAnalyticsObject* = nullptr) override {
        return PurchaseResult::UnknownUnit;
    }
    void setDiscountTo(double, const std::vector<std::string>&) override {}
    void setCostTo(const std::string&, const std::string&, std::int32_t) override {}
    // The reference points into this store, so it must not be used after the store is gone.
    const StoreAnalytics& analytics() const override { return analytics_; }
    void destroy() override {}

private:
    StoreAnalytics analytics_;
};

// No floors and no levels: every level is locked and unknown, nothing has been played.
class NullFloorsManager : public IFloorsManager {
public:
    void initialize(IKivAssetManager*) override {}
    void deserialize(const pugi::xml_node&) override {}
    // Returned by reference, which is why an empty member backs it: a temporary list would be dead
    // by the time the caller read it.
    const std::vector<std::shared_ptr<Floor>>& floors() const override { return floors_; }
    void prepeareLevel(int) override {}
    std::shared_ptr<engine::LevelConfig> getLevelConfig(int) const override { return nullptr; }
    bool checkRequirements(bool = false) override { return false; }
    Levels* getLevelsByFloorId(const std::string&) const override { return nullptr; }
    int getGlobalLevelIndex(const std::string&) const override { return -1; }
    // Stays -1 even after setLastLevelPlayed(5), which stores nothing.
    int lastLevelPlayed() const override { return -1; }
    void setLastLevelPlayed(int) override {}
    int numOpenedLevels() const override { return 0; }
    std::optional<std::string> lastLevel() const override { return std::nullopt; }
    const std::map<std::string, std::shared_ptr<LevelSettings>>& levelSettings() const override { return settings_; }
    Floor* getFloorById(const std::string&) const override { return nullptr; }
    bool isFloorLocking(int) const override { return true; }
    // An unknown level id is an empty string, whereas an unknown floor id in the next method is
    // nullopt; the two need different checks.
    std::string getLevelIdByGlobalIndex(int) const override { return ""; }
    std::optional<std::string> getFloorIdByGlobalIndex(int) const override { return std::nullopt; }
    void destroy() override {}
    bool isLastLevelOnFloor(const std::string&, const std::string&) const override { return false; }
    int numberPlayedLevelsInSession() const override { return 0; }
    // Answers 0 and not -1 as lastLevelPlayed() does, also after setCurrentLevelPlay(3).
    int currentLevelPlay() const override { return 0; }
    void setCurrentLevelPlay(int) override {}

private:
    // Private and left empty, so a derived fake cannot fill it; one that needs floors overrides
    // floors() and returns its own list. The same goes for the settings map.
    std::vector<std::shared_ptr<Floor>> floors_;
    std::map<std::string, std::shared_ptr<LevelSettings>> settings_;
};

}  // namespace quorvale::testing
