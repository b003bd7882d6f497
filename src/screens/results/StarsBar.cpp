/*
 * Builds three star renderers side by side, gives each its threshold and its meter's starting
 * score, then hands the level's result on to them. show() gives the earned stars their landings
 * and updateScore() starts the meters, so show() belongs first. The landing values are worked out
 * once in init(), which make() runs right after construction.
 */
#include "screens/results/StarsBar.hpp"

#include <algorithm>
#include <numbers>

namespace quorvale {

StarsBar::StarsBar(double width, std::vector<engine::StarConfig> starsData)
    : w_(width), starsData_(std::move(starsData)) {
    setTouchable(false);
}

std::shared_ptr<StarsBar> StarsBar::make(double width, std::vector<engine::StarConfig> starsData) {
    auto bar = std::make_shared<StarsBar>(width, std::move(starsData));
    bar->init();
    return bar;
}

void StarsBar::init() {
    for (int i = 0; i < NUM_STARS; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        std::optional<engine::StarConfig> data;
        if (index < starsData_.size()) data = starsData_[index];
        // The meter starts at the threshold before this one. With the single threshold 100, star 0
        // starts at 0, star 1 at 100 and star 2 at 0, since index 2 would read past the list.
        const double from = i == 0 || index > starsData_.size() ? 0.0 : starsData_[index - 1].scoreForObtain;
        auto star = std::make_shared<StarBarRenderer>(std::move(data), from);
        star->init();
        star->setX(star->width() * 0.5 + i * SPACING * w_);
        addChild(star);
        stars_.push_back(std::move(star));
    }
    const double barWidth = width();
    for (int i = 0; i < NUM_STARS; ++i) {
        StarLandingValues start;
        start.scale = 2.5;
        start.rotation = 0.8 * std::numbers::pi;
        // The outer stars fly in from their own side and the middle one drops straight; each
        // starts 2.5 times as large, turned by 144 degrees, and ends on the default values.
        start.x = i == 0 ? -SPACING * barWidth : i == 2 ? SPACING * barWidth : 0.0;
        starsTweenVars_.emplace_back(start, StarLandingValues{});
    }
}

void StarsBar::show(int numStars, int numRages) {
    // Keeps the index inside both lists: three stars asked with two thresholds gives 2, and zero
    // or less lands none.
    const int earned = std::min({numStars, NUM_STARS, static_cast<int>(starsData_.size())});
    for (int i = 0; i < earned; ++i) {
        const auto& [from, to] = starsTweenVars_[static_cast<std::size_t>(i)];
        stars_[static_cast<std::size_t>(i)]->animate(from, to, i, numRages > 0 && i == 1, LANDING_TIME);
    }
}

void StarsBar::updateScore(double value) {
    for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->updateScore(value, static_cast<double>(i));
}

void StarsBar::destroy() {
    // Emptying the lists makes a second call do nothing, so dispose() may follow destroy().
    for (auto& star : stars_) {
        star->destroy();
        star->removeFromParent(true);
    }
    stars_.clear();
    starsTweenVars_.clear();
}

void StarsBar::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
