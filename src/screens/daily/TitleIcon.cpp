#include "screens/daily/TitleIcon.hpp"

#include <cmath>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/common/NamedImage.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::daily {

namespace {

double scaleFactor() { return CommonConstants::ASSETS_SCALE_FACTOR; }

int firstValueOf(const AwardConfig& config, const std::string& key) {
    for (const auto& item : config.itemsList) {
        if (item.key() == key) return item.value();
    }
    return 0;
}

platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}

}  // namespace

int TitleIcon::TILE_WIDTH() { return static_cast<int>(52 * scaleFactor()); }

TitleIcon::TitleIcon(AwardConfig awardConfig, int nowDay, double originalScale, platform::Sprite* row)
    : _awardConfig(std::move(awardConfig)), _nowDay(nowDay), _originalScale(originalScale), _row(row) {}

TitleIcon::~TitleIcon() {
    if (waiting_) {
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->removeCallBack(requestedLibrary_, this);
    }
}

int TitleIcon::rageCount() const { return firstValueOf(_awardConfig, CatalogItemKey::RAGE_LEVEL); }
int TitleIcon::coinCount() const { return firstValueOf(_awardConfig, CatalogItemKey::CURRENCY_SOFT); }

double TitleIcon::backWidth() const { return _back ? _back->width() : TILE_WIDTH(); }
double TitleIcon::backHeight() const { return _back ? _back->height() : TILE_WIDTH(); }

void TitleIcon::buildBase() {
    _back = namedImage("daily_rewards_disabled");
    if (_back) addChild(_back);
    _backFill = namedImage("daily_rewards_enabled");
    if (_backFill) {
        _backFill->setVisible(false);
        addChild(_backFill);
    }
}

void TitleIcon::buildLabels() {
    const double bw = backWidth();
    _topLabel = namedImage("daily_rewards_numberBaseDisabled");
    if (_topLabel) {
        _topLabel->setPosition((bw - _topLabel->width()) / 2, -0.2 * _topLabel->height());
        addChild(_topLabel);
    }
    _dayLabel = namedImage("daily_rewards_number_" + std::to_string(_awardConfig.day) + "_disabled");
    if (_dayLabel) {
        const double topX = _topLabel ? _topLabel->x() : 0.0;
        const double topW = _topLabel ? _topLabel->width() : bw;
        const double topH = _topLabel ? _topLabel->height() : 0.0;
        _dayLabel->setPosition(topX + (topW - _dayLabel->width()) / 2, 0.25 * topH);
        addChild(_dayLabel);
    }
}

void TitleIcon::initialize() {
    const double s = scaleFactor();
    buildBase();
    const double bw = backWidth();
    const double bh = backHeight();
    _separator = namedImage("daily_rewards_divider");
    if (_separator) {
        _separator->setX(bw - _separator->width() / 2);
        _separator->setHeight(bh);
        addChild(_separator);
    }
    _coin = namedImage("daily_rewards_day1-4_disabled");
    if (_coin) {
        _coin->setPosition((bw - _coin->width()) / 2, (bh - _coin->height()) / 2 + 10);
        addChild(_coin);
    }
    buildLabels();
    const int coins = coinCount();
    _text = std::make_shared<platform::TextField>(40 * s, 20 * s, coins > 0 ? std::to_string(coins) : std::string(),
                                                  VALUE_FONT, 17 * s, 0xFFFFFF);
    _text->setHAlign(platform::HAlign::Center);
    _text->setTouchable(false);
    _text->setPosition((bw - 40 * s) / 2, 0.75 * bh);
    addChild(_text);

    if (_awardConfig.day < _nowDay) {
        if (_backFill) _backFill->setVisible(true);
        if (_coin) _coin->setVisible(false);
        _text->setVisible(false);
        _select = namedImage("daily_rewards_check");
        if (_select) {
            _select->setPosition((bw - _select->width()) / 2, 0.6 * bh - _select->height() / 2);
            addChild(_select);
        }
    } else if (isSelected()) {
        requestMovie(ANIMATION_LIBRARY_ID, ANIMATION_FLUMP_ID);
    }
}

void TitleIcon::requestMovie(const std::string& library, const std::string& movie) {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) {
        onMovie(nullptr);
        return;
    }
    requestedLibrary_ = library;
    waiting_ = true;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump->loadAnimation(library, movie, this, [weak](std::shared_ptr<flump::Movie> answer) {
        auto self = std::static_pointer_cast<TitleIcon>(weak.lock());
        if (!self || self->destroyed_) {
            if (answer) answer->dispose();
            return;
        }
        self->waiting_ = false;
        self->onMovie(std::move(answer));
    });
}

void TitleIcon::onMovie(std::shared_ptr<flump::Movie> movie) {
    if (!movie) {
        Trace::line("error load");
        return;
    }
    _animation = std::move(movie);
    _animation->setTouchable(false);
    _animation->setPosition(x() + backWidth() / 2, y() + 0.6 * backHeight());
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(SOUND);
    startFill();
}

void TitleIcon::startFill() {
    if (!_backFill) {
        onFillEnd();
        return;
    }
    _backFill->setScaleX(0.1);
    _backFill->setVisible(true);
    platform::Juggler* clock = juggler();
    if (clock == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    clock->tween(_backFill, FILL_TIME)->animate("scaleX", 1.0).setOnComplete([weak] {
        auto self = std::static_pointer_cast<TitleIcon>(weak.lock());
        if (self && !self->destroyed_) self->onFillEnd();
    });
}

void TitleIcon::playMovieOnTop() {
    if (!_animation) return;
    _animation->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) {
        _animation->removeEventListener(flump::Movie::COMPLETE, this);
        onMovieComplete();
    });
    _animation->goTo(0);
    _animation->playOnce();
    if (_row != nullptr) _row->addChild(_animation);
    if (platform::Juggler* clock = juggler()) clock->add(_animation);
}

void TitleIcon::onFillEnd() {
    playMovieOnTop();
    if (_coin) _coin->setVisible(false);
    if (_text) _text->setVisible(false);
}

void TitleIcon::onMovieComplete() { showBadge(x(), y() + 0.6 * backHeight(), false); }

void TitleIcon::showBadge(double bx, double by, bool above) {
    const int coins = coinCount();
    if (coins == 0 || _row == nullptr) return;
    const double s = scaleFactor();
    auto skin = std::make_shared<platform::Sprite>();
    double iconWidth = 0.0;
    if (auto icon = namedImage("daily_rewards_coinSmall")) {
        iconWidth = icon->width();
        skin->addChild(icon);
    }
    auto count =
        std::make_shared<platform::TextField>(35 * s, 20 * s, std::to_string(coins), BADGE_FONT, 15 * s, 0xFFFFFF);
    count->setX(iconWidth);
    skin->addChild(count);
    _conteinerCoins = std::make_shared<Button>();
    _conteinerCoins->setDefaultSkin(skin);
    _conteinerCoins->setPivotX(_conteinerCoins->width() / 2);
    _conteinerCoins->setPivotY(_conteinerCoins->height() / 2);
    _conteinerCoins->setPosition(_conteinerCoins->width() * 0.5 + bx, by - (above ? _conteinerCoins->height() : 0.0));
    _conteinerCoins->setScale(0.88);
    _row->addChild(_conteinerCoins);

    platform::Juggler* clock = juggler();
    if (clock == nullptr) return;
    clock->tween(_conteinerCoins, 0.2)->scaleTo(1.36);
    clock->tween(_conteinerCoins, 0.2)->scaleTo(1.05).setDelay(0.2);
    clock->tween(_conteinerCoins, 0.2)->scaleTo(1.2).setDelay(0.4);
    const double rise = 1.5 * _conteinerCoins->height();
    clock->tween(_conteinerCoins, 1.2)->animate("y", _conteinerCoins->y() - rise).setDelay(1.6);
    clock->tween(_conteinerCoins, 0.3)->fadeTo(0.0).setDelay(2.4);
}

void TitleIcon::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (waiting_) {
        waiting_ = false;
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->removeCallBack(requestedLibrary_, this);
    }
    platform::Juggler* clock = juggler();
    if (_backFill && clock != nullptr) clock->removeTweens(_backFill);
    if (_animation) {
        _animation->removeAllListeners(this);
        if (clock != nullptr) {
            clock->remove(_animation.get());
            clock->removeTweens(_animation);
        }
        _animation->removeFromParent(true);
        _animation.reset();
    }
    if (_conteinerCoins) {
        if (clock != nullptr) clock->removeTweens(_conteinerCoins);
        _conteinerCoins->removeFromParent(true);
        _conteinerCoins.reset();
    }
}

}  // namespace quorvale::daily
