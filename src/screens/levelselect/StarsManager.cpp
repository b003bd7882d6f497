/*
 * Draws a level's row of stars and lets the missing ones blink. The row creates its nodes and
 * marks each earned or missing; a node then swaps its own pictures and runs its own timer. The
 * timer's listener holds a bare pointer to the node, so destroying, activating and destructing a
 * node all go through stopBlink().
 */
#include "screens/levelselect/StarsManager.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "screens/common/NamedImage.hpp"

namespace quorvale {

StarNode::~StarNode() { stopBlink(); }

void StarNode::initialize() {
    setTouchable(false);
    drawImage();
}

void StarNode::drawImage() {
    if (image_) {
        image_->removeFromParent(true);
        image_.reset();
    }
    image_ = namedImage(active_ ? ACTIVE : DISABLED);
    if (image_) addChildAt(image_, 0);
}

void StarNode::setActive(bool value) {
    if (destroyed_) return;
    active_ = value;
    stopBlink();
    drawImage();
}

void StarNode::blink() {
    // The timer doubles as the mark of a running blink.
    if (destroyed_ || active_ || timer_) return;
    red_ = namedImage(RED);
    if (red_) {
        red_->setVisible(false);
        addChild(red_);
    }
    timer_ = std::make_unique<platform::Timer>(BLINK_MS);
    // Red starts hidden, so the tick at 200 ms shows red and hides grey, and the one at 400 ms
    // swaps them back. Without a red picture the grey one stays visible.
    timer_->addEventListener(platform::Timer::TIMER, this, [this](platform::Event&) {
        if (red_) red_->setVisible(!red_->visible());
        if (image_) image_->setVisible(!red_ || !red_->visible());
    });
    timer_->start();
}

void StarNode::stopBlink() {
    if (timer_) {
        timer_->stop();
        timer_->removeEventListener(platform::Timer::TIMER, this);
        timer_.reset();
    }
    if (red_) {
        red_->removeFromParent(true);
        red_.reset();
    }
    // The blink may end on a tick that had this picture hidden.
    if (image_) image_->setVisible(true);
}

void StarNode::destroy() {
    if (destroyed_) return;
    // From here on setActive() and blink() do nothing.
    destroyed_ = true;
    stopBlink();
    if (image_) {
        image_->removeFromParent(true);
        image_.reset();
    }
}

void StarNode::dispose() {
    destroy();
    platform::Sprite::dispose();
}

void StarsManager::initialize(int count) {
    setTouchable(false);
    destroy();
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    for (int i = 0; i < COUNT; ++i) {
        auto star = std::make_shared<StarNode>();
        star->initialize();
        // A count of 2 makes stars 0 and 1 earned and star 2 missing; 3 or more earns all, 0 or
        // less none.
        star->setActive(i < count);
        star->setX(i * SPACING * s);
        addChild(star);
        stars_.push_back(star);
    }
}

void StarsManager::blinkStars() {
    for (auto& star : stars_) star->blink();
}

void StarsManager::destroy() {
    for (auto& star : stars_) {
        star->destroy();
        star->removeFromParent(true);
    }
    stars_.clear();
}

void StarsManager::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
