#pragma once

#include <memory>
#include <string>

#include "platform/files/ZipReader.hpp"
#include "toolkit/flump/CreatorFactory.hpp"
#include "toolkit/flump/Executor.hpp"
#include "toolkit/flump/Future.hpp"
#include "toolkit/flump/LibraryMold.hpp"
#include "toolkit/flump/LoadedImage.hpp"
#include "toolkit/flump/Signal.hpp"

namespace quorvale::flump {

// Loads a library archive ("library.json", "version" holding exactly "2", optional "md5", the atlas
// PNGs) into a Library, asynchronously on the runtime's timer. The future succeeds with a
// std::shared_ptr<Library> and fails with the first fault's message.
//
// Archives may come from the data update, so every size is bounded (limits()) and the document is
// checked before anything is built from it. Parsed documents are cached for the life of the process,
// keyed by the description of the archive's "library.json" entry, which tells archives apart.
// Atlases in the compressed ATF form are not supported: such a library fails its load.
class LibraryLoader : public std::enable_shared_from_this<LibraryLoader> {
public:
    // While set, archives that finish reading skip their atlases: the library holds movie symbols only.
    static inline bool paused = false;

    static inline const std::string LIBRARY_LOCATION = "library.json";
    static inline const std::string MD5_LOCATION = "md5";
    static inline const std::string VERSION_LOCATION = "version";
    static inline const std::string VERSION = "2";

    // Largest "library.json" read.
    static constexpr std::size_t kMaxDocumentBytes = 8u * 1024 * 1024;
    // Bounds on the archive itself.
    static platform::ZipLimits defaultLimits();

    static std::shared_ptr<LibraryLoader> make() { return std::shared_ptr<LibraryLoader>(new LibraryLoader()); }

    // A new loader with these settings loads the bytes (executor: a new one with a limit of 1 when none;
    // scaleFactor -1: the display's content scale, 1 here).
    static std::shared_ptr<Future> loadBytes(std::string bytes, std::shared_ptr<Executor> executor = nullptr,
                                             double scaleFactor = -1);

    LibraryLoader& setExecutor(std::shared_ptr<Executor> executor);
    LibraryLoader& setScaleFactor(double scale);
    LibraryLoader& setGenerateMipMaps(bool generate);
    LibraryLoader& setCreatorFactory(std::shared_ptr<CreatorFactory> factory);
    LibraryLoader& setLimits(platform::ZipLimits limits);
    double scaleFactor() const { return scaleFactor_; }
    bool generateMipMaps() const { return generateMipMaps_; }
    std::shared_ptr<CreatorFactory> creatorFactory();
    const platform::ZipLimits& limits() const { return limits_; }

    // Submits the load of these bytes to the set executor (or a new one with a limit of 1).
    std::shared_ptr<Future> load(std::string bytes);

    // Observers.
    Signal<const std::string&, const std::string&> fileLoaded;  // an entry of no known kind: name, bytes
    Signal<const LibraryMold&> libraryMoldLoaded;
    Signal<const std::string&, const std::string&> atfAtlasLoaded;  // name, bytes
    Signal<const AtlasMold&, const LoadedImage&> pngAtlasLoaded;

private:
    LibraryLoader() = default;

    std::shared_ptr<Executor> executor_;
    double scaleFactor_ = -1;
    bool generateMipMaps_ = false;
    std::shared_ptr<CreatorFactory> creatorFactory_;
    platform::ZipLimits limits_ = defaultLimits();
};

}  // namespace quorvale::flump
