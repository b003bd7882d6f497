/*
 * Switches between two child views, so that at most one of them is visible: a strike counter and a
 * time bar. create() makes both hidden, and each update stores the weapon's state, then feeds and
 * shows the view it concerns. After destroy() the views are gone, and updates return early.
 */
#include "play/hud/SwordUI.hpp"

#include "play/hud/RegularSwordUI.hpp"
#include "play/hud/TimeSwordUI.hpp"

namespace quorvale {

SwordUI::~SwordUI() = default;

void SwordUI::create() {
    regular_ = BaseUIComponent::make<RegularSwordUI>();
    regular_->setVisible(false);
    addChild(regular_);
    timed_ = BaseUIComponent::make<TimeSwordUI>();
    timed_->setVisible(false);
    addChild(timed_);
}

void SwordUI::updateRegular(int count, const std::string& iconName) {
    if (destroyed()) return;
    count_ = count;
    type_ = iconName;
    timed_->setVisible(false);
    // The icon goes first: it creates the number field that setValue() draws into.
    regular_->setIcon(iconName);
    regular_->setValue(count);
    regular_->setVisible(count >= 1);
}

void SwordUI::updateTimed(double left, double from, const std::string& type) {
    if (destroyed()) return;
    type_ = type;
    count_ = 0;
    if (left > 0) {
        regular_->setVisible(false);
        timed_->setVisible(true);
        timed_->updateTime(left, from);
    } else {
        timed_->setVisible(false);
    }
}

void SwordUI::align() {
    if (destroyed()) return;
    timed_->align();
    regular_->align();
}

void SwordUI::destroy() {
    if (destroyed()) return;
    // Each view releases its own parts before this widget drops its pointer.
    if (regular_) regular_->destroy();
    if (timed_) timed_->destroy();
    regular_.reset();
    timed_.reset();
    BaseUIComponent::destroy();
}

}  // namespace quorvale
