/*
 * Gathers the settings for loading archives and starts a separate Loader for each load() call. The
 * setters return the object itself so that they can be chained.
 */
#include "toolkit/flump/LibraryLoader.hpp"

#include "toolkit/flump/Loader.hpp"

namespace quorvale::flump {

platform::ZipLimits LibraryLoader::defaultLimits() {
    platform::ZipLimits limits;
    limits.archiveBytes = 64ull * 1024 * 1024;
    // Wider than kMaxDocumentBytes (8 MiB), so Loader checks the size of "library.json" again on
    // its own.
    limits.entryBytes = 32ull * 1024 * 1024;
    limits.totalBytes = 128ull * 1024 * 1024;
    limits.entries = 64;
    return limits;
}

std::shared_ptr<Future> LibraryLoader::loadBytes(std::string bytes, std::shared_ptr<Executor> executor,
                                                 double scaleFactor) {
    auto loader = make();
    loader->setExecutor(std::move(executor)).setScaleFactor(scaleFactor);
    return loader->load(std::move(bytes));
}

LibraryLoader& LibraryLoader::setExecutor(std::shared_ptr<Executor> executor) {
    executor_ = std::move(executor);
    return *this;
}

LibraryLoader& LibraryLoader::setScaleFactor(double scale) {
    scaleFactor_ = scale;
    return *this;
}

LibraryLoader& LibraryLoader::setGenerateMipMaps(bool generate) {
    generateMipMaps_ = generate;
    return *this;
}

LibraryLoader& LibraryLoader::setCreatorFactory(std::shared_ptr<CreatorFactory> factory) {
    creatorFactory_ = std::move(factory);
    return *this;
}

LibraryLoader& LibraryLoader::setLimits(platform::ZipLimits limits) {
    limits_ = limits;
    return *this;
}

std::shared_ptr<CreatorFactory> LibraryLoader::creatorFactory() {
    // Made on first use and then kept, so later loads through this object share one factory.
    if (!creatorFactory_) creatorFactory_ = std::make_shared<CreatorFactoryImpl>();
    return creatorFactory_;
}

std::shared_ptr<Future> LibraryLoader::load(std::string bytes) {
    // The display list runs at the full-screen size, so its content scale is 1.
    const double scale = scaleFactor_ > 0 ? scaleFactor_ : 1.0;
    // The Loader shares ownership of this object, so it must itself be held by a shared_ptr, as
    // make() ensures. The scale is fixed here, while limits and factory are read from this object
    // as the load runs.
    auto loader = std::make_shared<Loader>(std::move(bytes), shared_from_this(), scale);
    auto executor = executor_ ? executor_ : Executor::create(1);
    return executor->submit(Executor::Task([loader](FutureTask& future) { loader->load(future); }));
}

}  // namespace quorvale::flump
