#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/flump/Executor.hpp"
#include "toolkit/flump/LibraryMold.hpp"

namespace quorvale::platform {
class Texture;
}

namespace quorvale::flump {

class LibraryLoader;
class SymbolCreator;

// One load of one archive (made by LibraryLoader): reads the entries, takes the document from the
// cache or parses it, decodes the atlases of the chosen texture group one at a time, then builds the
// library.
class Loader : public std::enable_shared_from_this<Loader> {
public:
    Loader(std::string bytes, std::shared_ptr<LibraryLoader> libLoader, double scaleFactor);
    void load(FutureTask& future);

private:
    void onEntry(const std::string& name, std::string bytes, const std::string& description);
    void onZipLoadingComplete();
    // Every symbol a keyframe shows is a movie of the library or an image of the texture group that
    // is loaded; otherwise the whole library is refused here, before anything is decoded, instead of
    // failing later when one of its movies is made.
    void checkSymbols(const TextureGroupMold* group) const;
    void loadAtlas(const AtlasMold& atlas);
    void registerAtlas(const AtlasMold& atlas, const std::shared_ptr<platform::Texture>& texture, double scale);
    void onPngExecutorTerminated();
    void fail(const std::string& error);
    void release();

    std::string toLoad_;
    std::shared_ptr<LibraryLoader> libLoader_;
    double scaleFactor_;
    std::shared_ptr<FutureTask> future_;
    bool versionChecked_ = false;
    bool atlasesSkipped_ = false;
    std::shared_ptr<LibraryMold> lib_;
    std::vector<std::shared_ptr<platform::Texture>> baseTextures_;
    std::map<std::string, std::shared_ptr<SymbolCreator>> creators_;
    std::map<std::string, std::string> atlasBytes_;
    std::shared_ptr<Executor> pngLoaders_ = Executor::create(1);
};

}  // namespace quorvale::flump
