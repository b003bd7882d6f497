/*
 * Shows one star of a score meter: a dim star, a meter picture uncovered from left to right by a
 * clip rectangle, and a bright star that drops on top when earned. init() builds the parts, and
 * updateScore() turns a score into a target width and starts the fill after a delay. If animate()
 * has stored the landing values by the time the fill completes, land() plays the sounds and drops
 * the bright star. destroy() undoes all this and marks the object so that late callbacks do
 * nothing.
 */
#include "screens/results/StarBarRenderer.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "screens/common/NamedImage.hpp"

namespace quorvale {

namespace {
// Null when there is no current runtime; callers then skip the animation.
platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}
ISoundManager* sounds() { return CommonManager::instance().soundManager(); }
}  // namespace

StarBarRenderer::StarBarRenderer(std::optional<engine::StarConfig> data, double from)
    : starData_(std::move(data)), from_(from) {}

StarBarRenderer::~StarBarRenderer() {
    if (pendingFill_) pendingFill_->cancel();
    // Needed because the fill tween works through a raw pointer to this object and must not run
    // after it is gone.
    if (auto* clock = juggler()) clock->removeTweens(this);
}

void StarBarRenderer::init() {
    disabledStar_ = namedImage(DISABLED_STAR);
    if (disabledStar_) {
        disabledStar_->alignPivot();
        addChild(disabledStar_);
    }
    container_ = std::make_shared<platform::Sprite>();
    container_->setVisible(false);
    addChild(container_);
    maskableStar_ = namedImage(METER);
    if (maskableStar_) {
        maskableStar_->alignPivot();
        container_->addChild(maskableStar_);
    }
    enabledStar_ = namedImage(ENABLED_STAR);
    if (enabledStar_) {
        const double w = disabledStar_ ? disabledStar_->width() : enabledStar_->width();
        const double h = disabledStar_ ? disabledStar_->height() : enabledStar_->height();
        // The pivot comes from the dim star's size, not its own, so at scale 1 the two pictures
        // share their top left corner even if their sizes differ.
        enabledStar_->setPivot(w * 0.5, h * 0.5);
        enabledStar_->setVisible(false);
        addChild(enabledStar_);
    }
}

double StarBarRenderer::fillWidth(double value, double from, double threshold, double meterWidth) {
    // A threshold at or below the start leaves no range to divide by, so the meter is either full
    // or empty.
    if (threshold <= from) return value >= threshold ? meterWidth : 0.0;
    // With from 1000, threshold 2000 and a meter 80 wide, a score of 1500 gives 500 * 80 / 1000 =
    // 40. Scores outside the range are held to 0 or 80.
    const double width = (value - from) * meterWidth / (threshold - from);
    return std::clamp(width, 0.0, meterWidth);
}

double StarBarRenderer::shownFillWidth() const {
    return container_ && container_->clipRect() ? std::max(0.0, container_->clipRect()->width) : 0.0;
}

void StarBarRenderer::animate(const StarLandingValues& from, const StarLandingValues& to, int indexStar, bool rage,
                              double time) {
    // Without star data there is no threshold to reach, so animate_ stays false and the star does
    // not land.
    if (!starData_) return;
    animate_ = true;
    fromVars_ = from;
    toVars_ = to;
    indexStar_ = indexStar;
    rage_ = rage;
    time_ = time;
}

void StarBarRenderer::updateScore(double value, double delay) {
    if (destroyed_ || !container_) return;
    const double meterW = maskableStar_ ? maskableStar_->width() : 0.0;
    const double meterH = maskableStar_ ? maskableStar_->height() : 0.0;
    maskWidth_ = starData_ ? fillWidth(value, from_, starData_->scoreForObtain, meterW) : 0.0;
    // Starts the clip at zero width, so the meter fills from empty on each call. The meter's pivot
    // is its centre, so its left edge is at minus half its width.
    container_->setClipRect(platform::Rectangle{-meterW / 2, -meterH / 2, 0.0, meterH});
    container_->setVisible(true);
    auto* clock = juggler();
    if (clock == nullptr) return;
    // A newer score replaces a fill that is still waiting.
    if (pendingFill_) pendingFill_->cancel();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    pendingFill_ = clock->delayCall(
        [weak] {
            auto self = std::static_pointer_cast<StarBarRenderer>(weak.lock());
            if (!self || self->destroyed_) return;
            self->pendingFill_.reset();
            auto* c = juggler();
            if (c == nullptr) return;
            // The tween is registered under this object's address, the same key that the
            // destructor and destroy() use to remove it.
            auto fill = c->tween(static_cast<const StarBarRenderer*>(self.get()), FILL_TIME);
            StarBarRenderer* raw = self.get();
            // The tween reads the current width as its start and writes back only the width,
            // leaving the rectangle's place and height alone.
            fill->animate([raw] { return raw->shownFillWidth(); },
                          [raw](double w) {
                              if (!raw->container_ || !raw->container_->clipRect()) return;
                              auto rect = *raw->container_->clipRect();
                              rect.width = w;
                              raw->container_->setClipRect(rect);
                          },
                          self->maskWidth_);
            fill->setOnComplete([raw] { raw->onFilled(); });
        },
        delay * 0.5);
}

void StarBarRenderer::onFilled() {
    // The fill runs for partly filled stars too; only one given landing values through animate()
    // goes on to land.
    if (destroyed_ || !animate_) return;
    land();
}

void StarBarRenderer::land() {
    if (ISoundManager* s = sounds()) {
        // Sound names count from one: star index 0 plays the gain sound ending in "1".
        s->playSound(GAIN_SOUND + std::to_string(indexStar_ + 1));
        if (rage_) s->playSound(RAGE_SOUND);
    }
    // Tells destroy() that there are sounds to stop; a star that did not land must not cut off a
    // sound it did not start.
    soundsPlayed_ = true;
    if (!enabledStar_) {
        landed_ = true;
        return;
    }
    // Sets the starting pose before the star becomes visible, so it does not flash at its old
    // place.
    enabledStar_->setScale(fromVars_.scale);
    enabledStar_->setRotation(fromVars_.rotation);
    enabledStar_->setPosition(fromVars_.x, fromVars_.y);
    auto* clock = juggler();
    if (rage_) {
        IKivAssetManager* assets = CommonManager::instance().assetManager();
        auto frames =
            assets != nullptr ? assets->getTextures(RAGE_FIRE_PREFIX) : std::vector<IKivAssetManager::TexturePtr>{};
        // The fire is an extra: with no frames the star still lands without it.
        if (!frames.empty()) {
            rageAnimation_ = std::make_shared<platform::MovieClip>(frames, RAGE_FIRE_FPS);
            rageAnimation_->setLoop(false);
            rageAnimation_->setTouchable(false);
            const double s = CommonConstants::ASSETS_SCALE_FACTOR;
            rageAnimation_->setPivot(45 * s, 60 * s);
            addChild(rageAnimation_);
            rageAnimation_->play();
            if (clock != nullptr) clock->add(rageAnimation_);
        }
    }
    enabledStar_->setVisible(true);
    // No tween can run without a juggler, so the star counts as landed now instead of waiting for
    // a completion.
    if (clock == nullptr) {
        landed_ = true;
        return;
    }
    auto drop = clock->tween(enabledStar_, time_, platform::Transitions::EASE_IN_BACK);
    drop->scaleTo(toVars_.scale);
    drop->rotateTo(toVars_.rotation);
    drop->moveTo(toVars_.x, toVars_.y);
    // This tween belongs to the bright star, not to this object, so the destructor does not remove
    // it; the weak reference covers a completion that comes after this object is gone.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    drop->setOnComplete([weak] {
        if (auto self = std::static_pointer_cast<StarBarRenderer>(weak.lock())) self->landed_ = true;
    });
}

void StarBarRenderer::destroy() {
    if (destroyed_) return;
    // Set before anything is taken apart, so callbacks that check it stop early and a second call
    // returns at once.
    destroyed_ = true;
    if (soundsPlayed_) {
        if (ISoundManager* s = sounds()) {
            s->stopSound(GAIN_SOUND + std::to_string(indexStar_ + 1));
            if (rage_) s->stopSound(RAGE_SOUND);
        }
    }
    if (pendingFill_) {
        pendingFill_->cancel();
        pendingFill_.reset();
    }
    auto* clock = juggler();
    if (clock != nullptr) {
        // Tweens go before the parts they move are released. The fill is keyed by this object and
        // the drop by the bright star, so each needs its own removal.
        clock->removeTweens(this);
        if (enabledStar_) clock->removeTweens(enabledStar_);
    }
    if (rageAnimation_) {
        rageAnimation_->stop();
        // land() added the fire to the juggler itself, so it has to be taken out there as well as
        // from the display list.
        if (clock != nullptr) clock->remove(rageAnimation_.get());
        rageAnimation_->removeFromParent(true);
        rageAnimation_.reset();
    }
    for (auto* part : {&maskableStar_, &disabledStar_, &enabledStar_}) {
        if (*part) {
            (*part)->removeFromParent(true);
            part->reset();
        }
    }
    if (container_) {
        container_->removeFromParent(true);
        container_.reset();
    }
}

void StarBarRenderer::dispose() {
    // The parts are released while this sprite is still whole; only then does the base class
    // dispose of it.
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
