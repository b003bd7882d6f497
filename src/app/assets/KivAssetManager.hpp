#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/IKivAssetManager.hpp"

namespace quorvale {

namespace platform {
class AudioBackend;
class PictureDecoder;
class Runtime;
class SoundData;
class TextureSource;
}  // namespace platform

class ISoundManager;

// The game's asset manager.
//
// Queueing. enqueue() takes files and folders (scanned recursively; hidden entries skipped) by address:
// relative to the application folder, or absolute. A folder scan queues the files whose extension is
// one of SUPPORTED_EXTENSIONS (JSON is only queued by address, with addToLoadQueue). Every item is
// known by the base name of its file (Utils::getAssetNameFromUrl).
//
// Loading. loadQueue() runs a batch: items are taken from the end of the queue (last in, first out),
// one at a time, each after a 1 ms pause on the runtime's clock, so the loop keeps drawing. Items
// queued while a batch runs join it. Each loadQueue() caller is a waiter: it owns the items queued
// since the previous loadQueue() call (every item left in the queue when none is running), gets its
// own progress, 0 first, and is called back with exactly 1 once those items have been tried. A call
// that owns no items is called back with 1 on the next loop turn. The batch reports its progress
// with "kivassetmanagerevent.progress" {ratio} after every item and ends with {ratio: 1} and
// "kivassetmanagerevent.complete" when the queue has run dry.
//
// What each file becomes, by the extension of the file actually read:
//   png, jpg, jpeg     a loose texture at scaleFactor()
//   xml                an XML document, read in the compressed form when its name is "settings" or in
//                      setEncryptedXMLNames(); fnt and pex are always plain XML
//   wav, ogg, mp3      a sound, decoded by the audio backend and handed to the sound manager
//   zip                the archive bytes (getZip)
//   json               a parsed JSON document (getConfigJson)
//   atf                rejected: compressed GPU textures are not supported here
// XML documents are sorted out once their waiter completes (or at the end of the batch): root
// TextureAtlas makes an atlas named after the base name of its imagePath, out of the loose texture of
// that name; root font registers a bitmap font with the text fields under the base name of its first
// page's picture; any other document is kept as configuration under its item's name, the first one
// stored under a name staying for the run (the same goes for JSON).
//
// Failures never stop a batch: a file that cannot be read, decoded, decompressed or parsed, a
// duplicate texture or atlas name, a missing folder or an atlas without its picture ends that item
// with a warning, recorded in lastErrors(), and the batch goes on to its completion.
//
// Files of the data update (setUpdatedFiles) replace a queued file when their path under the
// application folder is the queued file's path; an update entry without a path replaces the queued
// files of its base name and of the same extension.
//
// Each item is read and turned into its asset within one step of the loop, except pictures: a picture
// is read in its step and decoded on the manager's worker thread while the loop goes on drawing; the
// item ends on the loop turn its picture comes back. pause(true) cancels the pending step; a picture
// that comes back meanwhile waits, and pause(false) takes it in and goes on.
//
// A picture read from a file keeps no copy in memory once it is on the GPU (its file is its copy).
// releaseAtlasPicture frees an atlas's picture altogether, restoreAtlasPicture decodes it again.
//
// With verbose() on, the manager writes its trace lines ("[AssetManager] ...") through Trace::line.
// Everything runs on the loop thread. A Runtime must exist while batches run.
class KivAssetManager final : public IKivAssetManager {
public:
    // File kinds a folder scan queues.
    static const std::vector<std::string> SUPPORTED_EXTENSIONS;
    // The largest file an item may read.
    static constexpr std::uintmax_t kMaxFileBytes = 128u * 1024u * 1024u;
    // The pause before each item.
    static constexpr std::uint64_t kItemPauseMs = 1;

    // scaleFactor <= 0 takes KivTexture::contentScaleFactor().
    explicit KivAssetManager(double scaleFactor = -1.0, bool useMipmaps = false);
    ~KivAssetManager() override;

    void dispose() override;
    TexturePtr getTexture(const std::string& name) const override;
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const override;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const override;
    AtlasPtr getTextureAtlas(const std::string& name) const override;
    // Both throw std::logic_error "Duplicate texture name: <name>" / "Duplicate texture atlas name:
    // <name>" for a name already held (loading reports the same as an error instead).
    void addTexture(const std::string& name, TexturePtr texture) override;
    void addTextureAtlas(const std::string& name, AtlasPtr atlas) override;
    // Hands the sound to the sound manager under the name.
    void addSound(const std::string& name, std::shared_ptr<platform::SoundData> sound);
    void removeTexture(const std::string& name, bool dispose = true) override;
    // "gameObjects" and "levelAtlas" are never removed.
    void removeTextureAtlas(const std::string& name, bool dispose = true) override;
    // Forgets every texture and atlas and empties the queue; a running batch then completes.
    void purge() override;
    void releaseAtlasPicture(const std::string& name) override;
    void restoreAtlasPicture(const std::string& name, ProgressFunction onProgress) override;

    using IKivAssetManager::enqueue;
    void enqueue(const std::vector<std::string>& addresses) override;
    void addToLoadQueue(const std::string& url) override;
    // Throws std::logic_error when no Runtime exists.
    void loadQueue(ProgressFunction onProgress) override;

    bool verbose() const override { return verbose_; }
    void setVerbose(bool verbose) override { verbose_ = verbose; }
    bool useMipMaps() const override { return useMipMaps_; }
    void setUseMipMaps(bool use) override { useMipMaps_ = use; }
    double scaleFactor() const override { return scaleFactor_; }
    void setScaleFactor(double scale) override;

    const pugi::xml_document* getConfigXML(const std::string& name) const override;
    // Keeps a document made in memory as configuration under the name; false (and the document
    // dropped) when one is already stored there, since the first stays.
    bool addConfigXML(const std::string& name, std::unique_ptr<pugi::xml_document> document);
    const nlohmann::json* getConfigJson(const std::string& name) const override;
    const std::string* getZip(const std::string& name) const override;
    void removeZip(const std::string& name) override;
    bool hasTexture(const std::string& name) const override;
    bool hasAtlas(const std::string& name) const override;

    // true holds the batch where it is; false resumes it. With no batch running, neither reports anything.
    void pause(bool paused) override;
    void setEncryptedXMLNames(const std::set<std::string>& names) override;
    void setUpdatedFiles(const std::vector<UpdatedFile>& files) override;

    // Where sounds go: this sound manager, or, when none is set, the registry's.
    void setSoundManager(ISoundManager* soundManager) { soundManager_ = soundManager; }
    // What decodes sound files; without one, sound files end with an error.
    void setAudioBackend(platform::AudioBackend* backend) { audio_ = backend; }

    // Every failure met so far (oldest first), as written to the warnings.
    const std::vector<std::string>& lastErrors() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    // Items waiting in the queue.
    std::size_t queueLength() const { return queue_.size(); }
    bool isLoading() const { return running_; }
    bool isPaused() const { return paused_; }

private:
    struct Item {
        std::uint64_t id = 0;
        std::string name;
        std::string address;       // what is read
        std::string relativePath;  // the queued file's path under the application folder ("" when outside)
        bool claimed = false;      // owned by a loadQueue() caller
    };
    struct Waiter {
        ProgressFunction onProgress;
        std::set<std::uint64_t> pending;
        std::size_t total = 0;
    };
    struct Document;
    // A picture back from the worker while the batch was paused.
    struct HeldPicture {
        std::uint64_t id = 0;
        std::shared_ptr<platform::TextureSource> source;
        std::string error;
    };

    void trace(const std::string& message) const;
    void error(const std::string& message);
    void queueItem(const std::string& name, const std::string& address, const std::string& relativePath);
    void scanEntry(const std::string& address);
    std::optional<std::string> replacementFor(const std::string& name, const std::string& relativePath,
                                              const std::string& extension);

    platform::Runtime& runtime();
    void scheduleStep();
    void cancelStep();
    void step();
    void loadItem(const Item& item);
    void loadPicture(const Item& item, std::string bytes);
    void pictureDecoded(std::uint64_t id, std::shared_ptr<platform::TextureSource> source, const std::string& why);
    platform::PictureDecoder& decoder();
    void loadXml(const Item& item, const std::string& bytes, bool compressed);
    void loadSound(const Item& item, const std::string& bytes);
    void loadJson(const Item& item, const std::string& bytes);
    void finishItem(std::uint64_t id);
    void endBatch();
    void processDocuments(bool final);
    bool pictureStillQueued(const std::string& name) const;
    bool insertTexture(const std::string& name, TexturePtr texture);
    bool insertAtlas(const std::string& name, AtlasPtr atlas);
    void completeLater(ProgressFunction onProgress);

    double scaleFactor_;
    bool useMipMaps_;
    bool verbose_ = false;

    std::deque<Item> queue_;
    std::optional<Item> current_;
    bool awaitingPicture_ = false;  // the current item's picture is on the worker
    std::optional<HeldPicture> heldPicture_;
    std::unique_ptr<platform::PictureDecoder> decoder_;
    std::uint64_t nextItemId_ = 1;

    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, AtlasPtr> atlases_;
    std::map<std::string, std::string> zips_;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xmlConfigStorage_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> json_;
    std::map<std::string, std::unique_ptr<Document>> xmls_;  // documents of the running batch
    std::set<std::string> encryptedXMLNames_;
    std::map<std::string, std::string> updatesByPath_;
    std::multimap<std::string, std::string> updatesByName_;  // entries without a path

    bool running_ = false;
    bool paused_ = false;
    std::size_t numElements_ = 0;
    std::size_t done_ = 0;
    std::vector<std::unique_ptr<Waiter>> waiters_;

    platform::Runtime* timerRuntime_ = nullptr;
    std::uint64_t timer_ = 0;

    ISoundManager* soundManager_ = nullptr;
    platform::AudioBackend* audio_ = nullptr;
    std::vector<std::string> errors_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
