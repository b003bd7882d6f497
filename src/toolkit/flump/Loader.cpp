/*
 * Drives one load from archive bytes to finished library. Entries are sorted by name into the
 * document, the version check and the undecoded atlases, and only when all have been seen is the
 * texture group chosen and its atlases queued for decoding. Each decoded atlas yields a base
 * texture and its image creators. When the decode executor terminates, the movie creators are
 * added and the future succeeds. Completion of the future, by success or failure, triggers
 * release().
 */
#include "toolkit/flump/Loader.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/display/Texture.hpp"
#include "platform/files/ZipReader.hpp"
#include "toolkit/flump/Files.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/ImageLoader.hpp"
#include "toolkit/flump/LibraryImpl.hpp"
#include "toolkit/flump/LibraryLoader.hpp"

namespace quorvale::flump {

namespace {

constexpr int kMaxAtlasScale = 16;
// Rounding slack when a region is checked against its atlas (points).
constexpr double kRegionSlack = 1e-6;

bool endsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Loader::Loader(std::string bytes, std::shared_ptr<LibraryLoader> libLoader, double scaleFactor)
    : toLoad_(std::move(bytes)), libLoader_(std::move(libLoader)), scaleFactor_(scaleFactor) {}

void Loader::load(FutureTask& future) {
    // Kept as a member because decodes finish after this method has returned.
    future_ = std::static_pointer_cast<FutureTask>(future.shared_from_this());
    const auto self = shared_from_this();
    // However the load ends, what it holds is let go and queued decodes are cancelled.
    std::weak_ptr<Loader> weak = self;
    // A strong pointer here would form a cycle, since the loader holds the future and the future
    // would hold the loader.
    future_->completed().connect([weak](Future&) {
        if (auto loader = weak.lock()) loader->release();
    });
    future_->monitor([&] {
        platform::ZipReader reader(libLoader_->limits());
        const bool read = reader.read(toLoad_);
        // Swapping with an empty string gives the archive's memory back before the entries are
        // handled, so archive and atlases are not held together for longer than needed.
        std::string().swap(toLoad_);
        if (!read) {
            fail(reader.error());
            return;
        }
        // Each entry is taken out of the reader as it is handled.
        for (platform::ZipEntry& entry : reader.takeEntries()) {
            onEntry(entry.name, std::move(entry.bytes), entry.description);
            if (future_->isComplete()) return;
        }
        onZipLoadingComplete();
    });
}

void Loader::onEntry(const std::string& name, std::string bytes, const std::string& description) {
    if (name == LibraryLoader::LIBRARY_LOCATION) {
        // On a hit the size check, the parse and the validation are skipped, and the loads share
        // one LibraryMold.
        auto& cache = LibraryMold::staticLibrary();
        auto cached = cache.find(description);
        if (cached != cache.end()) {
            lib_ = cached->second;
        } else {
            if (bytes.size() > LibraryLoader::kMaxDocumentBytes) {
                throw FlumpError("library.json is larger than " + std::to_string(LibraryLoader::kMaxDocumentBytes) +
                                 " bytes");
            }
            const nlohmann::json document = nlohmann::json::parse(bytes);
            lib_ = std::make_shared<LibraryMold>(LibraryMold::fromJSON(document));
            // Reached only after fromJSON() has accepted the document, so a faulty one is not
            // cached and fails again next time.
            cache.emplace(description, lib_);
        }
        libLoader_->libraryMoldLoaded.emit(*lib_);
    } else if (endsWith(name, ".png")) {
        atlasBytes_[name] = std::move(bytes);
    } else if (endsWith(name, ".atf")) {
        auto& kept = atlasBytes_[name];
        kept = std::move(bytes);
        libLoader_->atfAtlasLoaded.emit(name, kept);
    } else if (name == LibraryLoader::VERSION_LOCATION) {
        // The match is exact: "2" passes, but "2" followed by a line break is refused.
        if (bytes != LibraryLoader::VERSION) {
            throw FlumpError("Zip is version " + bytes + " but the code needs " + LibraryLoader::VERSION);
        }
        versionChecked_ = true;
    } else if (name == LibraryLoader::MD5_LOCATION) {
        // Not checked.
    } else {
        libLoader_->fileLoaded.emit(name, bytes);
    }
}

void Loader::onZipLoadingComplete() {
    // Entries may come in any order, so what is missing can be told only now.
    if (!lib_) throw FlumpError("library.json missing from zip");
    if (!versionChecked_) throw FlumpError("version missing from zip");
    if (lib_->textureFormat == "atf") {
        throw FlumpError("ATF texture atlases are not supported (textureFormat \"atf\"); export the library as PNG");
    }
    const auto self = shared_from_this();
    // Connected before shutdown(), whose termination signal starts the final step. The captured
    // self keeps the loader alive while decodes run; as the loader also owns this executor,
    // release() has to disconnect the handler to break the cycle.
    pngLoaders_->terminated().connect([self](Executor&) {
        if (self->future_) self->future_->monitor([&] { self->onPngExecutorTerminated(); });
    });
    // The cast drops the fraction: 1.5 asks for scale 1, and 0.5 asks for 0, which selects the
    // smallest group.
    const TextureGroupMold* group = lib_->bestTextureGroupForScaleFactor(static_cast<int>(scaleFactor_));
    checkSymbols(group);
    if (group) {
        for (const AtlasMold& atlas : group->atlases) {
            loadAtlas(atlas);
            if (future_->isComplete()) return;
        }
    }
    // What remains belongs to no atlas of the chosen group and will not be decoded.
    atlasBytes_.clear();
    // Called once every decode is queued, as the library is built when the executor terminates.
    pngLoaders_->shutdown();
}

void Loader::checkSymbols(const TextureGroupMold* group) const {
    std::set<std::string> symbols;
    for (const auto& movie : lib_->movies) symbols.insert(movie->id);
    if (group) {
        for (const AtlasMold& atlas : group->atlases)
            for (const AtlasTextureMold& texture : atlas.textures) symbols.insert(texture.symbol);
    }
    for (const auto& movie : lib_->movies) {
        // A flipbook movie is made of its first layer alone.
        const std::size_t built = movie->flipbook() ? 1 : movie->layers.size();
        for (std::size_t l = 0; l < built; ++l) {
            for (const KeyframeMold& k : movie->layers[l].keyframes) {
                // A keyframe without a reference shows no symbol and passes.
                if (k.ref && !symbols.count(*k.ref)) {
                    throw FlumpError("Movie '" + movie->id + "' shows the symbol '" + *k.ref +
                                     "', which the library does not hold");
                }
            }
        }
    }
}

void Loader::loadAtlas(const AtlasMold& atlas) {
    auto found = atlasBytes_.find(atlas.file);
    if (found == atlasBytes_.end())
        throw FlumpError("Expected an atlas '" + atlas.file + "', but it wasn't in the zip");
    // Moved into shared ownership so that the decode can hold the bytes without a copy. As the
    // entry is then erased, a group naming the same file twice fails on the second with the error
    // above.
    auto bytes = std::make_shared<const std::string>(std::move(found->second));
    atlasBytes_.erase(found);
    // Tested after the lookup, so an atlas missing from the archive fails the load even while
    // paused.
    if (LibraryLoader::paused) {
        atlasesSkipped_ = true;
        return;
    }
    const int scale = atlas.scaleFactor();
    // registerAtlas() divides by this scale, so zero must not get through.
    if (scale < 1 || scale > kMaxAtlasScale) {
        throw FlumpError("Atlas '" + atlas.file + "' is at scale " + std::to_string(scale) + "; 1 to " +
                         std::to_string(kMaxAtlasScale) + " are supported");
    }
    auto decode = ImageLoader().loadFromBytes(bytes, pngLoaders_);
    const auto self = shared_from_this();
    // The atlas mold lives in the cached document, which is never dropped.
    const AtlasMold* mold = &atlas;
    decode->failed().connect([self, file = atlas.file](const std::string& error) {
        // Once the load has ended, a late decode error must not complete the future again.
        if (!self->future_->isComplete()) self->fail("Atlas '" + file + "' cannot be decoded: " + error);
    });
    decode->succeeded().connect([self, mold, scale](const std::any& value) {
        if (self->future_->isComplete()) return;  // a decode that ends after the load failed adds nothing
        self->future_->monitor([&] {
            const auto image = std::any_cast<std::shared_ptr<LoadedImage>>(value);
            self->libLoader_->pngAtlasLoaded.emit(*mold, *image);
            auto texture = std::make_shared<platform::Texture>(
                image->bitmapData(), platform::Rectangle(0, 0, image->width(), image->height()), scale);
            self->registerAtlas(*mold, texture, scale);
        });
    });
}

void Loader::registerAtlas(const AtlasMold& atlas, const std::shared_ptr<platform::Texture>& texture, double scale) {
    baseTextures_.push_back(texture);
    auto factory = libLoader_->creatorFactory();
    factory->consumingAtlasMold(atlas);
    for (const AtlasTextureMold& t : atlas.textures) {
        platform::Rectangle bounds = t.bounds;
        platform::Point origin = t.origin;
        if (scale != 1.0) {
            // Regions are given in atlas pixels and textures are measured in points. At scale 2, a
            // region at x 100 and 64 wide becomes x 50 and 32 wide; the origin is divided
            // likewise.
            bounds =
                platform::Rectangle(bounds.x / scale, bounds.y / scale, bounds.width / scale, bounds.height / scale);
            origin = platform::Point{origin.x / scale, origin.y / scale};
        }
        if (bounds.x < -kRegionSlack || bounds.y < -kRegionSlack ||
            bounds.x + bounds.width > texture->width() + kRegionSlack ||
            bounds.y + bounds.height > texture->height() + kRegionSlack) {
            throw FlumpError("Texture '" + t.symbol + "' lies outside its atlas '" + atlas.file + "'");
        }
        auto region = platform::Texture::fromTexture(texture, bounds);
        // A symbol met again in a later atlas replaces the earlier creator.
        creators_[t.symbol] = factory->createImageCreator(t, region, origin, t.symbol);
    }
}

void Loader::onPngExecutorTerminated() {
    // The executor can also terminate after a failed load, which must not produce a library.
    if (future_->isComplete()) return;
    auto factory = libLoader_->creatorFactory();
    for (const auto& movie : lib_->movies) {
        // The molds are shared through the cache, so this runs on the same movie again whenever
        // another load of that archive gets this far.
        movie->fillLabels();
        // Movies are added after the images, so a movie takes the name if an image has the same
        // one.
        creators_[movie->id] = factory->createMovieCreator(movie, lib_->frameRate);
    }
    // Declared as the base type because the receiver has to unwrap exactly
    // std::shared_ptr<Library>; a pointer to LibraryImpl would not match.
    std::shared_ptr<Library> library =
        std::make_shared<LibraryImpl>(std::move(baseTextures_), std::move(creators_), atlasesSkipped_);
    future_->succeed(library);
}

void Loader::fail(const std::string& error) { future_->fail(error); }

void Loader::release() {
    atlasBytes_.clear();
    baseTextures_.clear();
    creators_.clear();
    // Disconnected first, so that a termination brought about by shutdownNow() no longer calls
    // back into this loader.
    pngLoaders_->terminated().disconnectAll();
    if (!pngLoaders_->isTerminated()) pngLoaders_->shutdownNow();
}

}  // namespace quorvale::flump
