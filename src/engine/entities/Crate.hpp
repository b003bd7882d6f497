#pragma once

#include "engine/core/ReusedEvent.hpp"
#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

class IRandom;

// A weapon crate: it opens when the ninja comes near and gives its weapon when touched. The weapon key
// also names the crate's movie in the animation library "flumpAnimations".
class Crate : public StaticEntity {
public:
    static inline const std::string PLAY_OPEN_ANIMATION = "PLAY_OPEN_ANIMATION";
    static inline const std::string DEFAULT_SWORD = "sword_hit_club";

    explicit Crate(IRandom& random) : random_(random) {}

    // Draws the weapon from the comma-separated keys of the `swords` attribute.
    void parseParams(const pugi::xml_node& params, double scaleFactor) override;
    void playOpenAnimation() {
        opened_ = true;
        openEvent_.send(*this);
    }

    bool opened() const { return opened_; }
    const std::string& swordSKU() const { return swordSKU_; }

private:
    IRandom& random_;
    bool opened_ = false;
    std::string swordSKU_ = DEFAULT_SWORD;
    ReusedEvent openEvent_{PLAY_OPEN_ANIMATION};
};

}  // namespace quorvale::engine
