/*
 * Guards build and teardown with a flag each, set before the work, so a nested call returns at
 * once.
 */
#include "play/hud/BaseUIComponent.hpp"

namespace quorvale {

void BaseUIComponent::init() {
    if (initialized_) return;
    initialized_ = true;
    create();
}

void BaseUIComponent::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeChildren(0, -1, true);
}

}  // namespace quorvale
