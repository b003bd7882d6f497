#pragma once

#include <memory>
#include <string>

#include "view/DynamicViewObject.hpp"

namespace quorvale::flump {
class Movie;
}
namespace quorvale::platform {
class ParticleSystem;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// A weapon crate, in the "layer_flump" layer: its movie (the weapon key's movie of the animation
// library "flumpAnimations") stopped on its first frame, and sword particles. Near the ninja
// ("PLAY_OPEN_ANIMATION") the particles start and the movie loops from frame 19 (at once, or as soon
// as it arrives). It reports its removal in the update that finds its entity dead.
//
// loadFlump() asks for the movie; the answer may come inside the call. With the movie the view sends
// "ninjagameevent.flump_object_loaded"; without one (the library failed, or has no such movie, or
// there is no animation service) it traces and sends MOVIE_MISSING instead, so that the level never
// waits for a movie that cannot come.
class CrateViewObject : public DynamicViewObject {
public:
    static inline const std::string MOVIE_MISSING = "crateviewobject.movie_missing";
    // The frame the opened crate loops back to.
    static constexpr int kOpenLoopFrame = 19;

    using DynamicViewObject::DynamicViewObject;
    void loadFlump() override;
    void updateView() override;
    void destroy() override;

    const std::shared_ptr<flump::Movie>& movie() const { return movie_; }
    const std::shared_ptr<platform::ParticleSystem>& swordParticles() const { return particles_; }
    const std::string& swordKey() const { return swordKey_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void onMovie(std::shared_ptr<flump::Movie> movie);
    void onOpen();
    void openMovie();

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::ParticleSystem> particles_;
    std::shared_ptr<flump::Movie> movie_;
    std::string swordKey_;
    bool openAsked_ = false;
    bool answered_ = false;
    bool reported_ = false;
};

}  // namespace quorvale::view
