#pragma once

#include <memory>
#include <string>

#include "view/DynamicViewObject.hpp"

namespace quorvale::engine {
class Lantern;
}
namespace quorvale::platform {
class Image;
class MovieClip;
class ParticleSystem;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// A lantern swinging on its rope about its pin, and the ninja while he hangs on it: the hanging clip
// ("vevadOnLantern"), his weapon's clip and, at asset scale 2, the weapon's particle trail. The ninja's
// own view hides its figure meanwhile and, through the lantern entity, asks for the hanging figure to
// step aside while an attack or a knock-back plays ("ninjaevent.anim_hit_monster").
class LanternViewObject : public DynamicViewObject {
public:
    static constexpr double SWORD_PIVOT = 5;
    static constexpr double SWORD_ROTATION_LEFT = 7 * 3.14159265358979323846 / 4;
    static constexpr double SWORD_ROTATION_RIGHT = 3.14159265358979323846;
    static constexpr int SWORD_NORMAL_SHIFT_X_LEFT = -5;
    static constexpr int SWORD_NORMAL_SHIFT_Y_LEFT = 15;
    static constexpr int SWORD_NORMAL_SHIFT_X_RIGHT = -6;
    static constexpr int SWORD_NORMAL_SHIFT_Y_RIGHT = 45;
    static constexpr int PARSYS_SHIFT_X_LEFT = 28;
    static constexpr int PARSYS_SHIFT_X_RIGHT = -28;
    static constexpr int PARSYS_SHIFT_Y = 25;

    using DynamicViewObject::DynamicViewObject;
    void updateView() override;
    void destroy() override;

    bool vevadShown() const { return vevadShown_; }
    bool weaponShown() const { return weaponShown_; }
    bool visibilityHeld() const { return visibilityHeld_; }
    const std::shared_ptr<platform::MovieClip>& hangingClip() const { return hanging_; }
    const std::shared_ptr<platform::MovieClip>& weaponClip() const { return weapon_; }
    const std::shared_ptr<platform::ParticleSystem>& trail() const { return trail_; }
    const std::shared_ptr<platform::Image>& body() const { return body_; }
    const std::shared_ptr<platform::Image>& rope() const { return rope_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    engine::Lantern* lantern() const;
    std::shared_ptr<platform::Image> image(const std::string& name);
    void onHit(bool state, bool weaponExists);
    void onWeaponBroke();
    void showWeapon();
    void removeWeapon();
    void startTrail();
    void stopTrail();
    void takeHangingAway();
    bool facingLeft() const;

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::Image> rope_;
    std::shared_ptr<platform::Image> pin_;
    std::shared_ptr<platform::Image> body_;
    std::shared_ptr<platform::MovieClip> hanging_;
    std::shared_ptr<platform::MovieClip> weapon_;
    std::shared_ptr<platform::ParticleSystem> trail_;
    double hangingY_ = 0;
    bool vevadShown_ = false;
    bool weaponShown_ = false;
    bool visibilityHeld_ = false;
};

}  // namespace quorvale::view
