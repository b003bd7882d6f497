/*
 * Runs the opening as a set of juggler tweens. start lifts the container, bounces the logo and
 * books a delayed call for the close button, but only the end of the lift leads to onFinish. The
 * other animations can therefore outlast the transition. parts_ keeps the objects at hand for that
 * time: showCloseButton finds the button in it, and destroy uses it to stop the tweens.
 */
#include "screens/daily/DailyRewardsTransitionIn.hpp"

#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale::daily {

DailyRewardsTransitionIn::DailyRewardsTransitionIn(KivPanel* panel, PanelObjects objects, double originalScale)
    : KivPanelDefaultTransition(panel, objects), originalScale_(originalScale), parts_(std::move(objects)) {}

void DailyRewardsTransitionIn::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto back = part(KivPanel::BACKGROUND);
    if (!back) {
        onFinish();
        return;
    }
    back->setVisible(true);
    // Centred on what it draws: the logo stands above the container's origin.
    const auto drawn = back->getBounds(back->parent());
    // The difference y - drawn.y is how far the origin lies below the drawn top. On a stage 1000
    // high, with 800 drawn and the origin 40 below the top, the target is 40 + 100 = 140.
    juggler()
        .tween(back, RISE_TIME, platform::Transitions::EASE_OUT_BACK)
        ->animate("y", back->y() - drawn.y + (CommonConstants::STAGE_HEIGHT - drawn.height) * 0.5)
        .setOnComplete(later(&DailyRewardsTransitionIn::onFinish));
    if (auto logo = part(VEVAD_LOGO)) {
        const double fit = originalScale_;
        logo->setScale(1.8 * fit);
        // The delays chain three tweens: from 1.8 down to 1 by 0.3 s, to 0.88 by 0.4 s and back to
        // 1 by 0.6 s, each times the fit.
        juggler().tween(logo, 0.3)->scaleTo(fit);
        juggler().tween(logo, 0.1)->scaleTo(0.88 * fit).setDelay(0.3);
        juggler().tween(logo, 0.2)->scaleTo(fit).setDelay(0.4);
    }
    pop_ = juggler().delayCall(later(&DailyRewardsTransitionIn::showCloseButton), BUTTON_DELAY);
}

void DailyRewardsTransitionIn::showCloseButton() {
    pop_.reset();
    auto it = parts_.find(KivPanel::CLOSE_BUTTON);
    if (it == parts_.end() || !it->second) {
        Trace::line("Error: error finding the objects closebutton on transition");
        return;
    }
    auto button = it->second;
    const double fit = originalScale_;
    button->setVisible(true);
    button->setScaleX(0.11 * fit);
    button->setScaleY(0.68 * fit);
    juggler().tween(button, 0.2)->animate("scaleX", 0.88 * fit).animate("scaleY", 1.15 * fit);
    juggler().tween(button, 0.2)->scaleTo(fit).setDelay(0.2);
}

void DailyRewardsTransitionIn::onFinish() {
    // Keeps this object alive until the method returns, in case finish lets go of its last other
    // owner.
    auto keep = weak_from_this().lock();
    finish();
}

void DailyRewardsTransitionIn::destroy() {
    if (pop_) {
        pop_->cancel();
        pop_.reset();
    }
    // Has to come before the clear, since the map is what names the objects whose tweens must
    // stop.
    stopTweensOf(parts_);
    parts_.clear();
    KivPanelDefaultTransition::destroy();
}

}  // namespace quorvale::daily
