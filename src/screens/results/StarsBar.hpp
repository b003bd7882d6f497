#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/level/StarConfig.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/results/StarBarRenderer.hpp"

namespace quorvale {

// The row of three star meters on the level-complete screen. The meters fill one after the other
// (from 0, 0.5 and 1.0 s after updateScore, 0.5 s each) and each earned star lands as its meter is
// full; with a rage level won the second star lands in rage fire. The stars shown come from the
// level's thresholds (the first three; missing ones stay dim), which stars were earned from the
// screen. Make it with make(); it takes no touches.
class StarsBar : public platform::Sprite {
public:
    static constexpr int NUM_STARS = 3;
    static constexpr double SPACING = 0.3;
    static constexpr double LANDING_TIME = 0.2;

    StarsBar(double width, std::vector<engine::StarConfig> starsData);
    static std::shared_ptr<StarsBar> make(double width, std::vector<engine::StarConfig> starsData);

    // Tells the first numStars stars (at most the thresholds there are) to land once full; the second
    // bursts in rage fire when numRages > 0. Nothing moves yet.
    void show(int numStars, int numRages = 0);
    // Starts the meters for that score.
    void updateScore(double value);
    void destroy();
    void dispose() override;

    const std::vector<std::shared_ptr<StarBarRenderer>>& stars() const { return stars_; }

private:
    void init();

    std::vector<std::shared_ptr<StarBarRenderer>> stars_;
    std::vector<std::pair<StarLandingValues, StarLandingValues>> starsTweenVars_;
    double w_;
    std::vector<engine::StarConfig> starsData_;
};

}  // namespace quorvale
