#include "view/ScoreViewObject.hpp"

#include "engine/core/Numbers.hpp"
#include "platform/Juggler.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale::view {

std::string ScoreViewObject::textFor(double value) { return "+" + engine::formatNumber(value); }

void ScoreViewObject::start() {
    // Without a clock nothing would ever move it on: it would stand on the level for good and its owner
    // would wait for its end for ever. It shows nothing and ends at once.
    if (context_.clock == nullptr) {
        finish();
        return;
    }
    const double asf = context_.assetScale();
    holder_ = std::make_shared<platform::Sprite>();
    holder_->setTouchable(false);
    text_ = std::make_shared<platform::TextField>(150, 20 * asf, textFor(value_), FONT, 18 * asf);
    text_->setColor(0xFFFFFF);
    text_->setPosition(-text_->width() / 2, -text_->height() / 2);
    holder_->addChild(text_);
    holder_->setPosition(xX_, yY_);
    holder_->setScale(0);
    if (container_) container_->addChild(holder_);
    step(0.3, 50, 1, 1, platform::Transitions::EASE_OUT_BACK, &ScoreViewObject::rise);
}

void ScoreViewObject::step(double seconds, double rise, double scale, double alpha, const std::string& transition,
                           void (ScoreViewObject::*next)()) {
    if (context_.clock == nullptr || !holder_) return;
    context_.clock->removeTweens(holder_);
    auto tween = context_.clock->tween(holder_, seconds, transition);
    tween->animate("y", holder_->y() - rise);
    if (scale != holder_->scaleX()) tween->scaleTo(scale);
    if (alpha != holder_->alpha()) tween->fadeTo(alpha);
    tween->setOnComplete([this, next] { (this->*next)(); });
}

void ScoreViewObject::rise() { step(0.5, 15, 1, 1, platform::Transitions::EASE_OUT_QUAD, &ScoreViewObject::fade); }

void ScoreViewObject::fade() {
    if (context_.clock == nullptr || !holder_) return;
    context_.clock->removeTweens(holder_);
    auto tween = context_.clock->tween(holder_, 0.5, platform::Transitions::EASE_OUT_QUAD);
    tween->fadeTo(0);
    tween->setOnComplete([this] {
        if (context_.clock != nullptr) context_.clock->removeTweens(holder_);
        finish();
    });
}

void ScoreViewObject::destroy() {
    if (holder_ && context_.clock != nullptr) context_.clock->removeTweens(holder_);
    finished_ = false;
    if (text_) text_->removeFromParent(true);
    if (holder_) holder_->removeFromParent(true);
    text_.reset();
    holder_.reset();
    BaseShortEffect::destroy();
}

}  // namespace quorvale::view
