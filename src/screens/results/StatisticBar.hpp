#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

// One statistic of a finished level: its icon over its caption, white, in the tally font.
class StatisticBarRenderer : public IconWithTextSprite {
public:
    static inline const std::string FONT = "result_tally";
    static constexpr std::uint32_t COLOR = 0xFFFFFF;

    StatisticBarRenderer(std::string iconName, std::string text);
};

// The row of a finished level's statistics, spread evenly over the given width: item i of n stands
// at its own half width plus i x width / (n + 1). It takes no touches.
class StatisticBar : public platform::Sprite {
public:
    struct Item {
        std::string assetName;
        std::string text;
    };

    StatisticBar(std::vector<Item> dataProvider, double width);
    // Makes and places the items.
    void initialize();
    void destroy();
    void dispose() override;

    const std::vector<std::shared_ptr<StatisticBarRenderer>>& renderers() const { return renderers_; }

private:
    std::vector<Item> items_;
    double width_;
    std::vector<std::shared_ptr<StatisticBarRenderer>> renderers_;
};

}  // namespace quorvale
