#include "screens/results/StarsBar.hpp"

#include <algorithm>
#include <numbers>

namespace quorvale {

StarsBar::StarsBar(double width, std::vector<engine::StarConfig> starsData)
    : _w(width), _starsData(std::move(starsData)) {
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
        if (index < _starsData.size()) data = _starsData[index];
        const double from = i == 0 || index > _starsData.size() ? 0.0 : _starsData[index - 1].scoreForObtain;
        auto star = std::make_shared<StarBarRenderer>(std::move(data), from);
        star->init();
        star->setX(star->width() * 0.5 + i * SPACING * _w);
        addChild(star);
        _stars.push_back(std::move(star));
    }
    const double barWidth = width();
    for (int i = 0; i < NUM_STARS; ++i) {
        StarLandingValues start;
        start.scale = 2.5;
        start.rotation = 0.8 * std::numbers::pi;
        start.x = i == 0 ? -SPACING * barWidth : i == 2 ? SPACING * barWidth : 0.0;
        _starsTweenVars.emplace_back(start, StarLandingValues{});
    }
}

void StarsBar::show(int numStars, int numRages) {
    const int earned = std::min({numStars, NUM_STARS, static_cast<int>(_starsData.size())});
    for (int i = 0; i < earned; ++i) {
        const auto& [from, to] = _starsTweenVars[static_cast<std::size_t>(i)];
        _stars[static_cast<std::size_t>(i)]->animate(from, to, i, numRages > 0 && i == 1, LANDING_TIME);
    }
}

void StarsBar::updateScore(double value) {
    for (std::size_t i = 0; i < _stars.size(); ++i) _stars[i]->updateScore(value, static_cast<double>(i));
}

void StarsBar::destroy() {
    for (auto& star : _stars) {
        star->destroy();
        star->removeFromParent(true);
    }
    _stars.clear();
    _starsTweenVars.clear();
}

void StarsBar::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
