#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/ViewContext.hpp"

namespace quorvale::engine {
class Vevad;
}
namespace quorvale::platform {
class DisplayObjectContainer;
class ParticleSystem;
}  // namespace quorvale::platform

namespace quorvale::view {

// The ninja's particle effects, driven by his view: the trail that follows the held weapon and thins
// as it wears out (at every asset scale) and, when the asset scale is not 1, run and slide dust, a
// landing puff, the monster-hit and weapon-broke bursts and the weapon's glow. Positions passed in are
// those of the ninja view's container, cut to whole numbers; f is 1 when the container is not mirrored
// (the ninja faces left) and -1 otherwise.
//
// A trail configuration missing for a weapon key keeps the trail's current one (traced once per key).
class VevadParticles {
public:
    static constexpr double SWORD_EMISSION_RATE = 66;
    static constexpr double BURST_SECONDS = 0.2;
    static constexpr int HIT_MONSTER_SHIFT_Y = 15;
    static constexpr int WEAPON_BROKE_SHIFT_X = 30;
    static constexpr int WEAPON_BROKE_SHIFT_Y = 5;
    static inline const std::string BASE_SWORD_CONFIG = "particleSword_sword_time_laserbeam";

    VevadParticles() = default;
    VevadParticles(const VevadParticles&) = delete;
    VevadParticles& operator=(const VevadParticles&) = delete;
    ~VevadParticles();

    // Makes the systems into drawContainer (the dynamic layer's particle sublayer; may be null) and puts
    // them on the clock.
    void init(std::shared_ptr<platform::DisplayObjectContainer> drawContainer, engine::Vevad* vevadModel,
              const ViewContext& context);
    void processParticles(double x, double y, double scale, bool isWallAnimation);
    void processDustParticles(double x, double y, const std::string& animName, const std::string& lastAnimName);
    void playHitMonster(double x, double y);
    void playWeaponBroke(double x, double y);
    void playSwordParticles();
    // Reads the trail configuration of the weapon ahead of its first use.
    void prepareWeapon(const std::string& key);
    void stopSwordParticles();
    void correctSwordParEmissionRate(bool timedSword);
    void pause(bool state);
    void destroy();

    const std::shared_ptr<platform::ParticleSystem>& trail() const { return trail_; }
    const std::shared_ptr<platform::ParticleSystem>& glow() const { return glow_; }
    const std::shared_ptr<platform::ParticleSystem>& runDust() const { return runDust_; }
    const std::shared_ptr<platform::ParticleSystem>& slideDust() const { return slideDust_; }
    const std::shared_ptr<platform::ParticleSystem>& landDust() const { return landDust_; }
    const std::shared_ptr<platform::ParticleSystem>& hitMonster() const { return hitMonster_; }
    const std::shared_ptr<platform::ParticleSystem>& weaponBroke() const { return weaponBroke_; }

private:
    std::vector<std::shared_ptr<platform::ParticleSystem>*> systems();
    double s() const { return context_.assetScale(); }

    std::shared_ptr<platform::DisplayObjectContainer> drawContainer_;
    engine::Vevad* vevad_ = nullptr;
    ViewContext context_;
    bool allSystems_ = false;
    bool paused_ = false;
    // The trail's configuration of each weapon key met so far (none: the weapon has no configuration).
    std::map<std::string, std::optional<platform::ParticleConfig>, std::less<>> swordConfigs_;
    std::shared_ptr<platform::ParticleSystem> trail_;
    std::shared_ptr<platform::ParticleSystem> glow_;
    std::shared_ptr<platform::ParticleSystem> runDust_;
    std::shared_ptr<platform::ParticleSystem> slideDust_;
    std::shared_ptr<platform::ParticleSystem> landDust_;
    std::shared_ptr<platform::ParticleSystem> hitMonster_;
    std::shared_ptr<platform::ParticleSystem> weaponBroke_;
};

}  // namespace quorvale::view
