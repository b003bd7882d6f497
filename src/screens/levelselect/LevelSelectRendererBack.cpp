/*
 * Builds the still pictures of one floor, some as children of this sprite and some on the separate
 * layer given to setChainContainer(). setCoords() and setChainContainer() have to come before
 * init(), which reads both values while it places the pictures. destroy() clears both parents, and
 * the destructor runs it as well.
 */
#include "screens/levelselect/LevelSelectRendererBack.hpp"

#include <cmath>

#include "app/core/CommonConstants.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/levelselect/FloorList.hpp"

namespace quorvale {

LevelSelectRendererBack::~LevelSelectRendererBack() { destroy(); }

int LevelSelectRendererBack::visibleStairs(int levelCount) {
    if (levelCount <= 0 || levelCount > 10) return STAIRS_COUNT;
    // Two levels share a stair and an odd one gets its own: 7 levels need (7 + 1) / 2 = 4 stairs,
    // 10 need 5.
    return (levelCount + 1) / 2;
}

void LevelSelectRendererBack::init(int levelCount) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double tileHeight = FloorList::RENDERER_HEIGHT * s;
    const double centreX = (FloorList::BORDER + 0.5 * FloorList::STAIRS_WIDTH) * s;
    if (floorIndex_ == 0) {
        // The bottom floor's side art, behind the stairs.
        const double width = FloorList::BORDER * s + 1;
        const double height = 0.9 * tileHeight;
        for (const auto& [name, x] :
             {std::pair{LEFT, 0.0}, std::pair{RIGHT, (FloorList::RENDERER_WIDTH - FloorList::BORDER) * s - 1}}) {
            if (auto side = namedImage(name + std::to_string(floorIndex_ + 1))) {
                side->setPosition(x, 0.1 * tileHeight);
                side->setWidth(width);
                side->setHeight(height);
                addChild(side);
            }
        }
    }
    const int visible = visibleStairs(levelCount);
    for (int k = 0; k < STAIRS_COUNT; ++k) {
        auto stair = namedImage(locked_ ? STAIRS_LOCKED : STAIRS);
        if (!stair) continue;
        stair->setPosition(FloorList::BORDER * s, k * FloorList::STAIRS_HEIGHT * s);
        // Stair 0 is the topmost. With 4 stairs visible the test is k >= 1, so only the top one is
        // hidden.
        stair->setVisible(k >= STAIRS_COUNT - visible);
        addChild(stair);
        stairs_.push_back(stair);
    }
    if (floorIndex_ == 0) {
        if (auto left = namedImage(BAMBOO)) {
            left->setPosition(0, 0);
            left->setTouchable(false);
            addChild(left);
        }
        if (auto right = namedImage(BAMBOO)) {
            right->setScale(1.2);
            // Has to follow setScale(), which would overwrite the mirrored x scale.
            right->setScaleX(-1.2);
            right->setPosition(FloorList::RENDERER_WIDTH * s, 0);
            right->setTouchable(false);
            addChild(right);
        }
    }
    // The divider and the chain hang on the layer, not on this sprite, so their y adds coords_.y.
    // Without a layer neither is made.
    if (!chainLayer_) return;
    if (floorIndex_ > 0) {
        divider_ = namedImage(DIVIDER);
        if (divider_) {
            // A quarter of the divider's height lies above the seam and the rest below it.
            divider_->setPosition(centreX - divider_->width() * 0.5,
                                  coords_.y + tileHeight - divider_->height() * 0.25);
            divider_->setTouchable(false);
            chainLayer_->addChild(divider_);
        }
    }
    if (locked_) {
        chain_ = namedImage(CHAIN);
        if (chain_) {
            chain_->setPosition(centreX - chain_->width() * 0.5, coords_.y + tileHeight - chain_->height());
            chain_->setTouchable(false);
            chainLayer_->addChild(chain_);
        }
    }
}

void LevelSelectRendererBack::removeChain() {
    if (chain_) chain_->removeFromParent(true);
    chain_.reset();
}

void LevelSelectRendererBack::destroy() {
    // The chain and the divider have another parent, so removeChildren() below would not reach
    // them.
    removeChain();
    if (divider_) divider_->removeFromParent(true);
    divider_.reset();
    stairs_.clear();
    removeChildren(0, -1, true);
}

}  // namespace quorvale
