#pragma once

#include <memory>

#include "view/StaticAnimatedViewObject.hpp"
#include "view/ViewObjectKinds.hpp"

namespace quorvale::platform {
class MovieClip;
class ParticleSystem;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// A shadow the ninja can hide in: a looping background clip ("shadowBG"), an overlay ("shadowUp")
// while the ninja is inside, enter particles on the shadow he hides in and exit particles on every
// other shadow while he hides in one (on the shadow particles sublayer, under the ninja view).
class ShadowViewObject : public StaticAnimatedViewObject, public IShadowView {
public:
    using StaticAnimatedViewObject::StaticAnimatedViewObject;

    void setVevadInShadowsSomewhere(bool state) override;
    bool vevadInShadowsSomewhere() const { return inShadowsSomewhere_; }
    void destroy() override;

    const std::shared_ptr<platform::MovieClip>& background() const { return background_; }
    const std::shared_ptr<platform::MovieClip>& overlay() const { return overlay_; }
    const std::shared_ptr<platform::ParticleSystem>& enterParticles() const { return enter_; }
    const std::shared_ptr<platform::ParticleSystem>& exitParticles() const { return exit_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void onInShadow(bool state);
    void startIfSomewhere(const std::shared_ptr<platform::ParticleSystem>& system) const;

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> background_;
    std::shared_ptr<platform::MovieClip> overlay_;
    std::shared_ptr<platform::ParticleSystem> enter_;
    std::shared_ptr<platform::ParticleSystem> exit_;
    bool inShadowsSomewhere_ = false;
};

}  // namespace quorvale::view
