#include "toolkit/transitions/OpenMaskTransition.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

OpenMaskTransition::OpenMaskTransition(KivPanel* panel)
    : PanelTransition(panel), _targetSize(0, 0, CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT) {}

void OpenMaskTransition::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (_panel == nullptr) {
        finish();
        return;
    }
    platform::Rectangle line = _targetSize;
    line.height = 1;
    line.y = CommonConstants::STAGE_HEIGHT * 0.5;
    _panel->setClipRect(line);
    std::shared_ptr<platform::DisplayObject> screen = _panel->shared_from_this();
    auto grow = juggler().tween(screen, TIME, platform::Transitions::EASE_OUT_BACK);
    grow->animate("clipHeight", CommonConstants::STAGE_HEIGHT);
    grow->animate("clipY", 0.0);
    grow->setOnComplete(later(&OpenMaskTransition::onFinish));
}

void OpenMaskTransition::stopClipTweens() {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr || _panel == nullptr) return;
    const platform::DisplayObject* screen = _panel;
    runtime->juggler().removeTweens(screen, "clipY");
    runtime->juggler().removeTweens(screen, "clipHeight");
}

void OpenMaskTransition::onFinish() {
    auto keep = weak_from_this().lock();
    finish();
    stopClipTweens();
}

void OpenMaskTransition::destroy() {
    PanelTransition::destroy();
    stopClipTweens();
    _panel = nullptr;
}

}  // namespace quorvale
