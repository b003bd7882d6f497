/*
 * Holds a shared mold and a frame rate, and builds a separate movie from them at each create()
 * call.
 */
#include "toolkit/flump/MovieCreator.hpp"

#include "toolkit/flump/Movie.hpp"

namespace quorvale::flump {

MovieCreator::MovieCreator(std::shared_ptr<const MovieMold> mold, double frameRate)
    : mold_(std::move(mold)), frameRate_(frameRate) {}

std::shared_ptr<platform::DisplayObject> MovieCreator::create(Library& library) {
    return Movie::create(mold_, frameRate_, library);
}

}  // namespace quorvale::flump
