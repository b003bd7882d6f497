/*
 * Animates the level-failed screen in and out by moving, scaling and fading parts looked up by
 * key. A part that is absent is skipped, and the sequence still reaches its end. The opening hides
 * and places the parts in prepare(), then start() raises the panel and queues three timed steps,
 * the last of which leads to end(). The closing is chained by tween completions instead: buttons
 * first, then the panel. Positions worked out in prepare(), such as the revive button's resting
 * place, are reused by the later steps.
 */
#include "screens/results/LevelFailTransitions.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "screens/results/LevelFailConstants.hpp"

namespace quorvale {

using K = LevelFailConstants;

LevelFailTransition::LevelFailTransition(KivPanel* panel, PanelObjects objects)
    : PanelTransition(panel), objects_(std::move(objects)) {}

std::shared_ptr<platform::DisplayObject> LevelFailTransition::part(const std::string& key) const {
    auto it = objects_.find(key);
    return it != objects_.end() ? it->second : nullptr;
}

void LevelFailTransition::after(double seconds, void (LevelFailTransition::*step)()) {
    // The delayed call holds only a weak reference, so a waiting step does not keep the transition
    // alive and does nothing once it is gone. The handle is kept in steps_ so that stopParts() can
    // cancel it.
    std::weak_ptr<PanelTransition> weak = weak_from_this();
    steps_.push_back(juggler().delayCall(
        [weak, step] {
            if (auto self = weak.lock()) (static_cast<LevelFailTransition*>(self.get())->*step)();
        },
        seconds));
}

void LevelFailTransition::stopParts() {
    for (auto& step : steps_) step->cancel();
    steps_.clear();
    stopTweensOf(objects_);
}

void LevelFailTransition::destroy() {
    // The tweens are found through objects_, so they must be stopped before the map is cleared.
    stopParts();
    objects_.clear();
    PanelTransition::destroy();
}

void LevelFailTransitionIn::prepare() {
    const double H = CommonConstants::STAGE_HEIGHT;
    const double W = CommonConstants::STAGE_WIDTH;
    for (const std::string* key : {&K::CLOSE_BUTTON, &K::FAIL_IMG, &K::CURRENCY_BALANCE}) {
        if (auto p = part(*key)) p->setVisible(false);
    }
    if (auto back = part(K::BACKGROUND)) {
        // Puts the panel's top edge a full panel height below the stage: with a stage height of
        // 1000 and a panel of 600 it waits at 1600 and rises to 200.
        back->setY(H + back->height());
        back->setVisible(false);
    }
    // Remembers the scale the panel gave the balance, because showBalance() enlarges it and must
    // settle back to this value.
    if (auto balance = part(K::CURRENCY_BALANCE)) balanceScale_ = balance->scaleX();
    if (auto revive = part(K::SAVE_ME_BUTTON)) {
        revive->setVisible(false);
        revive->setX((W - revive->width()) * 0.5);
        // Rests the button 1.1 of its own height below the middle: stage 1000 and button 100 give
        // 450 + 110 = 560.
        reviveY_ = (H - revive->height()) * 0.5 + 1.1 * revive->height();
        revive->setY(reviveY_);
    }
}

void LevelFailTransitionIn::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    const double H = CommonConstants::STAGE_HEIGHT;
    if (auto back = part(K::BACKGROUND)) {
        back->setVisible(true);
        juggler()
            .tween(back, BACK_TIME, platform::Transitions::EASE_OUT_BACK)
            ->animate("y", (H - back->height()) * 0.5);
    }
    // after() takes a pointer to a base class method, hence the casts; they hold because the steps
    // run on this same opening object.
    after(BALANCE_AT, static_cast<void (LevelFailTransition::*)()>(&LevelFailTransitionIn::showBalance));
    after(PICTURE_AT, static_cast<void (LevelFailTransition::*)()>(&LevelFailTransitionIn::showPicture));
    after(BUTTONS_AT, static_cast<void (LevelFailTransition::*)()>(&LevelFailTransitionIn::showButtons));
}

void LevelFailTransitionIn::showBalance() {
    auto balance = part(K::CURRENCY_BALANCE);
    if (!balance) return;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double W = CommonConstants::STAGE_WIDTH;
    auto back = part(K::BACKGROUND);
    // Uses the panel's resting place, not its current y, since the panel is still rising when this
    // step runs.
    const double top = (H - (back ? back->height() : 0.0)) * 0.5;
    // The balance is centred on its origin: its y follows its half height as it shrinks.
    balance->setVisible(true);
    balance->setAlpha(0.0);
    balance->setScale(balanceScale_ * 1.2);
    balance->setX(W * 0.5);
    // height() includes the scale just set, so it is divided out. With a remembered scale of 0.5
    // and a height of 60 at 0.6, the unscaled half is 50; y then goes from top + 30 to top + 25,
    // which keeps the upper edge at the panel's top.
    const double unscaledHalf = balance->height() / (balanceScale_ * 1.2) * 0.5;
    balance->setY(top + unscaledHalf * balanceScale_ * 1.2);
    auto settle = juggler().tween(balance, 0.4, platform::Transitions::EASE_OUT_BACK);
    settle->fadeTo(1.0);
    settle->scaleTo(balanceScale_);
    settle->animate("y", top + unscaledHalf * balanceScale_);
}

void LevelFailTransitionIn::showPicture() {
    auto picture = part(K::FAIL_IMG);
    if (!picture) return;
    picture->setVisible(true);
    picture->setAlpha(0.0);
    picture->setPosition((CommonConstants::STAGE_WIDTH - picture->width()) * 0.5,
                         (CommonConstants::STAGE_HEIGHT - picture->height()) * 0.5);
    juggler().tween(picture, 0.2)->fadeTo(1.0);
}

void LevelFailTransitionIn::showButtons() {
    const double H = CommonConstants::STAGE_HEIGHT;
    const double W = CommonConstants::STAGE_WIDTH;
    const double m = K::PADDING();
    auto next = part(K::CLOSE_BUTTON);
    if (next) {
        next->setVisible(true);
        next->setX(W - next->width() - m);
        next->setY(H + next->height() + m);
        auto rise = juggler().tween(next, BUTTONS_TIME);
        rise->animate("y", H - next->height() - m);
        // Both buttons take the same time, so one completion is enough to end the opening; hanging
        // it on each would call end() twice.
        rise->setOnComplete(later(&LevelFailTransitionIn::end));
    }
    if (auto revive = part(K::SAVE_ME_BUTTON)) {
        revive->setVisible(true);
        revive->setY(H - revive->height());
        juggler().tween(revive, BUTTONS_TIME)->animate("y", reviveY_);
    }
    // With no next button there is no completion to wait for, so the opening ends here.
    if (!next) end();
}

void LevelFailTransitionIn::end() {
    // Holds the transition while finish() runs, in case the code told of the end releases it.
    auto keep = weak_from_this().lock();
    steps_.clear();
    finish();
}

void LevelFailTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    const double H = CommonConstants::STAGE_HEIGHT;
    const double m = K::PADDING();
    auto next = part(K::CLOSE_BUTTON);
    for (const std::string* key : {&K::CLOSE_BUTTON, &K::SAVE_ME_BUTTON}) {
        auto button = part(*key);
        if (!button) continue;
        // A rise left over from the opening would fight the drop over y, so it is removed first.
        juggler().removeTweens(button);
        auto drop = juggler().tween(button, BUTTONS_TIME);
        drop->animate("y", H + button->height() + m);
        if (button == next) drop->setOnComplete(later(&LevelFailTransitionOut::buttonsDropped));
    }
    if (!next) buttonsDropped();
}

void LevelFailTransitionOut::buttonsDropped() {
    for (const std::string* key : {&K::CURRENCY_BALANCE, &K::FAIL_IMG}) {
        if (auto p = part(*key)) p->setVisible(false);
    }
    auto back = part(K::BACKGROUND);
    if (!back) {
        end();
        return;
    }
    // The panel may still have its opening tween if the screen closes early.
    juggler().removeTweens(back);
    auto drop = juggler().tween(back, BACK_TIME, platform::Transitions::EASE_OUT_BACK);
    drop->animate("y", CommonConstants::STAGE_HEIGHT + back->height());
    drop->setOnComplete(later(&LevelFailTransitionOut::end));
}

void LevelFailTransitionOut::end() {
    auto keep = weak_from_this().lock();
    finish();
}

}  // namespace quorvale
