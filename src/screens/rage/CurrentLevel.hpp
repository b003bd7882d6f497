#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale {

class KivTextureTextField;
class StarsManager;

// The rage screen's badge of the level Play starts: a round plate with a swirl, the ribbon and its
// three stars, and the level number in the badge digits, centred. It takes no touches.
class CurrentLevel : public platform::Sprite {
public:
    static inline const std::string BASE = "rage_BackNode_base";
    static inline const std::string SWIRL = "rage_NodeSwirl";
    static inline const std::string SCROLL = "levelSelect_node_scroll";
    static inline const std::string DIGIT_PREFIX = "FloodStd_";
    static inline const std::string DIGIT_SUFFIX = "_rage";

    CurrentLevel();
    ~CurrentLevel() override = default;

    void init(const std::string& value, int starCount);
    void destroy() {}

    const std::shared_ptr<KivTextureTextField>& number() const { return number_; }
    const std::shared_ptr<StarsManager>& stars() const { return stars_; }

private:
    std::shared_ptr<KivTextureTextField> number_;
    std::shared_ptr<StarsManager> stars_;
};

}  // namespace quorvale
