/*
 * Holds a loaded library's atlas textures and its creators by symbol name. The creators do the
 * building, the textures are kept alongside them, and both go at disposal, after which the symbol
 * calls throw.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/flump/Library.hpp"
#include "toolkit/flump/SymbolCreator.hpp"

namespace quorvale::flump {

class LibraryImpl : public Library {
public:
    LibraryImpl(std::vector<std::shared_ptr<platform::Texture>> baseTextures,
                std::map<std::string, std::shared_ptr<SymbolCreator>> creators, bool atlasesSkipped = false);

    std::vector<std::string> movieSymbols() const override;
    std::vector<std::string> imageSymbols() const override;
    std::shared_ptr<Movie> createMovie(const std::string& symbol) override;
    std::shared_ptr<platform::Image> createImage(const std::string& symbol) override;
    std::shared_ptr<platform::Texture> getImageTexture(const std::string& symbol) override;
    std::shared_ptr<platform::DisplayObject> createDisplayObject(const std::string& name) override;
    void dispose() override;
    // This and the two getters after it skip checkNotDisposed(), so they still answer on a
    // disposed library.
    bool isDisposed() const override { return disposed_; }
    bool atlasesSkipped() const override { return atlasesSkipped_; }

    // The atlas textures (empty once disposed).
    const std::vector<std::shared_ptr<platform::Texture>>& baseTextures() const { return baseTextures_; }

private:
    void checkNotDisposed() const;
    SymbolCreator& creator(const std::string& name) const;

    std::vector<std::shared_ptr<platform::Texture>> baseTextures_;
    // Images and movies share this one map, so a name stands for one symbol only.
    std::map<std::string, std::shared_ptr<SymbolCreator>> creators_;
    // Fixed at construction and left unchanged by dispose().
    bool atlasesSkipped_;
    bool disposed_ = false;
};

}  // namespace quorvale::flump
