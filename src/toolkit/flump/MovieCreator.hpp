#pragma once

#include <memory>

#include "toolkit/flump/MovieMold.hpp"
#include "toolkit/flump/SymbolCreator.hpp"

namespace quorvale::flump {

// A movie symbol: new movies of the mold at the library's frame rate.
class MovieCreator : public SymbolCreator {
public:
    MovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate);
    std::shared_ptr<platform::DisplayObject> create(Library& library) override;

    const std::shared_ptr<const MovieMold>& mold() const { return mold_; }
    double frameRate() const { return frameRate_; }

private:
    std::shared_ptr<const MovieMold> mold_;
    double frameRate_;
};

}  // namespace quorvale::flump
