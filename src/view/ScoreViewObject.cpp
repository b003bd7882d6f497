#include "view/ScoreViewObject.hpp"

#include "engine/core/Numbers.hpp"
#include "platform/Juggler.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale::view {

std::string ScoreViewObject::textFor(double value) { return "+" + engine::formatNumber(value); }

void ScoreViewObject::prepare() {
    if (holder_ || context_.clock == nullptr) return;
    const double asf = context_.assetScale();
    holder_ = std::make_shared<platform::Sprite>();
    holder_->setTouchable(false);
    text_ = std::make_shared<platform::TextField>(150, 20 * asf, textFor(value_), FONT, 18 * asf);
    text_->setColor(0xFFFFFF);
    text_->textBounds();  // laid out now: its glyph list has its room before the first score
    holder_->addChild(text_);
    // Its property list gets room for the most a step animates (y, the scale and alpha).
    tween_ = std::make_shared<platform::Tween>(holder_, 0);
    tween_->animate("y", 0).scaleTo(1).fadeTo(1);
}

void ScoreViewObject::start() {
    // Without a clock nothing would ever move it on: it would stand on the level for good and its owner
    // would wait for its end for ever. It shows nothing and ends at once.
    if (context_.clock == nullptr) {
        finish();
        return;
    }
    prepare();
    finished_ = false;
    text_->setText(textFor(value_));
    text_->setPosition(-text_->width() / 2, -text_->height() / 2);
    holder_->setPosition(xX_, yY_);
    holder_->setScale(0);
    holder_->setAlpha(1);
    if (container_) container_->addChild(holder_);
    step(0.3, 50, 1, 1, platform::Transitions::EASE_OUT_BACK, Next::Rise);
}

void ScoreViewObject::step(double seconds, double rise, double scale, double alpha, const std::string& transition,
                           Next next) {
    if (context_.clock == nullptr || !holder_) return;
    context_.clock->removeTweens(holder_);
    // Also from inside the tween's own end, which calls a copy of its function.
    tween_->reset(holder_, seconds, transition);
    tween_->animate("y", holder_->y() - rise);
    if (scale != holder_->scaleX()) tween_->scaleTo(scale);
    if (alpha != holder_->alpha()) tween_->fadeTo(alpha);
    next_ = next;
    tween_->setOnComplete([this] { onStepDone(); });
    context_.clock->add(tween_);
}

void ScoreViewObject::onStepDone() {
    switch (next_) {
        case Next::Rise:
            rise();
            return;
        case Next::Fade:
            fade();
            return;
        case Next::Finish:
            if (context_.clock != nullptr) context_.clock->removeTweens(holder_);
            finish();
            return;
    }
}

void ScoreViewObject::rise() { step(0.5, 15, 1, 1, platform::Transitions::EASE_OUT_QUAD, Next::Fade); }

void ScoreViewObject::fade() {
    if (context_.clock == nullptr || !holder_) return;
    context_.clock->removeTweens(holder_);
    tween_->reset(holder_, 0.5, platform::Transitions::EASE_OUT_QUAD);
    tween_->fadeTo(0);
    next_ = Next::Finish;
    tween_->setOnComplete([this] { onStepDone(); });
    context_.clock->add(tween_);
}

void ScoreViewObject::takeOff() {
    if (holder_ && context_.clock != nullptr) context_.clock->removeTweens(holder_);
    if (holder_) holder_->removeFromParent();
    finished_ = false;
}

void ScoreViewObject::destroy() {
    if (holder_ && context_.clock != nullptr) context_.clock->removeTweens(holder_);
    finished_ = false;
    if (text_) text_->removeFromParent(true);
    if (holder_) holder_->removeFromParent(true);
    text_.reset();
    holder_.reset();
    tween_.reset();
    BaseShortEffect::destroy();
}

}  // namespace quorvale::view
