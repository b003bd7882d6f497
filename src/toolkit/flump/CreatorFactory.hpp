#pragma once

#include <memory>
#include <string>

#include "platform/display/Point.hpp"
#include "toolkit/flump/AtlasMold.hpp"
#include "toolkit/flump/MovieMold.hpp"
#include "toolkit/flump/SymbolCreator.hpp"

namespace quorvale::platform {
class Texture;
}

namespace quorvale::flump {

// Makes the creators a load registers; a loader may be given another factory to make its own.
class CreatorFactory {
public:
    virtual ~CreatorFactory() = default;
    virtual std::shared_ptr<SymbolCreator> createImageCreator(const AtlasTextureMold& mold,
                                                              std::shared_ptr<platform::Texture> texture,
                                                              platform::Point origin, const std::string& symbol) = 0;
    virtual std::shared_ptr<SymbolCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold,
                                                              double frameRate) = 0;
    // Told of each atlas as its texture is registered.
    virtual void consumingAtlasMold(const AtlasMold& atlas) = 0;
};

// The plain ImageCreator and MovieCreator.
class CreatorFactoryImpl : public CreatorFactory {
public:
    std::shared_ptr<SymbolCreator> createImageCreator(const AtlasTextureMold& mold,
                                                      std::shared_ptr<platform::Texture> texture,
                                                      platform::Point origin, const std::string& symbol) override;
    std::shared_ptr<SymbolCreator> createMovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate) override;
    void consumingAtlasMold(const AtlasMold&) override {}
};

}  // namespace quorvale::flump
