#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace flump {
class Movie;
}

// The ninja of the rage screen: plays movies of the library "rageMeter_differentPower" one after
// another and rests on the looping idle movie in between (nothing rests after the run-out movie).
// Only the newest sequence is ever shown: starting one drops the movie on show and every request
// still waiting. A movie the library cannot give (library missing, or a name it lacks) counts as
// played at once, so a sequence never stalls.
class VevadAnimations : public platform::Sprite {
public:
    static inline const std::string LIBRARY = "rageMeter_differentPower";
    // Sent on the group, no data, once init() has been answered.
    static inline const std::string READY = "ninjaanimationsevent.ready";

    static inline const std::string IDLE = "vevad_idle";
    static inline const std::string RUN_OUT = "vevad_run_out";
    static inline const std::string RUN_INTO = "vevad_run";
    static inline const std::string FIRED_UP = "vevad_firedUp";
    static inline const std::string COOL_DOWN = "vevad_coolDown";
    static inline const std::string ABILITY_MAGNET_42 = "vevad_power_magnet";
    static inline const std::string ABILITY_MAGNET_84 = "vevad_power_magnet2";
    static inline const std::string ABILITY_INCREASE_TIME = "vevad_power_timeUp";
    static inline const std::string ABILITY_SURVIVE_HIT = "vevad_power_defense";
    static inline const std::string ABILITY_WEAPON_1 = "vevad_power_sword";
    static inline const std::string ABILITY_WEAPON_2 = "vevad_power_sword2";
    static inline const std::string ABILITY_WEAPON_3 = "vevad_power_sword3";
    static inline const std::string ABILITY_MOVE_FASTER = "vevad_power_speedUp";
    static inline const std::string ABILITY_BACKPACK = "vevad_power_backpack";
    static inline const std::string ABILITY_MONK_DISCOUNT_10 = "vevad_power_discount10";
    static inline const std::string ABILITY_MONK_DISCOUNT_20 = "vevad_power_discount20";

    static inline const std::string FLAME_UP_SOUND = "ragePanelFlameUp";
    static inline const std::string EARN_POWER_SOUND = "ragePanelEarnPower";

    // Every movie name the group may ask the library for (the content must hold them all).
    static const std::vector<std::string>& movieNames();
    // The power key → movie table.
    static const std::map<std::string, std::string>& powerTable();

    VevadAnimations();
    ~VevadAnimations() override;

    // Fills the power table and asks for the run movie only to learn that the library is loaded; the
    // answer, a movie or none, sets the ready flag and sends READY.
    void init();
    bool isReady() const { return ready_; }

    // Each key's movie, or "" for a key without one; same length and order as the keys.
    std::vector<std::string> getAnimationTypesFromRageKeys(const std::vector<std::string>& keys) const;
    // The key's movie, then idle; a key without one changes nothing.
    void showByRageKey(const std::string& key);
    // That movie, then idle (no idle after the run-out movie).
    void showByType(const std::string& type);
    // Those movies in order (empty entries are skipped), then idle.
    void showByTypes(const std::vector<std::string>& types);
    void destroy();
    void dispose() override;

    const std::string& currentType() const { return current_; }
    const std::shared_ptr<flump::Movie>& movie() const { return movie_; }
    bool waiting() const { return waiting_; }

private:
    void start(std::vector<std::string> types, bool idleAfter);
    void playNext();
    void onMovie(unsigned request, std::shared_ptr<flump::Movie> movie);
    void onComplete();
    void removeMovie();
    void withdraw();

    std::map<std::string, std::string> powers_;
    std::deque<std::string> queue_;
    std::string current_;
    std::shared_ptr<flump::Movie> movie_;
    unsigned request_ = 0;
    bool ready_ = false;
    bool waiting_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
