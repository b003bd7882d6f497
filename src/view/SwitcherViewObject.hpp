#pragma once

#include <memory>
#include <string>

#include "view/DynamicViewObject.hpp"

namespace quorvale::platform {
class MovieClip;
class ParticleSystem;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// A coloured switch: a 24 fps clip stopped on its first frame; pulled ("PLAY_PULL_SWITCH_ANIMATION"),
// it plays once with the sound "pullSwitch" and, at asset scale 2, a burst of its colour, and hides
// at its last frame. A switch of an unknown colour draws nothing and only plays the sound.
class SwitcherViewObject : public DynamicViewObject {
public:
    using DynamicViewObject::DynamicViewObject;
    void destroy() override;

    // The clip prefix and the burst of a colour ("" for an unknown colour).
    static std::string clipPrefix(const std::string& color);
    static std::string burstName(const std::string& color);

    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }
    const std::shared_ptr<platform::ParticleSystem>& burst() const { return burst_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void onPull();

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> clip_;
    std::shared_ptr<platform::ParticleSystem> burst_;
};

}  // namespace quorvale::view
