#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// The drawing of one floor behind its nodes: five stairs (the ones its levels need visible, from the
// bottom), the divider over the seam with the floor below (every floor but the bottom one), the chain of
// a locked floor and, on the bottom floor, its side art and bamboo.
class LevelSelectRendererBack : public platform::Sprite {
public:
    static inline const std::string STAIRS = "levelSelect_stairs";
    static inline const std::string STAIRS_LOCKED = "levelSelect_stairs_locked";
    static inline const std::string DIVIDER = "levelSelect_center_top";
    static inline const std::string CHAIN = "levelSelect_stage_chain";
    static inline const std::string BAMBOO = "levelSelect_bamboo";
    static inline const std::string LEFT = "left_stage";
    static inline const std::string RIGHT = "right_stage";
    static constexpr int STAIRS_COUNT = 5;

    explicit LevelSelectRendererBack(bool locked = false, int floorIndex = 0, int /*numFloors*/ = 1)
        : locked_(locked), floorIndex_(floorIndex) {}
    ~LevelSelectRendererBack() override;

    void setCoords(const platform::Point& coords) { coords_ = coords; }
    void setChainContainer(std::shared_ptr<platform::Sprite> layer) { chainLayer_ = std::move(layer); }
    // levelCount < 0: not known.
    void init(int levelCount);
    void removeChain();
    void destroy();

    // How many stairs a floor of that many levels shows (all of them when unknown, none or more than ten).
    static int visibleStairs(int levelCount);

    const std::vector<std::shared_ptr<platform::Image>>& stairs() const { return stairs_; }
    const std::shared_ptr<platform::Image>& chain() const { return chain_; }
    const std::shared_ptr<platform::Image>& divider() const { return divider_; }

private:
    bool locked_;
    int floorIndex_;
    platform::Point coords_;
    std::shared_ptr<platform::Sprite> chainLayer_;
    std::vector<std::shared_ptr<platform::Image>> stairs_;
    std::shared_ptr<platform::Image> divider_;
    std::shared_ptr<platform::Image> chain_;
};

}  // namespace quorvale
