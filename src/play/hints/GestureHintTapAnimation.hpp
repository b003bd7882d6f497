#pragma once

#include <functional>
#include <memory>
#include <string>

#include "play/hints/GestureHintAnimation.hpp"

namespace quorvale {

namespace flump {
class Movie;
}

// The tapping finger: the movie "FUE_tap" of the animation library "fueClips", asked for by create()
// from the registry's animation-library service. When it arrives the request is withdrawn; without a
// movie nothing shows; otherwise it loops, joins the hint and the runtime's animation clock, and
// onMovieAdded() runs. An answer after destroy() is ignored. pause takes the movie off the clock or
// puts it back.
class GestureHintTapAnimation : public GestureHintAnimation {
public:
    static inline const std::string LIBRARY = "fueClips";
    static inline const std::string MOVIE = "FUE_tap";

    GestureHintTapAnimation() = default;
    ~GestureHintTapAnimation() override;

    void create() override;
    void setPause(bool paused) override;
    void destroy() override;

    // Called when the movie arrives after create() has returned (and never after destroy()).
    void setOnLateMovie(std::function<void()> call) { onLateMovie_ = std::move(call); }

    const std::shared_ptr<flump::Movie>& movie() const { return movie_; }
    // True until the service has answered (or the request was withdrawn).
    bool waiting() const { return waiting_; }

protected:
    // Runs after the movie has been added (nothing here).
    virtual void onMovieAdded() {}

    std::shared_ptr<flump::Movie> movie_;

private:
    void onMovie(std::shared_ptr<flump::Movie> movie);
    void withdraw();

    std::function<void()> onLateMovie_;
    bool creating_ = false;
    bool waiting_ = false;
    bool paused_ = false;
};

}  // namespace quorvale
