/*
 * Draws a hanging lantern and, while the vevad holds on to it, the vevad's clip with its sword and
 * the sword's particle trail. updateView() compares the entity with vevadShown_ and so acts once
 * on each arrival and each departure. Events cover what happens in between: a hit hides the vevad,
 * sword and trail until it ends, and a broken weapon is removed or replaced. weaponShown_ and
 * visibilityHeld_ carry that state between the events and the updates.
 */
#include "view/LanternViewObject.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/EventData.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

namespace {
const std::string kNoWeapon = "-1";
}

engine::Lantern* LanternViewObject::lantern() const { return dynamic_cast<engine::Lantern*>(model_); }

// Left is also the answer when the model is no lantern.
bool LanternViewObject::facingLeft() const {
    auto* entity = lantern();
    return entity == nullptr || entity->vevadFacing() == engine::Direction::Left;
}

std::shared_ptr<platform::Image> LanternViewObject::image(const std::string& name) {
    auto picture = namedImage(name, "the lantern");
    // Centres the picture on the container's x of 0: a width of 30 puts it at -15.
    if (picture) picture->setX(-picture->width() / 2);
    return picture;
}

void LanternViewObject::drawContent() {
    auto* entity = lantern();
    const double length = entity != nullptr ? entity->lanternLength() : 0;
    container_ = newContainer(true, true);
    rope_ = image("lanternRope");
    pin_ = image("lanternPin");
    body_ = image("lanternBody");
    // Shared by the body, the hanging clip and the sword, so it is set before any of them. A
    // length of 100 puts them at 46, with a rope 54 high.
    hangingY_ = length / 2 - 4;
    if (rope_) {
        rope_->setY(pin_ ? pin_->width() / 2 : 0);
        rope_->setHeight(length / 2 + 4);
        container_->addChild(rope_);
    }
    if (pin_) container_->addChild(pin_);
    if (body_) {
        body_->setY(hangingY_);
        container_->addChild(body_);
    }
    hanging_ = context_.clip("vevadOnLantern", 24);
    // Only prepared here; updateView() adds it to the container when the vevad arrives.
    if (hanging_) {
        hanging_->setPosition(0, hangingY_);
        hanging_->stop();
    }
    if (context_.particles()) {
        trail_ = context_.particleSystem("particleSword_sword_time_laserbeam", "textureSword");
        if (trail_ && particlesContainer_) particlesContainer_->addChild(trail_);
    }
    showContainer(container_);
    // The event comes with either of two payloads; only the first says whether the weapon still
    // exists.
    model_->addEventListener(engine::VevadEvent::ANIM_HIT_MONSTER, this, [this](platform::Event& e) {
        if (const auto* hit = e.dataAs<engine::HitMonsterData>()) {
            onHit(hit->state, hit->weaponExists);
        } else if (const auto* flag = e.dataAs<engine::FlagData>()) {
            // Without word of the weapon, the lantern's record of it tells.
            auto* entity = lantern();
            onHit(flag->state, entity != nullptr && entity->vevadSwordTexture() != kNoWeapon);
        }
    });
    model_->addEventListener(engine::VevadEvent::ANIM_WEAPON_BROKE, this,
                             [this](platform::Event&) { onWeaponBroke(); });
    // Brings the picture up to date at the change itself, without waiting for the next update.
    model_->addEventListener(engine::VevadEvent::CHANGE_STATE, this, [this](platform::Event&) { updateView(); });
    DynamicViewObject::drawContent();
}

void LanternViewObject::updateView() {
    auto* entity = lantern();
    if (entity == nullptr) return;
    const double f = facingLeft() ? 1 : -1;
    DynamicViewObject::updateView();
    if (entity->withVevad() && !vevadShown_) {
        vevadShown_ = true;
        // A hold left by a hit during an earlier stay must not hide the vevad now.
        visibilityHeld_ = false;
        if (hanging_) {
            hanging_->setScaleX(f);
            // Index 0 places the clip below the rope, pin and body.
            container_->addChildAt(hanging_, 0);
            hanging_->play();
            putOnClock(hanging_);
        }
        if (entity->vevadSwordTexture() != kNoWeapon) showWeapon();
    }
    if (!entity->withVevad() && vevadShown_) {
        vevadShown_ = false;
        takeHangingAway();
    }
    // During a hit the view decides the visibility; otherwise the entity does.
    if (!visibilityHeld_ && hanging_) hanging_->setVisible(entity->vevadVisible);
    if (trail_ && weaponShown_) {
        const double asf = context_.assetScale();
        const double x = (facingLeft() ? PARSYS_SHIFT_X_LEFT : PARSYS_SHIFT_X_RIGHT) * asf;
        // The trail isn't a child of container_, so the sword's point is converted to the draw
        // container's coordinates at each update. The base update has run by then, so the trail
        // follows the lantern's latest position and rotation.
        const auto at =
            container_->getTransformationMatrix(drawContainer_.get()).transformPoint(x, PARSYS_SHIFT_Y * asf);
        trail_->setEmitterPosition(at.x, at.y);
    }
}

void LanternViewObject::takeHangingAway() {
    if (hanging_) {
        // Undoes the hiding of a hit, so that the clip isn't still hidden at the next arrival.
        hanging_->setVisible(true);
        hanging_->removeFromParent();
        hanging_->stop();
        takeOffClock(hanging_.get());
    }
    removeWeapon();
    stopTrail();
}

void LanternViewObject::onHit(bool state, bool weaponExists) {
    if (!vevadShown_) return;
    // True starts the hit and false ends it. The hold keeps updateView() from showing the clip
    // again in the meantime.
    if (state) {
        if (weapon_) weapon_->setVisible(false);
        visibilityHeld_ = true;
        if (hanging_) hanging_->setVisible(false);
        stopTrail();
        return;
    }
    visibilityHeld_ = false;
    if (hanging_) hanging_->setVisible(true);
    // The weapon may have been lost during the hit; then its clip goes instead of coming back.
    if (!weaponExists) {
        removeWeapon();
        stopTrail();
    } else if (weaponShown_) {
        if (weapon_) weapon_->setVisible(true);
        startTrail();
    }
}

void LanternViewObject::onWeaponBroke() {
    if (!vevadShown_) return;
    // The old clip goes first, because showWeapon() overwrites weapon_; the entity may already
    // name another sword.
    removeWeapon();
    stopTrail();
    auto* entity = lantern();
    if (entity != nullptr && entity->vevadSwordTexture() != kNoWeapon) showWeapon();
}

void LanternViewObject::showWeapon() {
    auto* entity = lantern();
    if (entity == nullptr) return;
    // Set even if the clip turns out to be missing, so the trail still follows the sword's place.
    weaponShown_ = true;
    const double asf = context_.assetScale();
    weapon_ = context_.clip(entity->vevadSwordTexture(), 24);
    if (weapon_) {
        const bool left = facingLeft();
        weapon_->setPivot(SWORD_PIVOT * asf, SWORD_PIVOT * asf);
        weapon_->setRotation(left ? SWORD_ROTATION_LEFT : SWORD_ROTATION_RIGHT);
        weapon_->setX(static_cast<int>((left ? SWORD_NORMAL_SHIFT_X_LEFT : SWORD_NORMAL_SHIFT_X_RIGHT) * asf));
        weapon_->setY(hangingY_ +
                      static_cast<int>((left ? SWORD_NORMAL_SHIFT_Y_LEFT : SWORD_NORMAL_SHIFT_Y_RIGHT) * asf));
        container_->addChild(weapon_);
        putOnClock(weapon_);
    }
    startTrail();
}

// The flag goes with the clip, whatever the reason, so that it never names a released clip.
void LanternViewObject::removeWeapon() {
    weaponShown_ = false;
    releaseClip(weapon_);
}

void LanternViewObject::startTrail() {
    auto* entity = lantern();
    if (!trail_ || entity == nullptr) return;
    // One particle system serves every sword and takes on the current sword's settings here; if
    // none are found, it keeps those it had.
    if (auto config = context_.particleConfig("particleSword_" + entity->vevadSwordKey())) trail_->setConfig(*config);
    trail_->start(platform::ParticleSystem::kEndless);
    putOnClock(trail_);
    trail_->setVisible(true);
}

void LanternViewObject::stopTrail() {
    // Several paths lead here, so a second call on a stopped trail has to do no harm.
    if (!trail_) return;
    trail_->stop();
    takeOffClock(trail_.get());
    trail_->setVisible(false);
}

std::vector<std::shared_ptr<platform::IAnimatable>> LanternViewObject::pausable() const {
    return {weapon_, hanging_, trail_};
}

void LanternViewObject::destroy() {
    // Comes first, as it still uses the hanging clip, the weapon and the trail that are released
    // below.
    if (vevadShown_) takeHangingAway();
    vevadShown_ = false;
    if (model_ != nullptr) model_->removeAllListeners(this);
    for (auto* picture : {&rope_, &pin_, &body_}) releaseImage(*picture);
    releaseClip(hanging_);
    stopTrail();
    releaseParticles(trail_);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view
