/*
 * Turns queued file addresses into named textures, atlases, fonts, sounds, XML, JSON and zips.
 * loadQueue() starts a batch, and a timer then steps through it one item at a time; a picture is
 * decoded asynchronously and ends its item in pictureDecoded(). Parsed XML waits in xmls_ until
 * processDocuments() can join it with its page pictures or store it as configuration. A
 * loadQueue() call with new items leaves a waiter with the ids it still needs. Callbacks may
 * destroy the manager, so code that continues after them first checks the alive_ token.
 */
#include "app/assets/KivAssetManager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "app/api/ISoundManager.hpp"
#include "app/assets/JsonDocument.hpp"
#include "app/assets/KivTexture.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/files/FileSystem.hpp"

namespace quorvale {

namespace fs = std::filesystem;

// Only enqueue() filters by this list. addToLoadQueue() accepts any extension and leaves the
// judgement to loadItem(), which also takes "json".
const std::vector<std::string> KivAssetManager::SUPPORTED_EXTENSIONS = {"png", "jpg", "jpeg", "atf", "mp3", "wav",
                                                                        "ogg", "pex", "xml",  "fnt", "zip"};

// A parsed XML file waiting for processDocuments(). The atlas and font readers take the raw text,
// so it is kept beside the tree; a Config document only hands over its tree.
struct KivAssetManager::Document {
    enum class Kind { Atlas, Font, Config };
    Kind kind = Kind::Config;
    std::string address;
    std::string text;
    std::unique_ptr<pugi::xml_document> xml;
};

namespace {

// Atlases that survive dispose(), and those that are never removed.
const std::set<std::string> kKeptOnDispose = {"common", "preloader", "gameObjects", "levelAtlas"};
// Only removeTextureAtlas() consults this set; purge() empties the atlas map without looking at
// it.
const std::set<std::string> kNeverRemoved = {"gameObjects", "levelAtlas"};

// Bounds the memory of a long run: once this many messages are kept, error() drops the oldest for
// each new one.
constexpr std::size_t kMaxKeptErrors = 256;

std::string lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The lower-case extension of the file an address names ("" when it has none).
std::string extensionOf(const std::string& address) {
    std::string name = fs::path(address).filename().string();
    auto dot = name.rfind('.');
    // The last dot counts and a leading one does not: "ui.v2.PNG" gives "png", while ".png" gives
    // "".
    if (dot == std::string::npos || dot == 0) return {};
    return lower(name.substr(dot + 1));
}

bool isPictureExtension(const std::string& ext) { return ext == "png" || ext == "jpg" || ext == "jpeg"; }
bool isSoundExtension(const std::string& ext) { return ext == "wav" || ext == "ogg" || ext == "mp3"; }

// Brings two paths to one form so that they can be compared element by element. The work is
// lexical, so the file need not exist. The trailing slash goes because "app/" would otherwise
// carry an extra empty element that "app" lacks.
fs::path comparable(fs::path p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (!ec) p = abs;
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return p;
}

// The path of a file under the application folder, '/'-separated; "" when it lies outside.
std::string relativeUnderApplication(const fs::path& full) {
    fs::path app = platform::Files::applicationFolder();
    if (app.empty()) return {};
    // With the application in /app, "/app/img/a.png" gives "img/a.png". "/other/a.png" gives
    // "../other/a.png" and is refused by its first element, and "/app" itself gives ".", which
    // becomes "".
    fs::path rel = comparable(full).lexically_relative(comparable(app));
    if (rel.empty() || *rel.begin() == "..") return {};
    std::string text = rel.generic_string();
    return text == "." ? std::string{} : text;
}

// A relative address is taken from the application folder, not from the working directory.
fs::path resolveAddress(const std::string& address) {
    fs::path p(address);
    return p.is_absolute() ? p : platform::Files::applicationFolder() / p;
}

// A path under the application folder as relativeUnderApplication writes it; "" when it is not one.
std::string normalisedApplicationPath(std::string path) {
    // Update entries may be written with backslashes, while the keys they must match use '/'.
    std::replace(path.begin(), path.end(), '\\', '/');
    fs::path p(path);
    if (p.is_absolute()) return relativeUnderApplication(p);
    // Resolves the dots before the check: "img/../a.png" becomes "a.png" and is accepted,
    // "img/../../a.png" becomes "../a.png" and is refused.
    fs::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return {};
    std::string text = normal.generic_string();
    while (text.rfind("./", 0) == 0) text.erase(0, 2);
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text == "." ? std::string{} : text;
}

// As lower(a) < lower(b), then a < b, without making lower-case copies (the sort of a clip's frames
// calls it many times).
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // One name is now a prefix of the other, ignoring case, and the shorter goes first, as in a
    // plain string comparison.
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case still need a fixed order: "Hero" comes before "hero" because
    // 'H' has the smaller code.
    return a < b;
}

// Gives up the upload only. The texture object lives on for whoever still shares the pointer.
void releaseTexture(const std::shared_ptr<platform::Texture>& texture) {
    if (texture && texture->source()) texture->source()->releaseUpload();
}

}  // namespace

KivAssetManager::KivAssetManager(double scaleFactor, bool useMipmaps) : scaleFactor_(1.0), useMipMaps_(useMipmaps) {
    setScaleFactor(scaleFactor);
}

KivAssetManager::~KivAssetManager() {
    // Must come first: timer and decoder callbacks hold a weak pointer to this token and return
    // without touching the manager once it has expired.
    alive_.reset();
    cancelStep();
}

void KivAssetManager::setScaleFactor(double scale) {
    // Zero, negative, infinite and NaN scales fall back to the content scale factor, so
    // scaleFactor_ always holds a usable divisor or multiplier from the caller's side.
    scaleFactor_ = (std::isfinite(scale) && scale > 0.0) ? scale : KivTexture::contentScaleFactor();
}

// ---- Diagnostics ----

void KivAssetManager::trace(const std::string& message) const {
    if (verbose_) Trace::line("[AssetManager] " + message);
}

void KivAssetManager::error(const std::string& message) {
    // Drops the oldest message, so the latest failures stay readable. Unlike trace(), the warning
    // below is written whether or not verbose_ is set.
    if (errors_.size() >= kMaxKeptErrors) errors_.erase(errors_.begin());
    errors_.push_back(message);
    Trace::warning("[AssetManager] " + message);
}

// ---- Textures and atlases ----

void KivAssetManager::dispose() {
    // Touches textures and atlases only. The queue, a running batch and the waiting documents go
    // on, which is the difference from purge().
    for (auto& [name, texture] : textures_) releaseTexture(texture);
    textures_.clear();
    for (auto& [name, atlas] : atlases_) {
        // The kept names are spared the release of their upload; their entries still leave
        // atlases_ with the others below.
        if (kKeptOnDispose.count(name) == 0 && atlas) releaseTexture(atlas->texture());
    }
    atlases_.clear();
}

KivAssetManager::TexturePtr KivAssetManager::getTexture(const std::string& name) const {
    // A texture stored on its own hides an atlas region of the same name. Among atlases, the first
    // in map order that knows the name answers.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto texture = atlas->getTexture(name)) return texture;
    }
    return nullptr;
}

std::vector<KivAssetManager::TexturePtr> KivAssetManager::getTextures(const std::string& prefix) const {
    std::vector<std::pair<std::string, TexturePtr>> found;
    for (const auto& [name, texture] : textures_) {
        // rfind with position 0 tests the start of the name only, and an empty prefix matches
        // every name.
        if (name.rfind(prefix, 0) == 0) found.emplace_back(name, texture);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        for (const auto& name : atlas->getNames(prefix)) found.emplace_back(name, atlas->getTexture(name));
    }
    // The order is by characters, not by numbers: "walk10" sorts before "walk2", so animation
    // frames need padded numbers such as "walk02". Equal names all stay, with the separately
    // stored texture ahead of atlas regions.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
    std::vector<TexturePtr> result;
    result.reserve(found.size());
    for (auto& entry : found) result.push_back(std::move(entry.second));
    return result;
}

std::vector<std::string> KivAssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : textures_) {
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        for (auto& name : atlas->getNames(prefix)) names.push_back(std::move(name));
    }
    // Collected and sorted in the same way as in getTextures(), so with unchanged contents the
    // name at an index belongs to the texture at that index.
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

KivAssetManager::AtlasPtr KivAssetManager::getTextureAtlas(const std::string& name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

void KivAssetManager::addTexture(const std::string& name, TexturePtr texture) {
    // A duplicate throws here because the caller chose the name. The loader uses insertTexture(),
    // which only reports it, so one clash cannot break off a batch.
    if (textures_.count(name) != 0) throw std::logic_error("Duplicate texture name: " + name);
    insertTexture(name, std::move(texture));
}

void KivAssetManager::addTextureAtlas(const std::string& name, AtlasPtr atlas) {
    if (atlases_.count(name) != 0) throw std::logic_error("Duplicate texture atlas name: " + name);
    insertAtlas(name, std::move(atlas));
}

bool KivAssetManager::insertTexture(const std::string& name, TexturePtr texture) {
    if (textures_.count(name) != 0) {
        // The texture stored first stays; the new one is let go when the parameter is destroyed.
        error("Duplicate texture name: " + name);
        return false;
    }
    trace("Adding texture '" + name + "'");
    textures_.emplace(name, std::move(texture));
    return true;
}

bool KivAssetManager::insertAtlas(const std::string& name, AtlasPtr atlas) {
    if (atlases_.count(name) != 0) {
        error("Duplicate texture atlas name: " + name);
        return false;
    }
    trace("Adding texture atlas '" + name + "'");
    atlases_.emplace(name, std::move(atlas));
    return true;
}

void KivAssetManager::addSound(const std::string& name, std::shared_ptr<platform::SoundData> sound) {
    // A manager set on this object takes precedence over the shared one.
    ISoundManager* sounds = soundManager_ != nullptr ? soundManager_ : CommonManager::instance().soundManager();
    if (sounds == nullptr) {
        error("No sound manager to take the sound '" + name + "'");
        return;
    }
    sounds->addSoundWithoutParams(std::move(sound), name);
}

void KivAssetManager::removeTexture(const std::string& name, bool dispose) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    // Without dispose only the entry goes, and the upload stays usable for objects that still show
    // the texture.
    if (dispose) releaseTexture(it->second);
    textures_.erase(it);
}

void KivAssetManager::removeTextureAtlas(const std::string& name, bool dispose) {
    // Returns before the removeTexture() call below as well, so a separate texture with a
    // protected name also stays.
    if (kNeverRemoved.count(name) != 0) return;
    if (auto it = atlases_.find(name); it != atlases_.end()) {
        if (dispose && it->second) releaseTexture(it->second->texture());
        atlases_.erase(it);
    }
    // Runs whether or not an atlas was found, so a picture that never became an atlas is removed
    // under the same name.
    removeTexture(name, dispose);
}

// Drops textures, atlases, waiting documents and queued items, even in the middle of a batch.
// Stored configurations, JSON documents and zips stay. The waiters also stay, with the dropped ids
// taken out, so that endBatch() can still give each of them its final call.
void KivAssetManager::purge() {
    for (auto& [name, texture] : textures_) releaseTexture(texture);
    for (auto& [name, atlas] : atlases_) {
        if (atlas) releaseTexture(atlas->texture());
    }
    textures_.clear();
    atlases_.clear();
    xmls_.clear();
    // A picture still on the worker is dropped when it comes back.
    awaitingPicture_ = false;
    // A picture that arrived during a pause is dropped too; otherwise pause(false) would try to
    // finish an item that is gone.
    heldPicture_.reset();
    auto forget = [this](std::uint64_t id) {
        for (auto& waiter : waiters_) waiter->pending.erase(id);
    };
    for (const auto& item : queue_) forget(item.id);
    queue_.clear();
    if (current_) {
        forget(current_->id);
        current_.reset();
    }
    if (running_) {
        // The batch ends at its next step, with every waiter completed.
        cancelStep();
        // With the queue empty, the next step() goes straight to endBatch(). During a pause
        // nothing is scheduled here, and pause(false) does it instead.
        scheduleStep();
    }
}

void KivAssetManager::releaseAtlasPicture(const std::string& name) {
    auto it = atlases_.find(name);
    if (it == atlases_.end() || !it->second || !it->second->texture()) return;
    // Only the source is released. The atlas and its regions stay registered, so
    // restoreAtlasPicture() can refill the same source and the existing textures work again.
    if (const auto& source = it->second->texture()->source()) source->release();
}

void KivAssetManager::restoreAtlasPicture(const std::string& name, ProgressFunction onProgress) {
    // The caller gets 1.0 on every outcome, including failures, and through a zero-delay timer,
    // never from inside this call.
    auto done = [this, onProgress = std::move(onProgress)] {
        std::weak_ptr<bool> alive = alive_;
        runtime().callLater(0, [alive, onProgress] {
            if (!alive.expired() && onProgress) onProgress(1.0);
        });
    };
    auto atlas = getTextureAtlas(name);
    std::shared_ptr<platform::TextureSource> source = atlas && atlas->texture() ? atlas->texture()->source() : nullptr;
    // Without an atlas picture, or with one that was not released, there is nothing to read and
    // the caller is simply answered.
    if (!source || !source->isReleased()) return done();
    auto bytes = platform::Files::read(source->origin(), kMaxFileBytes);
    if (!bytes) {
        error("Cannot read '" + source->origin().string() + "'");
        return done();
    }
    std::weak_ptr<bool> alive = alive_;
    // Held weakly, so that an atlas removed during the decoding is not kept alive by it.
    std::weak_ptr<platform::TextureSource> weak = source;
    decoder().decode(std::move(*bytes), [this, alive, weak, done](auto decoded, const std::string& why) {
        if (alive.expired()) return;
        auto target = weak.lock();
        if (!decoded) {
            error("Cannot decode the picture '" + (target ? target->origin().string() : std::string()) + "': " + why);
        } else if (target && target->isReleased()) {
            // The regions were cut for the old dimensions, so pixels the source does not accept
            // are reported and not uploaded.
            if (target->adoptPixels(*decoded)) {
                target->queueUpload();
            } else {
                error("The picture '" + target->origin().string() + "' changed its size");
            }
        }
        done();
    });
}

bool KivAssetManager::hasTexture(const std::string& name) const { return textures_.count(name) != 0; }
bool KivAssetManager::hasAtlas(const std::string& name) const { return atlases_.count(name) != 0; }

// ---- Other assets ----

bool KivAssetManager::addConfigXML(const std::string& name, std::unique_ptr<pugi::xml_document> document) {
    // The first document of a name wins; a refused one is destroyed with the parameter.
    if (!document || xmlConfigStorage_.count(name) != 0) return false;
    xmlConfigStorage_.emplace(name, std::move(document));
    return true;
}

const pugi::xml_document* KivAssetManager::getConfigXML(const std::string& name) const {
    auto it = xmlConfigStorage_.find(name);
    return it == xmlConfigStorage_.end() ? nullptr : it->second.get();
}

const nlohmann::json* KivAssetManager::getConfigJson(const std::string& name) const {
    auto it = json_.find(name);
    return it == json_.end() ? nullptr : it->second.get();
}

const std::string* KivAssetManager::getZip(const std::string& name) const {
    auto it = zips_.find(name);
    // Points into zips_: removeZip() makes the pointer invalid, and loading another zip of that
    // name overwrites the text behind it.
    return it == zips_.end() ? nullptr : &it->second;
}

void KivAssetManager::removeZip(const std::string& name) { zips_.erase(name); }

// Read when a file is loaded, not when it is queued, so the names must be set before the batch
// reaches those files.
void KivAssetManager::setEncryptedXMLNames(const std::set<std::string>& names) { encryptedXMLNames_ = names; }

// Replaces the earlier update list. queueItem() looks replacements up while queueing, so items
// already queued keep the address they have.
void KivAssetManager::setUpdatedFiles(const std::vector<UpdatedFile>& files) {
    updatesByPath_.clear();
    updatesByName_.clear();
    for (const auto& file : files) {
        if (file.address.empty()) {
            error("Update entry '" + file.name + "' has no address");
            continue;
        }
        std::string address = file.address;
        if (!fs::path(address).is_absolute()) {
            // A relative address is accepted only if it resolves inside the storage folder;
            // otherwise the entry is reported and skipped, and the rest are still read.
            auto inside = platform::FileSystem::inStorageFolder(address);
            if (!inside) {
                error("Update entry '" + file.name + "' has an unsafe address '" + file.address + "'");
                continue;
            }
            address = inside->string();
        }
        if (!file.path.empty()) {
            std::string key = normalisedApplicationPath(file.path);
            if (key.empty()) {
                error("Update entry '" + file.name + "' has a path outside the application folder: '" + file.path +
                      "'");
                continue;
            }
            // An entry with a path replaces only the file at that path and is not offered by name.
            // If two entries share a path, the later one wins.
            updatesByPath_[key] = address;
            continue;
        }
        std::string name = file.name;
        if (name.empty()) name = Utils::getAssetNameFromUrl(file.address).value_or("");
        if (name.empty()) {
            error("Update entry with address '" + file.address + "' has no name");
            continue;
        }
        // Several entries may share a name, for example "hero" as a picture and as an XML file;
        // replacementFor() tells them apart by extension.
        updatesByName_.emplace(name, address);
    }
}

std::optional<std::string> KivAssetManager::replacementFor(const std::string& name, const std::string& relativePath,
                                                           const std::string& extension) {
    // The exact path is tried first, as base names can repeat in different folders. A path match
    // is taken without comparing extensions.
    if (!relativePath.empty()) {
        if (auto it = updatesByPath_.find(relativePath); it != updatesByPath_.end()) return it->second;
    }
    // Entries without a path: the same base name and the same kind of file.
    auto [first, last] = updatesByName_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (extensionOf(it->second) == extension) return it->second;
    }
    return std::nullopt;
}

// ---- Queueing ----

void KivAssetManager::queueItem(const std::string& name, const std::string& address, const std::string& relativePath) {
    Item item;
    // Ids are never reused, so waiters and late decoder answers can name an item even after it has
    // left the queue.
    item.id = nextItemId_++;
    item.name = name;
    item.address = address;
    item.relativePath = relativePath;
    if (auto replacement = replacementFor(name, relativePath, extensionOf(address))) {
        trace("Taking '" + name + "' from the update: '" + *replacement + "'");
        item.address = *replacement;
    }
    queue_.push_back(std::move(item));
    // Items added during a batch are loaded by it and enlarge its total, so the batch's ratio can
    // fall: 2 of 4 done is 0.5, and one more item makes it 2 of 5, or 0.4.
    if (running_) ++numElements_;
}

void KivAssetManager::enqueue(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) scanEntry(address);
}

void KivAssetManager::scanEntry(const std::string& address) {
    if (address.empty()) {
        error("File or directory not found: ''");
        return;
    }
    fs::path full = resolveAddress(address);
    platform::FileEntry entry = platform::FileSystem::info(full);
    if (!entry.exists) {
        error("File or directory not found: '" + address + "'");
        return;
    }
    if (entry.isHidden) return;

    // Shared by single files and folder contents, so both pass the same extension filter.
    auto queueFile = [this](const fs::path& path, const std::string& fileName, const std::string& extension) {
        if (std::find(SUPPORTED_EXTENSIONS.begin(), SUPPORTED_EXTENSIONS.end(), lower(extension)) ==
            SUPPORTED_EXTENSIONS.end()) {
            trace("Ignoring unsupported file '" + fileName + "'");
            return;
        }
        std::string name;
        try {
            name = *Utils::getAssetNameFromUrl(path.string(), Utils::MissingName::Throw);
        } catch (const std::invalid_argument& e) {
            // Turned into a kept error so that one file without a usable name does not stop the
            // scan of a folder.
            error(e.what());
            return;
        }
        trace("Enqueuing '" + name + "'");
        queueItem(name, path.string(), relativeUnderApplication(path));
    };

    if (!entry.isDirectory) {
        queueFile(full, entry.name, entry.extension);
        return;
    }
    for (const auto& child : platform::FileSystem::list(full, {.recursive = true})) {
        // The listing is recursive and already holds the contents of subfolders, so the folder
        // entries themselves are skipped.
        if (child.isHidden || child.isDirectory) continue;
        queueFile(child.path, child.name, child.extension);
    }
}

void KivAssetManager::addToLoadQueue(const std::string& url) {
    if (url.empty()) return;
    // Neither existence nor file type is checked here; a bad address shows up as an error when
    // loadItem() reaches it.
    auto name = Utils::getAssetNameFromUrl(url);
    if (!name) {
        error("Could not extract name from String '" + url + "'");
        return;
    }
    queueItem(*name, url, relativeUnderApplication(resolveAddress(url)));
}

// ---- Batches ----

platform::Runtime& KivAssetManager::runtime() {
    auto* runtime = platform::Runtime::current();
    if (runtime == nullptr) throw std::logic_error("The runtime must be running before assets can be loaded");
    return *runtime;
}

void KivAssetManager::scheduleStep() {
    // At most one step is pending at a time, and none during a pause. Callers can therefore ask
    // freely without making the batch run faster.
    if (paused_ || timer_ != 0) return;
    timerRuntime_ = &runtime();
    std::weak_ptr<bool> alive = alive_;
    timer_ = timerRuntime_->callLater(kItemPauseMs, [this, alive] {
        if (alive.expired()) return;
        step();
    });
}

void KivAssetManager::cancelStep() {
    // The runtime that made the timer may be gone. The stored pointer is only compared with the
    // current one and is used only when they match.
    if (timer_ != 0 && timerRuntime_ != nullptr && timerRuntime_ == platform::Runtime::current()) {
        timerRuntime_->cancel(timer_);
    }
    timer_ = 0;
}

void KivAssetManager::completeLater(ProgressFunction onProgress) {
    std::weak_ptr<bool> alive = alive_;
    runtime().callLater(0, [this, alive, onProgress = std::move(onProgress)] {
        if (alive.expired()) return;
        // With no batch running, this is a batch of nothing and ends as every batch does.
        if (!running_) {
            dispatchEventWith(KivAssetManagerEvent::PROGRESS, false, AssetProgressData{1.0});
            if (alive.expired()) return;
            dispatchEventWith(KivAssetManagerEvent::COMPLETE);
            if (alive.expired()) return;
        }
        if (onProgress) onProgress(1.0);
    });
}

void KivAssetManager::loadQueue(ProgressFunction onProgress) {
    // Called for its exception: without a runtime it throws here, before any item is claimed.
    runtime();
    auto waiter = std::make_unique<Waiter>();
    waiter->onProgress = std::move(onProgress);
    for (auto& item : queue_) {
        // An item belongs to at most one waiter, so a second call during a batch waits only for
        // what was added since the last claim.
        if (!item.claimed) {
            item.claimed = true;
            waiter->pending.insert(item.id);
        }
    }
    // The item being loaded has already left queue_, but may have been added after the last call
    // and still need a waiter.
    if (current_ && !current_->claimed) {
        current_->claimed = true;
        waiter->pending.insert(current_->id);
    }
    waiter->total = waiter->pending.size();
    if (waiter->pending.empty()) {
        // Nothing new to wait for. The caller is still answered, but later, so its callback never
        // runs inside loadQueue().
        completeLater(std::move(waiter->onProgress));
        return;
    }
    // Copied before the waiter moves into waiters_, so the call at the end does not depend on the
    // waiter still existing after the listeners ran.
    ProgressFunction first = waiter->onProgress;
    waiters_.push_back(std::move(waiter));
    if (!running_) {
        running_ = true;
        numElements_ = queue_.size();
        done_ = 0;
        // Scheduled before the event, so that a listener can cancel the step with pause() or
        // destroy the manager.
        scheduleStep();
        std::weak_ptr<bool> alive = alive_;
        dispatchEventWith(KivAssetManagerEvent::PROGRESS, false, AssetProgressData{0.0});
        if (alive.expired()) return;
    }
    if (first) first(0.0);
}

void KivAssetManager::pause(bool paused) {
    if (paused) {
        paused_ = true;
        // A picture already being decoded is not stopped; pictureDecoded() holds its result until
        // the pause ends.
        cancelStep();
        return;
    }
    if (!paused_) return;
    // Must be cleared before the held picture is passed on, or pictureDecoded() would only hold it
    // again.
    paused_ = false;
    if (heldPicture_) {
        HeldPicture held = std::move(*heldPicture_);
        heldPicture_.reset();
        // Ends the interrupted item at once, so progress callbacks can run inside this call.
        // finishItem() schedules the next step, hence the return.
        pictureDecoded(held.id, std::move(held.source), held.error);
        return;
    }
    // A paused batch stands between two items, or waits for a picture that ends its item: the pending
    // step is simply started again.
    if (running_ && !awaitingPicture_) scheduleStep();
}

void KivAssetManager::step() {
    // The timer has fired; left nonzero, it would make scheduleStep() refuse the next step.
    timer_ = 0;
    if (!running_ || paused_ || awaitingPicture_) return;
    if (queue_.empty()) {
        endBatch();
        return;
    }
    // Items are taken from the back: a queue of a, b, c loads c first. Since insertTexture() keeps
    // the first arrival, the last queued of two pictures with one name wins.
    Item item = std::move(queue_.back());
    queue_.pop_back();
    current_ = item;
    loadItem(item);
    // purge() from inside the load (a sound manager's callback) has already dealt with the item.
    if (!current_ || current_->id != item.id || awaitingPicture_) return;
    finishItem(item.id);
}

void KivAssetManager::finishItem(std::uint64_t id) {
    current_.reset();
    ++done_;
    // The last item needs no accounting by waiter, because endBatch() gives all of them 1.0.
    if (queue_.empty()) {
        endBatch();
        return;
    }
    std::vector<std::pair<ProgressFunction, double>> calls;
    bool anyComplete = false;
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        Waiter& waiter = **it;
        // Nothing erased means the item belongs to another waiter, or to none, so this waiter is
        // not called.
        if (waiter.pending.erase(id) == 0) {
            ++it;
            continue;
        }
        if (waiter.pending.empty()) {
            calls.emplace_back(std::move(waiter.onProgress), 1.0);
            anyComplete = true;
            it = waiters_.erase(it);
        } else {
            // Progress counts the waiter's own items: with a total of 4 and 3 still pending it is
            // 0.25. The total is never 0, as loadQueue() stores no empty waiter.
            double ratio =
                static_cast<double>(waiter.total - waiter.pending.size()) / static_cast<double>(waiter.total);
            calls.emplace_back(waiter.onProgress, ratio);
            ++it;
        }
    }
    // Runs before the callbacks, so that a waiter told 1.0 can already find its atlases, fonts and
    // configurations. Documents whose pictures are still queued stay waiting.
    if (anyComplete) processDocuments(false);
    // Placed before the callbacks: one of them may pause the batch, which must cancel this step,
    // or destroy the manager.
    scheduleStep();
    double ratio =
        numElements_ == 0 ? 0.0 : std::min(1.0, static_cast<double>(done_) / static_cast<double>(numElements_));
    std::weak_ptr<bool> alive = alive_;
    dispatchEventWith(KivAssetManagerEvent::PROGRESS, false, AssetProgressData{ratio});
    // Works from a local list because a callback may change waiters_ by calling loadQueue() or
    // purge().
    for (auto& [call, value] : calls) {
        if (alive.expired()) return;
        if (call) call(value);
    }
}

void KivAssetManager::endBatch() {
    // All batch state is reset before anyone is told, so a listener or waiter can start a new
    // batch from its callback.
    running_ = false;
    current_.reset();
    numElements_ = 0;
    done_ = 0;
    cancelStep();
    // The final pass: a document whose picture is missing now fails with an error instead of
    // waiting on.
    processDocuments(true);
    std::vector<ProgressFunction> calls;
    // Moved out first, so that waiters of a batch started by a callback are not mixed with these.
    for (auto& waiter : waiters_) calls.push_back(std::move(waiter->onProgress));
    waiters_.clear();
    std::weak_ptr<bool> alive = alive_;
    dispatchEventWith(KivAssetManagerEvent::PROGRESS, false, AssetProgressData{1.0});
    if (alive.expired()) return;
    dispatchEventWith(KivAssetManagerEvent::COMPLETE);
    for (auto& call : calls) {
        if (alive.expired()) return;
        if (call) call(1.0);
    }
}

bool KivAssetManager::pictureStillQueued(const std::string& name) const {
    if (current_ && current_->name == name) return true;
    // Compares names without file types, so a queued "ui.xml" also keeps a document waiting for
    // "ui.png". The final pass settles such cases.
    return std::any_of(queue_.begin(), queue_.end(), [&name](const Item& item) { return item.name == name; });
}

void KivAssetManager::processDocuments(bool final) {
    // The page pictures of atlases and fonts, when all are loaded; nothing when one is missing
    // (then the document waits for the end of the batch, or fails there).
    auto pictures = [this, final](const std::string& address, const std::vector<std::string>& files,
                                  std::vector<std::string>& names, bool& keep) {
        std::vector<TexturePtr> pages;
        keep = false;
        for (const auto& file : files) {
            auto name = Utils::getAssetNameFromUrl(file);
            if (!name) {
                error("'" + address + "' names a picture without a name: '" + file + "'");
                return std::vector<TexturePtr>{};
            }
            auto it = textures_.find(*name);
            if (it == textures_.end()) {
                if (!final && pictureStillQueued(*name)) {
                    // Tells the loop to leave the document in xmls_ for a later pass. With keep
                    // false, an empty result means failure, and the document is dropped.
                    keep = true;
                } else {
                    error("'" + address + "' needs the picture '" + file + "', which was not loaded");
                }
                return std::vector<TexturePtr>{};
            }
            names.push_back(*name);
            // Pages are collected in the order the document lists them, and one missing page makes
            // the whole result empty.
            pages.push_back(it->second);
        }
        return pages;
    };

    // Atlases first, so that their pictures are taken before anything else looks at them.
    for (auto kind : {Document::Kind::Atlas, Document::Kind::Font, Document::Kind::Config}) {
        for (auto it = xmls_.begin(); it != xmls_.end();) {
            Document& doc = *it->second;
            if (doc.kind != kind) {
                ++it;
                continue;
            }
            const std::string& itemName = it->first;
            bool keep = false;
            if (kind == Document::Kind::Atlas) {
                std::string imagePath = doc.xml->document_element().attribute("imagePath").value();
                std::vector<std::string> names;
                auto pages =
                    imagePath.empty() ? std::vector<TexturePtr>{} : pictures(doc.address, {imagePath}, names, keep);
                if (imagePath.empty()) error("Atlas description '" + doc.address + "' has no imagePath");
                if (!pages.empty()) {
                    std::string why;
                    // If the description is malformed, the document is dropped, but its picture
                    // stays in textures_ as an ordinary texture.
                    auto atlas = platform::TextureAtlas::fromXml(pages[0], doc.text, &why);
                    if (!atlas) {
                        error("Malformed atlas description '" + doc.address + "': " + why);
                    } else {
                        // The atlas owns its picture now (also when its name turns out to be taken).
                        textures_.erase(names[0]);
                        // The atlas is stored under the name of its picture, not of its XML file:
                        // "ui.xml" with imagePath "ui_hd.png" becomes "ui_hd".
                        insertAtlas(names[0], std::move(atlas));
                    }
                }
            } else if (kind == Document::Kind::Font) {
                auto files = platform::BitmapFont::pageFiles(doc.text);
                std::vector<std::string> names;
                auto pages = files.empty() ? std::vector<TexturePtr>{} : pictures(doc.address, files, names, keep);
                if (files.empty()) error("Bitmap font '" + doc.address + "' names no page picture");
                if (!pages.empty()) {
                    std::string why;
                    auto font = platform::BitmapFont::fromXml(doc.text, pages, &why);
                    if (!font) {
                        error("Malformed bitmap font '" + doc.address + "': " + why);
                    } else {
                        // The font holds its pages from here on. Out of textures_, they are no
                        // longer reached by dispose() or purge().
                        for (const auto& name : names) textures_.erase(name);
                        trace("Adding bitmap font '" + names[0] + "'");
                        // Registered with TextField under the name of the first page, not kept in
                        // this manager.
                        platform::TextField::registerBitmapFont(std::move(font), names[0]);
                    }
                }
            } else if (xmlConfigStorage_.count(itemName) == 0) {
                xmlConfigStorage_.emplace(itemName, std::move(doc.xml));
            } else {
                trace("Keeping the configuration '" + itemName + "' loaded first; '" + doc.address + "' is not used");
            }
            // Erasing yields the next iterator. itemName and doc refer into the erased entry, so
            // nothing may use them after this line.
            it = keep ? std::next(it) : xmls_.erase(it);
        }
    }
}

// ---- Loading one item ----

void KivAssetManager::loadItem(const Item& item) {
    // Taken from the address, which queueItem() may have replaced with the update's file.
    const std::string ext = extensionOf(item.address);
    // Checked before reading, so a file of an unknown type is never brought into memory.
    const bool known = isPictureExtension(ext) || isSoundExtension(ext) || ext == "atf" || ext == "xml" ||
                       ext == "fnt" || ext == "pex" || ext == "zip" || ext == "json";
    if (!known) {
        error("Unsupported asset type '" + ext + "': '" + item.address + "'");
        return;
    }
    // A failed read, like the other failures here, only records an error and returns; step() still
    // finishes the item, so the batch goes on.
    auto bytes = platform::Files::read(resolveAddress(item.address), kMaxFileBytes);
    if (!bytes) {
        error("Cannot read '" + item.address + "'");
        return;
    }
    if (isPictureExtension(ext)) {
        // The one branch that may end after this method returns, since the decoder answers through
        // a callback.
        loadPicture(item, std::move(*bytes));
    } else if (ext == "atf") {
        std::string why;
        KivTexture::fromAtfData(*bytes, scaleFactor_, useMipMaps_, {}, &why);
        error("Cannot load '" + item.address + "': " + why);
    } else if (ext == "xml") {
        // "settings" is inflated whether or not setEncryptedXMLNames() listed it.
        loadXml(item, *bytes, item.name == "settings" || encryptedXMLNames_.count(item.name) != 0);
    } else if (ext == "fnt" || ext == "pex") {
        loadXml(item, *bytes, false);
    } else if (isSoundExtension(ext)) {
        loadSound(item, *bytes);
    } else if (ext == "zip") {
        // Here a later file replaces an earlier one of the same name, unlike textures and JSON
        // documents, where the first stays.
        zips_[item.name] = std::move(*bytes);
    } else {
        loadJson(item, *bytes);
    }
}

platform::PictureDecoder& KivAssetManager::decoder() {
    // Made on first use, by a loaded picture or by restoreAtlasPicture().
    if (!decoder_) decoder_ = std::make_unique<platform::PictureDecoder>();
    return *decoder_;
}

void KivAssetManager::loadPicture(const Item& item, std::string bytes) {
    awaitingPicture_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Captures the id by value, because the item passed in is a local of step() and is gone when a
    // later answer arrives.
    decoder().decode(std::move(bytes), [this, alive, id = item.id](auto source, const std::string& why) {
        if (!alive.expired()) pictureDecoded(id, std::move(source), why);
    });
}

void KivAssetManager::pictureDecoded(std::uint64_t id, std::shared_ptr<platform::TextureSource> source,
                                     const std::string& why) {
    // purge() has dropped the item meanwhile.
    if (!awaitingPicture_ || !current_ || current_->id != id) return;
    if (paused_) {
        // awaitingPicture_ stays true, so no step can start and the repeated call from
        // pause(false) passes the check above.
        heldPicture_ = HeldPicture{id, std::move(source), why};
        return;
    }
    awaitingPicture_ = false;
    const Item& item = *current_;
    if (!source) {
        error("Cannot decode the picture '" + item.address + "': " + why);
    } else {
        // Remembers the file, so that restoreAtlasPicture() can read it again after a release.
        source->setOrigin(resolveAddress(item.address));
        source->queueUpload();
        // The size is read before the source is moved into the texture on the next line.
        platform::Rectangle region(0, 0, source->width(), source->height());
        insertTexture(item.name, std::make_shared<platform::Texture>(std::move(source), region, scaleFactor_));
    }
    // item refers into current_, which finishItem() clears, so it must not be used after this
    // call.
    finishItem(id);
}

void KivAssetManager::loadXml(const Item& item, const std::string& bytes, bool compressed) {
    std::string inflated;
    if (compressed) {
        try {
            inflated = TEAEncryption::inflateXml(bytes);
        } catch (const std::exception& e) {
            error("Cannot decompress '" + item.address + "': " + e.what());
            return;
        }
    }
    // A reference avoids copying a large file. Both possible targets outlive the parsing, and
    // load_buffer makes its own copy.
    const std::string& text = compressed ? inflated : bytes;
    auto doc = std::make_unique<Document>();
    doc->xml = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result parsed = doc->xml->load_buffer(text.data(), text.size());
    if (!parsed) {
        error("Malformed XML in '" + item.address + "': " + parsed.description() + " at offset " +
              std::to_string(parsed.offset));
        return;
    }
    std::string root = doc->xml->document_element().name();
    // The root element decides, not the extension, so an .xml file with a "font" root is handled
    // as a font.
    doc->kind = root == "TextureAtlas" ? Document::Kind::Atlas
                                       : (root == "font" ? Document::Kind::Font : Document::Kind::Config);
    doc->address = item.address;
    if (doc->kind != Document::Kind::Config) doc->text = text;
    // A document still waiting under the same name is replaced. getConfigXML() does not see a
    // configuration until processDocuments() has moved it over.
    xmls_[item.name] = std::move(doc);
}

void KivAssetManager::loadSound(const Item& item, const std::string& bytes) {
    // The receiver is looked up before decoding, so no work is spent on a sound that nobody can
    // take.
    ISoundManager* sounds = soundManager_ != nullptr ? soundManager_ : CommonManager::instance().soundManager();
    if (sounds == nullptr) {
        error("No sound manager to take the sound '" + item.address + "'");
        return;
    }
    if (audio_ == nullptr) {
        error("No sound decoder for '" + item.address + "'");
        return;
    }
    auto sound = audio_->loadSound(bytes, item.name);
    if (!sound) {
        error("Cannot decode the sound '" + item.address + "': " + audio_->lastError());
        return;
    }
    sounds->addSoundWithoutParams(std::move(sound), item.name);
}

void KivAssetManager::loadJson(const Item& item, const std::string& bytes) {
    auto parsed = JsonDocument::parse(bytes);
    if (!parsed) {
        error("Malformed JSON in '" + item.address + "'");
        return;
    }
    // Tested after parsing, so a malformed duplicate is still reported as an error. The document
    // stored first stays, and pointers from getConfigJson() to it remain good.
    if (json_.count(item.name) != 0) {
        trace("Keeping the JSON document '" + item.name + "' loaded first; '" + item.address + "' is not used");
        return;
    }
    json_.emplace(item.name, std::move(parsed));
}

}  // namespace quorvale
