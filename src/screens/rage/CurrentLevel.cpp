#include "screens/rage/CurrentLevel.hpp"

#include "app/core/CommonConstants.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/Placement.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/StarsManager.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

CurrentLevel::CurrentLevel() { setTouchable(false); }

void CurrentLevel::init(const std::string& value, int starCount) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    auto base = namedImage(BASE);
    const double w = base ? base->width() : 0.0;
    const double h = base ? base->height() : 0.0;
    if (base) {
        base->setName(LevelNode::DISC_NAME);
        addChild(base);
    }
    if (auto swirl = namedImage(SWIRL)) {
        swirl->setPosition((w - swirl->width()) * 0.5, (h - swirl->height()) * 0.5);
        addChild(swirl);
    }
    if (auto scroll = namedImage(SCROLL)) {
        scroll->setPosition(3.5 * s, LevelNode::RIBBON_TOP * s);
        scroll->setTouchable(false);
        scroll->setName(LevelNode::RIBBON_NAME);
        addChild(scroll);
    }
    stars_ = std::make_shared<StarsManager>();
    stars_->setTouchable(false);
    stars_->setPosition(10 * s, 36 * s);
    stars_->initialize(starCount);
    addChild(stars_);
    std::vector<std::string> chars;
    std::vector<std::string> textures;
    for (char d = '0'; d <= '9'; ++d) {
        chars.emplace_back(1, d);
        textures.push_back(DIGIT_PREFIX + d + DIGIT_SUFFIX);
    }
    number_ = std::make_shared<KivTextureTextField>(chars, textures, value);
    number_->setTouchable(false);
    number_->setName(LevelNode::TITLE_NAME);
    addChild(number_);
    // Two digits shrink to stay on the plate; none sinks into the ribbon.
    fitInto(*number_, LevelNode::discArea(w), 1.0);
}

}  // namespace quorvale
