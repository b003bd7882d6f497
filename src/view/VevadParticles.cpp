/*
 * Makes the particle systems once, then moves, starts and stops them as the ninja's view calls in.
 * init has to come first, since it fills the context and the systems that the other methods test
 * for. The view passes its position at each update, the pose names at a change of requested pose,
 * and single calls for hits, breaks and showing or hiding the weapon. The trail exists apart from
 * the allSystems_ switch, which gates the other effects. destroy empties the systems, so later
 * calls find nothing to drive.
 */
#include "view/VevadParticles.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "engine/vevad/Vevad.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "view/VevadViewObject.hpp"

namespace quorvale::view {

VevadParticles::~VevadParticles() { destroy(); }

std::vector<std::shared_ptr<platform::ParticleSystem>*> VevadParticles::systems() {
    // The order they are drawn in: the trail on top.
    return {&runDust_, &slideDust_, &landDust_, &hitMonster_, &weaponBroke_, &glow_, &trail_};
}

void VevadParticles::init(std::shared_ptr<platform::DisplayObjectContainer> drawContainer, engine::Vevad* vevadModel,
                          const ViewContext& context) {
    drawContainer_ = std::move(drawContainer);
    vevad_ = vevadModel;
    context_ = context;
    allSystems_ = context_.particles();
    if (allSystems_) {
        runDust_ = context_.particleSystem("particleRunDust", "textureRunDust");
        slideDust_ = context_.particleSystem("particleSlideDust", "textureSlideDust");
        landDust_ = context_.particleSystem("particleLandDust", "textureLandDust");
        hitMonster_ = context_.particleSystem("particleHitMonster", "textureHitMonster");
        weaponBroke_ = context_.particleSystem("particleWeaponBroke", "textureWeaponBroke");
        glow_ = context_.particleSystem("particleSword", "textureSword");
    }
    // Made outside the branch above, so the trail is there even when the other effects are
    // switched off.
    trail_ = context_.particleSystem(BASE_SWORD_CONFIG, "textureSword");
    for (auto* system : systems()) {
        if (!*system) continue;
        if (drawContainer_) drawContainer_->addChild(*system);
        if (context_.clock != nullptr) context_.clock->add(*system);
    }
}

// Moves the emitters that are running; a stopped one keeps its old place until it runs again. The
// horizontal shift is turned by f for the trail and the dust: with x 100.7, scale -1 and asset
// scale 2 the trail goes to 100 - 15 * 2 = 70, or to 100 - 18 * 2 = 64 on a wall.
void VevadParticles::processParticles(double x, double y, double scale, bool isWallAnimation) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const double f = scale > 0 ? 1 : -1;
    if (trail_ && trail_->isEmitting()) {
        if (isWallAnimation) {
            trail_->setEmitterPosition(ix + 18 * f * s(), iy + 36 * s());
        } else {
            trail_->setEmitterPosition(ix + 15 * f * s(), iy + 5 * s());
        }
    }
    if (!allSystems_) return;
    if (runDust_ && runDust_->isEmitting()) runDust_->setEmitterPosition(ix - 6 * f * s(), iy + 26 * s());
    if (slideDust_ && slideDust_->isEmitting()) slideDust_->setEmitterPosition(ix - 12 * f * s(), iy + 26 * s());
    if (glow_ && glow_->isEmitting()) glow_->setEmitterPosition(ix + 5 * s(), iy + 22 * s());
}

// Compares the new pose with the one before it: entering a run or a wall slide starts its dust
// without an end, and leaving it stops the dust. The view calls this when the requested name
// changes, so a pose held over many updates does not start its dust again.
void VevadParticles::processDustParticles(double x, double y, const std::string& animName,
                                          const std::string& lastAnimName) {
    if (!allSystems_) return;
    const std::string& run = VevadViewObject::ANIM_RUN;
    const std::string& wall = VevadViewObject::ANIM_WALL;
    if (runDust_) {
        if (animName == run) {
            runDust_->start(platform::ParticleSystem::kEndless);
        } else if (lastAnimName == run) {
            runDust_->stop();
        }
    }
    if (slideDust_) {
        if (animName == wall) {
            slideDust_->start(platform::ParticleSystem::kEndless);
        } else if (lastAnimName == wall) {
            slideDust_->stop();
        }
    }
    // A landing is read from the order of poses: jump-down followed by idle or run. Jump-down
    // followed by a wall slide gives no puff.
    if (landDust_ && lastAnimName == VevadViewObject::ANIM_JUMP_DOWN &&
        (animName == VevadViewObject::ANIM_IDLE || animName == run)) {
        landDust_->setEmitterPosition(static_cast<int>(x), static_cast<int>(y) + 29 * s());
        landDust_->start(BURST_SECONDS);
    }
}

// The emitter is placed before the start, so the burst comes out at the hit and not where the last
// one was.
void VevadParticles::playHitMonster(double x, double y) {
    if (!allSystems_ || !hitMonster_) return;
    hitMonster_->setEmitterPosition(static_cast<int>(x), static_cast<int>(y) + HIT_MONSTER_SHIFT_Y * s());
    hitMonster_->start(BURST_SECONDS);
}

void VevadParticles::playWeaponBroke(double x, double y) {
    if (!allSystems_ || !weaponBroke_) return;
    weaponBroke_->setEmitterPosition(static_cast<int>(x) + WEAPON_BROKE_SHIFT_X * s(),
                                     static_cast<int>(y) + WEAPON_BROKE_SHIFT_Y * s());
    weaponBroke_->start(BURST_SECONDS);
}

void VevadParticles::prepareWeapon(const std::string& key) {
    if (!trail_ || swordConfigs_.count(key) != 0) return;
    const std::string name = "particleSword_" + key;
    // Only one that exists: a missing one is traced at the weapon's first use, as before.
    const pugi::xml_document* document = context_.assets != nullptr ? context_.assets->getConfigXML(name) : nullptr;
    if (document != nullptr) swordConfigs_.emplace(key, context_.particleConfig(name));
}

// Starts the trail in the look of the held weapon. The configuration is set before the start, and
// the emission rate after both, which brings back the full rate that a worn weapon had thinned.
void VevadParticles::playSwordParticles() {
    if (trail_) {
        const engine::WeaponBase* weapon = vevad_ != nullptr ? vevad_->currentWeapon() : nullptr;
        if (weapon != nullptr) {
            // Read once per weapon and kept: a missing one (traced then) keeps the trail's configuration.
            auto kept = swordConfigs_.find(weapon->key());
            if (kept == swordConfigs_.end())
                kept = swordConfigs_.emplace(weapon->key(), context_.particleConfig("particleSword_" + weapon->key()))
                           .first;
            if (kept->second) trail_->setConfig(*kept->second);
        }
        trail_->start(platform::ParticleSystem::kEndless);
        trail_->setEmissionRate(SWORD_EMISSION_RATE);
    }
    if (allSystems_ && glow_) glow_->start(platform::ParticleSystem::kEndless);
}

void VevadParticles::stopSwordParticles() {
    if (trail_) trail_->stop();
    if (allSystems_ && glow_) glow_->stop();
}

// Thins the trail in proportion to what is left of the weapon. By strikes, 3 left of 4 give 66 * 3
// / 4 = 49.5; by time, 5 elapsed of 20 give 66 * (1 - 0.25) = 49.5. The cast to double keeps the
// time quotient from being cut to 0.
void VevadParticles::correctSwordParEmissionRate(bool timedSword) {
    const engine::WeaponBase* weapon = vevad_ != nullptr ? vevad_->currentWeapon() : nullptr;
    if (!trail_ || weapon == nullptr) return;
    if (!timedSword) {
        // A configuration may give a weapon no strikes at all: nothing to thin by.
        if (weapon->strikes != 0 && weapon->totalStrikes > 0) {
            trail_->setEmissionRate(SWORD_EMISSION_RATE * weapon->strikes / weapon->totalStrikes);
        }
        return;
    }
    if (weapon->time > 0) {
        trail_->setEmissionRate(SWORD_EMISSION_RATE *
                                (1 - static_cast<double>(weapon->weaponTimedElapsedTime) / weapon->time));
    }
}

// Takes the systems off the clock, which freezes their particles in place, and puts them back to
// go on. A repeated state returns early, so nothing is added or removed twice.
void VevadParticles::pause(bool state) {
    if (context_.clock == nullptr || state == paused_) return;
    paused_ = state;
    for (auto* system : systems()) {
        if (!*system) continue;
        if (state) {
            context_.clock->remove(system->get());
        } else {
            context_.clock->add(*system);
        }
    }
}

// May run twice, by a call and again from the destructor: the systems are empty by then and are
// passed over.
void VevadParticles::destroy() {
    for (auto* system : systems()) {
        if (!*system) continue;
        if (context_.clock != nullptr) context_.clock->remove(system->get());
        (*system)->removeFromParent(true);
        system->reset();
    }
    drawContainer_.reset();
    vevad_ = nullptr;
    context_.assets = nullptr;
}

}  // namespace quorvale::view
