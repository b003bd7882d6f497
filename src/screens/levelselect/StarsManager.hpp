#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Timer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// One star of a level's row: earned (active) or missing. A missing star can blink: a red picture over
// the grey one, the two swapping visibility every BLINK_MS until the star is destroyed or made active.
class StarNode : public platform::Sprite {
public:
    static inline const std::string ACTIVE = "levelSelect_node_star_active";
    static inline const std::string DISABLED = "levelSelect_node_star_disabled";
    static inline const std::string RED = "levelSelect_node_star_red";
    static constexpr std::uint64_t BLINK_MS = 200;

    StarNode() = default;
    ~StarNode() override;

    void initialize();
    bool active() const { return active_; }
    // Replaces the star picture and ends a blink (its red picture and timer).
    void setActive(bool value);
    // Only a missing star blinks; a second call changes nothing.
    void blink();
    bool blinking() const { return timer_ != nullptr; }
    void destroy();
    void dispose() override;

    const std::shared_ptr<platform::Image>& image() const { return image_; }
    const std::shared_ptr<platform::Image>& redImage() const { return red_; }

private:
    void drawImage();
    void stopBlink();

    bool active_ = false;
    bool destroyed_ = false;
    std::shared_ptr<platform::Image> image_;
    std::shared_ptr<platform::Image> red_;
    std::unique_ptr<platform::Timer> timer_;
};

// The row of three stars of a level, SPACING × the asset scale apart, the first at x = 0.
class StarsManager : public platform::Sprite {
public:
    static constexpr int COUNT = 3;
    static constexpr double SPACING = 11;

    StarsManager() = default;
    ~StarsManager() override = default;

    // Adds the three stars (replacing earlier ones), star i earned when i < count.
    void initialize(int count = 0);
    // Every missing star blinks.
    void blinkStars();
    void destroy();
    void dispose() override;

    const std::vector<std::shared_ptr<StarNode>>& stars() const { return stars_; }

private:
    std::vector<std::shared_ptr<StarNode>> stars_;
};

}  // namespace quorvale
