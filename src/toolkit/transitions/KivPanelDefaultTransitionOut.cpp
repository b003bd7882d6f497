/*
 * Closes a panel strictly in sequence: the button's drop completes into closeButtonHided, which
 * starts the background's drop, and that one completes into onFinish. Without a button the second
 * step is called directly. The map stays in place until the completion has been called, unlike in
 * the opening transition.
 */
#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects)
    : PanelTransition(panel), objects_(std::move(objects)) {}

void KivPanelDefaultTransitionOut::prepare() {
    if (objects_) init();
}

void KivPanelDefaultTransitionOut::init() {}

std::shared_ptr<platform::DisplayObject> KivPanelDefaultTransitionOut::part(const std::string& key) const {
    if (!objects_) return nullptr;
    auto it = objects_->find(key);
    return it != objects_->end() ? it->second : nullptr;
}

void KivPanelDefaultTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!objects_) {
        finish();
        return;
    }
    if (auto button = part(KivPanel::CLOSE_BUTTON)) {
        auto drop = juggler().tween(button, CLOSE_BUTTON_TIME, platform::Transitions::EASE_OUT_BACK);
        // On a stage 800 high, a button of 40 drops to y 840.
        drop->animate("y", CommonConstants::STAGE_HEIGHT + button->height());
        drop->setOnComplete(later(&KivPanelDefaultTransitionOut::closeButtonHided));
    } else {
        closeButtonHided();
    }
}

void KivPanelDefaultTransitionOut::closeButtonHided() {
    if (auto button = part(KivPanel::CLOSE_BUTTON)) button->setVisible(false);
    auto back = part(KivPanel::BACKGROUND);
    if (!back) {
        // Without a button either, this point is reached inside start, so the completion runs
        // before start returns.
        onFinish();
        return;
    }
    auto drop = juggler().tween(back, BACK_TIME, platform::Transitions::EASE_OUT_BACK);
    // The same resting place from which the default opening raises the background.
    drop->animate("y", CommonConstants::STAGE_HEIGHT + back->height());
    drop->setOnComplete(later(&KivPanelDefaultTransitionOut::onFinish));
}

void KivPanelDefaultTransitionOut::showCloseButton() {}

void KivPanelDefaultTransitionOut::onFinish() {
    // Keeps this object alive through the completion and the clean-up after it.
    auto keep = weak_from_this().lock();
    finish();
    // Tested only now, because a completion that calls destroy has already emptied the map.
    if (objects_) {
        stopTweensOf(*objects_);
        objects_.reset();
    }
}

void KivPanelDefaultTransitionOut::destroy() {
    if (objects_) {
        stopTweensOf(*objects_);
        objects_.reset();
    }
    PanelTransition::destroy();
    panel_ = nullptr;
}

}  // namespace quorvale
