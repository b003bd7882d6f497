#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace pugi {
class xml_document;
}

namespace quorvale {

namespace platform {
class Texture;
class TextureAtlas;
}  // namespace platform

// Payload of "kivassetmanagerevent.progress".
struct AssetProgressData {
    double ratio = 0.0;
};

// A file of the installed data update. It replaces the shipped file at the same path under the
// application folder (so a picture and its atlas description, or the 1x and 2x copies, stay apart).
struct UpdatedFile {
    std::string name;     // base name
    std::string path;     // path under the application folder, e.g. "assets/2x/common/common.png"
    std::string address;  // where the replacement lies (in the storage folder)
};

// The asset manager: queued loading, one item at a time, and lookup of textures, atlases, bitmap fonts,
// configuration XML, JSON and archive bytes by base file name. Sounds it loads go to the sound manager.
class IKivAssetManager : public platform::EventDispatcher {
public:
    using ProgressFunction = std::function<void(double ratio)>;
    using TexturePtr = std::shared_ptr<platform::Texture>;
    using AtlasPtr = std::shared_ptr<platform::TextureAtlas>;

    ~IKivAssetManager() override = default;

    virtual void dispose() = 0;
    virtual TexturePtr getTexture(const std::string& name) const = 0;
    // Loose textures and atlas regions whose names begin with prefix, ordered by name without regard to case.
    virtual std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const = 0;
    virtual std::vector<std::string> getTextureNames(const std::string& prefix = {}) const = 0;
    virtual AtlasPtr getTextureAtlas(const std::string& name) const = 0;
    virtual void addTexture(const std::string& name, TexturePtr texture) = 0;
    virtual void addTextureAtlas(const std::string& name, AtlasPtr atlas) = 0;
    virtual void removeTexture(const std::string& name, bool dispose = true) = 0;
    virtual void removeTextureAtlas(const std::string& name, bool dispose = true) = 0;
    virtual void purge() = 0;
    // Frees the pixels of an atlas's picture, on the GPU and in memory, and keeps the atlas itself (its
    // names and regions; hasAtlas still answers true). A draw of one of its textures reads the picture
    // again; restoreAtlasPicture does it beforehand, off the loop thread.
    virtual void releaseAtlasPicture(const std::string& name) = 0;
    // Brings a released atlas picture back, decoded off the loop thread. onProgress is called with 1 on
    // the loop thread once it is back, or on the next loop turn when there is nothing to bring back.
    virtual void restoreAtlasPicture(const std::string& name, ProgressFunction onProgress) = 0;

    // Queues files and folders (recursively) by address under the application folder, or absolute paths.
    virtual void enqueue(const std::vector<std::string>& addresses) = 0;
    void enqueue(const std::string& address) { enqueue(std::vector<std::string>{address}); }
    // enqueue({"a", "b"}): without this, two string literals in braces could be taken as the
    // iterator pair of one std::string.
    void enqueue(std::initializer_list<std::string> addresses) { enqueue(std::vector<std::string>(addresses)); }
    virtual void addToLoadQueue(const std::string& url) = 0;
    // Starts loading the queue. Every caller is called back with 1 once the items queued before its call
    // have loaded; an empty queue completes on the next loop turn.
    virtual void loadQueue(ProgressFunction onProgress) = 0;

    virtual bool verbose() const = 0;
    virtual void setVerbose(bool verbose) = 0;
    virtual bool useMipMaps() const = 0;
    virtual void setUseMipMaps(bool use) = 0;
    virtual double scaleFactor() const = 0;
    virtual void setScaleFactor(double scale) = 0;

    // The configuration document of that base name, or nullptr. Every call returns the same document.
    virtual const pugi::xml_document* getConfigXML(const std::string& name) const = 0;
    virtual const nlohmann::json* getConfigJson(const std::string& name) const = 0;
    // The archive bytes of that base name, or nullptr.
    virtual const std::string* getZip(const std::string& name) const = 0;
    virtual void removeZip(const std::string& name) = 0;
    virtual bool hasTexture(const std::string& name) const = 0;
    virtual bool hasAtlas(const std::string& name) const = 0;

    // true suspends loading, false resumes it.
    virtual void pause(bool paused) = 0;
    virtual void setEncryptedXMLNames(const std::set<std::string>& names) = 0;
    // Files of the data update that replace shipped ones when they are queued.
    virtual void setUpdatedFiles(const std::vector<UpdatedFile>& files) = 0;
};

namespace KivAssetManagerEvent {
inline const std::string PROGRESS = "kivassetmanagerevent.progress";
inline const std::string COMPLETE = "kivassetmanagerevent.complete";
}  // namespace KivAssetManagerEvent

}  // namespace quorvale
