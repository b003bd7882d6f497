#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace flump {
class Movie;
}

// The looping tapping finger that first-use hints put over a control: the movie "FUE_tap" of the
// library "fueClips", asked for by init() and shown once it arrives. It takes no touches. destroy()
// withdraws a pending request (an answer that still comes is disposed unseen) and takes a shown movie
// off the display and the animation clock; the host then removes and disposes the clip.
class FUEFingerClip : public platform::Sprite {
public:
    static inline const std::string LIBRARY = "fueClips";
    static inline const std::string MOVIE = "FUE_tap";

    FUEFingerClip();
    ~FUEFingerClip() override;

    void init();
    void destroy();
    void dispose() override;

    const std::shared_ptr<flump::Movie>& movie() const { return movie_; }
    bool waiting() const { return waiting_; }

private:
    void onMovie(std::shared_ptr<flump::Movie> movie);
    void withdraw();

    std::shared_ptr<flump::Movie> movie_;
    bool waiting_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
