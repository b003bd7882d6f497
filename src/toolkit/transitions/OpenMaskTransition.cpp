/*
 * Opens a panel by tweening its clip rectangle from a thin band to the full stage. start() sets
 * the band and animates its top and height in one tween, whose completion reaches onFinish() only
 * while the transition is alive. onFinish() reports the end and clears remaining clip tweens, as
 * destroy() does.
 */
#include "toolkit/transitions/OpenMaskTransition.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

OpenMaskTransition::OpenMaskTransition(KivPanel* panel)
    : PanelTransition(panel), targetSize_(0, 0, CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT) {}

void OpenMaskTransition::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (panel_ == nullptr) {
        finish();
        return;
    }
    platform::Rectangle line = targetSize_;
    line.height = 1;
    // The top moves up while the height grows, so the panel opens both ways from the middle.
    line.y = CommonConstants::STAGE_HEIGHT * 0.5;
    panel_->setClipRect(line);
    std::shared_ptr<platform::DisplayObject> screen = panel_->shared_from_this();
    auto grow = juggler().tween(screen, TIME, platform::Transitions::EASE_OUT_BACK);
    grow->animate("clipHeight", CommonConstants::STAGE_HEIGHT);
    grow->animate("clipY", 0.0);
    grow->setOnComplete(later(&OpenMaskTransition::onFinish));
}

void OpenMaskTransition::stopClipTweens() {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr || panel_ == nullptr) return;
    const platform::DisplayObject* screen = panel_;
    runtime->juggler().removeTweens(screen, "clipY");
    runtime->juggler().removeTweens(screen, "clipHeight");
}

void OpenMaskTransition::onFinish() {
    // The completion callback may release the last owner, so this reference keeps the object alive
    // for stopClipTweens().
    auto keep = weak_from_this().lock();
    finish();
    stopClipTweens();
}

void OpenMaskTransition::destroy() {
    PanelTransition::destroy();
    // Must come before panel_ is cleared, because stopClipTweens() returns early on a null panel.
    stopClipTweens();
    panel_ = nullptr;
}

}  // namespace quorvale
