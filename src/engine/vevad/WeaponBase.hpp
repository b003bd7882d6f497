#pragma once

#include <string>

#include "engine/level/SwordConfig.hpp"

namespace quorvale::engine {

// One carried weapon. A hit weapon loses a strike per blow and breaks at 0; a timed weapon keeps its
// single strike and lasts `time` seconds of the level clock.
class WeaponBase {
public:
    void deserialize(const SwordConfig& config) {
        key_ = config.key;
        texture = config.texture;
        time = config.time;
        strikes = config.hits;
        totalStrikes = config.hits;
        damage = 100;
    }

    const std::string& key() const { return key_; }
    // Room for names this long, so that a weapon copied in later allocates nothing.
    void reserveNames(std::size_t length) {
        key_.reserve(length);
        texture.reserve(length);
    }
    bool isTimed() const { return time != -1; }

    std::string texture;
    int damage = 100;
    int strikes = 0;
    int totalStrikes = 0;
    int time = -1;
    int weaponTimedStartTime = 0;
    int weaponTimedElapsedTime = 0;
    int weaponTimedSavedTime = -1;

private:
    std::string key_;
};

}  // namespace quorvale::engine
