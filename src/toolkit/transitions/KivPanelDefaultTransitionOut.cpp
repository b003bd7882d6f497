#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects)
    : PanelTransition(panel), _objects(std::move(objects)) {}

void KivPanelDefaultTransitionOut::prepare() {
    if (_objects) init();
}

void KivPanelDefaultTransitionOut::init() {}

std::shared_ptr<platform::DisplayObject> KivPanelDefaultTransitionOut::part(const std::string& key) const {
    if (!_objects) return nullptr;
    auto it = _objects->find(key);
    return it != _objects->end() ? it->second : nullptr;
}

void KivPanelDefaultTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!_objects) {
        finish();
        return;
    }
    if (auto button = part(KivPanel::CLOSE_BUTTON)) {
        auto drop = juggler().tween(button, CLOSE_BUTTON_TIME, platform::Transitions::EASE_OUT_BACK);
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
        onFinish();
        return;
    }
    auto drop = juggler().tween(back, BACK_TIME, platform::Transitions::EASE_OUT_BACK);
    drop->animate("y", CommonConstants::STAGE_HEIGHT + back->height());
    drop->setOnComplete(later(&KivPanelDefaultTransitionOut::onFinish));
}

void KivPanelDefaultTransitionOut::showCloseButton() {}

void KivPanelDefaultTransitionOut::onFinish() {
    auto keep = weak_from_this().lock();
    finish();
    if (_objects) {
        stopTweensOf(*_objects);
        _objects.reset();
    }
}

void KivPanelDefaultTransitionOut::destroy() {
    if (_objects) {
        stopTweensOf(*_objects);
        _objects.reset();
    }
    PanelTransition::destroy();
    _panel = nullptr;
}

}  // namespace quorvale
