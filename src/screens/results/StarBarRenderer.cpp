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
platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}
ISoundManager* sounds() { return CommonManager::instance().soundManager(); }
}  // namespace

StarBarRenderer::StarBarRenderer(std::optional<engine::StarConfig> data, double from)
    : _starData(std::move(data)), _from(from) {}

StarBarRenderer::~StarBarRenderer() {
    if (pendingFill_) pendingFill_->cancel();
    if (auto* clock = juggler()) clock->removeTweens(this);
}

void StarBarRenderer::init() {
    _disabledStar = namedImage(DISABLED_STAR);
    if (_disabledStar) {
        _disabledStar->alignPivot();
        addChild(_disabledStar);
    }
    _container = std::make_shared<platform::Sprite>();
    _container->setVisible(false);
    addChild(_container);
    _maskableStar = namedImage(METER);
    if (_maskableStar) {
        _maskableStar->alignPivot();
        _container->addChild(_maskableStar);
    }
    _enabledStar = namedImage(ENABLED_STAR);
    if (_enabledStar) {
        const double w = _disabledStar ? _disabledStar->width() : _enabledStar->width();
        const double h = _disabledStar ? _disabledStar->height() : _enabledStar->height();
        _enabledStar->setPivot(w * 0.5, h * 0.5);
        _enabledStar->setVisible(false);
        addChild(_enabledStar);
    }
}

double StarBarRenderer::fillWidth(double value, double from, double threshold, double meterWidth) {
    if (threshold <= from) return value >= threshold ? meterWidth : 0.0;
    const double width = (value - from) * meterWidth / (threshold - from);
    return std::clamp(width, 0.0, meterWidth);
}

double StarBarRenderer::shownFillWidth() const {
    return _container && _container->clipRect() ? std::max(0.0, _container->clipRect()->width) : 0.0;
}

void StarBarRenderer::animate(const StarLandingValues& from, const StarLandingValues& to, int indexStar, bool rage,
                              double time) {
    if (!_starData) return;
    _animate = true;
    _fromVars = from;
    _toVars = to;
    _indexStar = indexStar;
    _rage = rage;
    _time = time;
}

void StarBarRenderer::updateScore(double value, double delay) {
    if (destroyed_ || !_container) return;
    const double meterW = _maskableStar ? _maskableStar->width() : 0.0;
    const double meterH = _maskableStar ? _maskableStar->height() : 0.0;
    _maskWidth = _starData ? fillWidth(value, _from, _starData->scoreForObtain, meterW) : 0.0;
    _container->setClipRect(platform::Rectangle{-meterW / 2, -meterH / 2, 0.0, meterH});
    _container->setVisible(true);
    auto* clock = juggler();
    if (clock == nullptr) return;
    if (pendingFill_) pendingFill_->cancel();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    pendingFill_ = clock->delayCall(
        [weak] {
            auto self = std::static_pointer_cast<StarBarRenderer>(weak.lock());
            if (!self || self->destroyed_) return;
            self->pendingFill_.reset();
            auto* c = juggler();
            if (c == nullptr) return;
            auto fill = c->tween(static_cast<const StarBarRenderer*>(self.get()), FILL_TIME);
            StarBarRenderer* raw = self.get();
            fill->animate([raw] { return raw->shownFillWidth(); },
                          [raw](double w) {
                              if (!raw->_container || !raw->_container->clipRect()) return;
                              auto rect = *raw->_container->clipRect();
                              rect.width = w;
                              raw->_container->setClipRect(rect);
                          },
                          self->_maskWidth);
            fill->setOnComplete([raw] { raw->onFilled(); });
        },
        delay * 0.5);
}

void StarBarRenderer::onFilled() {
    if (destroyed_ || !_animate) return;
    land();
}

void StarBarRenderer::land() {
    if (ISoundManager* s = sounds()) {
        s->playSound(GAIN_SOUND + std::to_string(_indexStar + 1));
        if (_rage) s->playSound(RAGE_SOUND);
    }
    soundsPlayed_ = true;
    if (!_enabledStar) {
        landed_ = true;
        return;
    }
    _enabledStar->setScale(_fromVars.scale);
    _enabledStar->setRotation(_fromVars.rotation);
    _enabledStar->setPosition(_fromVars.x, _fromVars.y);
    auto* clock = juggler();
    if (_rage) {
        IKivAssetManager* assets = CommonManager::instance().assetManager();
        auto frames =
            assets != nullptr ? assets->getTextures(RAGE_FIRE_PREFIX) : std::vector<IKivAssetManager::TexturePtr>{};
        if (!frames.empty()) {
            _rageAnimation = std::make_shared<platform::MovieClip>(frames, RAGE_FIRE_FPS);
            _rageAnimation->setLoop(false);
            _rageAnimation->setTouchable(false);
            const double s = CommonConstants::ASSETS_SCALE_FACTOR;
            _rageAnimation->setPivot(45 * s, 60 * s);
            addChild(_rageAnimation);
            _rageAnimation->play();
            if (clock != nullptr) clock->add(_rageAnimation);
        }
    }
    _enabledStar->setVisible(true);
    if (clock == nullptr) {
        landed_ = true;
        return;
    }
    auto drop = clock->tween(_enabledStar, _time, platform::Transitions::EASE_IN_BACK);
    drop->scaleTo(_toVars.scale);
    drop->rotateTo(_toVars.rotation);
    drop->moveTo(_toVars.x, _toVars.y);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    drop->setOnComplete([weak] {
        if (auto self = std::static_pointer_cast<StarBarRenderer>(weak.lock())) self->landed_ = true;
    });
}

void StarBarRenderer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (soundsPlayed_) {
        if (ISoundManager* s = sounds()) {
            s->stopSound(GAIN_SOUND + std::to_string(_indexStar + 1));
            if (_rage) s->stopSound(RAGE_SOUND);
        }
    }
    if (pendingFill_) {
        pendingFill_->cancel();
        pendingFill_.reset();
    }
    auto* clock = juggler();
    if (clock != nullptr) {
        clock->removeTweens(this);
        if (_enabledStar) clock->removeTweens(_enabledStar);
    }
    if (_rageAnimation) {
        _rageAnimation->stop();
        if (clock != nullptr) clock->remove(_rageAnimation.get());
        _rageAnimation->removeFromParent(true);
        _rageAnimation.reset();
    }
    for (auto* part : {&_maskableStar, &_disabledStar, &_enabledStar}) {
        if (*part) {
            (*part)->removeFromParent(true);
            part->reset();
        }
    }
    if (_container) {
        _container->removeFromParent(true);
        _container.reset();
    }
}

void StarBarRenderer::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
