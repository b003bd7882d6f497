/*
 * Turns a list of icon and caption pairs into a row of renderers. initialize() has to be called
 * after construction, as the constructor only stores the items.
 */
#include "screens/results/StatisticBar.hpp"

namespace quorvale {

StatisticBarRenderer::StatisticBarRenderer(std::string iconName, std::string text)
    : IconWithTextSprite(std::move(iconName), std::move(text), COLOR, FONT, 60, 16) {}

StatisticBar::StatisticBar(std::vector<Item> dataProvider, double width)
    : items_(std::move(dataProvider)), width_(width) {
    setTouchable(false);
}

void StatisticBar::initialize() {
    // Drops the renderers of an earlier call, so calling again rebuilds the row instead of
    // doubling it.
    destroy();
    // Three items over 400 step by 100. The extra one also keeps the divisor from being zero for
    // an empty list.
    const double spacing = width_ / static_cast<double>(items_.size() + 1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto renderer = IconWithTextSprite::create<StatisticBarRenderer>(items_[i].assetName, items_[i].text);
        renderer->setX(renderer->width() * 0.5 + static_cast<double>(i) * spacing);
        addChild(renderer);
        renderers_.push_back(std::move(renderer));
    }
}

void StatisticBar::destroy() {
    for (auto& renderer : renderers_) {
        renderer->destroy();
        renderer->removeFromParent(true);
    }
    renderers_.clear();
}

void StatisticBar::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
