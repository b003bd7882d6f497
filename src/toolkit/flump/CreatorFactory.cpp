/*
 * Supplies the default creators, passing the arguments on to ImageCreator and MovieCreator without
 * checking them.
 */
#include "toolkit/flump/CreatorFactory.hpp"

#include "toolkit/flump/ImageCreator.hpp"
#include "toolkit/flump/MovieCreator.hpp"

namespace quorvale::flump {

// The mold goes unused because the texture and origin arrive as arguments of their own; it is in
// the signature for factories that decide by it.
std::shared_ptr<SymbolCreator> CreatorFactoryImpl::createImageCreator(const AtlasTextureMold&,
                                                                      std::shared_ptr<platform::Texture> texture,
                                                                      platform::Point origin,
                                                                      const std::string& symbol) {
    return std::make_shared<ImageCreator>(std::move(texture), origin, symbol);
}

// Hands on the caller's pointer, so the mold itself is not copied here.
std::shared_ptr<SymbolCreator> CreatorFactoryImpl::createMovieCreator(std::shared_ptr<const MovieMold> mold,
                                                                      double frameRate) {
    return std::make_shared<MovieCreator>(std::move(mold), frameRate);
}

}  // namespace quorvale::flump
