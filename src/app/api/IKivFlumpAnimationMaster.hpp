#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

namespace flump {
class Movie;
}

// The answer to a movie request: a new movie, or nullptr when the library cannot be loaded or lacks
// the movie.
using FlumpMovieCallback = std::function<void(std::shared_ptr<flump::Movie>)>;

// The animation-library service: movies requested by library and movie name, answered at once when
// the library is ready (or has failed), otherwise once its load completes. A request is identified by
// its owner (usually the requesting object's this), which cancels it with removeCallBack or
// removeCallBackByName; an owner cancels its waiting requests before it goes away. A cancelled request
// is never answered, even when it is cancelled by another answer of the same round.
//
// The caller adds the movie to its display and to the animation clock itself.
class IKivFlumpAnimationMaster : public platform::EventDispatcher {
public:
    ~IKivFlumpAnimationMaster() override = default;

    // A request without an owner or a callback is ignored.
    virtual void loadAnimation(const std::string& assetName, const std::string& mcName, const void* owner,
                               FlumpMovieCallback callBack) = 0;
    // Cancels the owner's waiting requests for that movie of that library.
    virtual void removeCallBackByName(const std::string& assetName, const std::string& mcName, const void* owner) = 0;
    // Cancels the owner's waiting requests for any movie of that library.
    virtual void removeCallBack(const std::string& assetName, const void* owner) = 0;
    // Disposes the library and forgets it; the next request loads it anew.
    virtual void disposeAnimator(const std::string& assetName) = 0;
    // Disposes every library; the service is not used afterwards.
    virtual void destroy() = 0;
    // In the background every request waits; activate answers them or loads again.
    virtual void deactivate() = 0;
    virtual void activate() = 0;
};

}  // namespace quorvale
