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

// A coloured door: the first frame of its colour's clip (never animated). Opened
// ("PLAY_OPEN_DOOR_ANIMATION"), it hides at once with, at asset scale 2, the burst of its colour and a
// dust burst; it reports its removal in the update that finds its entity dead (0.5 s later). A door
// of an unknown colour draws the blue frames and has no colour burst.
class DoorViewObject : public DynamicViewObject {
public:
    using DynamicViewObject::DynamicViewObject;
    void updateView() override;
    void destroy() override;

    static std::string clipPrefix(const std::string& color);

    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }
    const std::shared_ptr<platform::ParticleSystem>& colourBurst() const { return colourBurst_; }
    const std::shared_ptr<platform::ParticleSystem>& dustBurst() const { return dustBurst_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void onOpen();

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> clip_;
    std::shared_ptr<platform::ParticleSystem> colourBurst_;
    std::shared_ptr<platform::ParticleSystem> dustBurst_;
    bool reported_ = false;
};

}  // namespace quorvale::view
