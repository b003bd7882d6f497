/*
 * Draws one day of the reward row and, for the selected day, plays its reward. initialize builds
 * the pictures, then ticks a past day or requests the movie. From there one step starts the next:
 * onMovie, startFill, onFillEnd, playMovieOnTop, onMovieComplete and the coin badge. Movie and
 * badge use the row's coordinates and become the row's children, so the tile must be positioned
 * before initialize and has to remove both in destroy. The library's answer and the fill tween
 * hold weak pointers and check destroyed_, so a late one does nothing to the tile.
 */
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

// The first entry with the key counts, even if more follow. A missing key reads as 0, just like an
// entry whose value is 0.
int firstValueOf(const AwardConfig& config, const std::string& key) {
    for (const auto& item : config.itemsList) {
        if (item.key() == key) return item.value();
    }
    return 0;
}

// Null when no runtime is current; the callers then leave out the animation.
platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}

}  // namespace

// The cast cuts off the fraction: a factor of 1.3 gives 67.6 and so a width of 67.
int TitleIcon::TILE_WIDTH() { return static_cast<int>(52 * scaleFactor()); }

TitleIcon::TitleIcon(AwardConfig awardConfig, int nowDay, double originalScale, platform::Sprite* row)
    : awardConfig_(std::move(awardConfig)), nowDay_(nowDay), originalScale_(originalScale), row_(row) {}

TitleIcon::~TitleIcon() {
    // Covers a tile that goes without destroy: the request was registered under this pointer, so
    // it is withdrawn while the pointer is still valid.
    if (waiting_) {
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->removeCallBack(requestedLibrary_, this);
    }
}

int TitleIcon::rageCount() const { return firstValueOf(awardConfig_, CatalogItemKey::RAGE_LEVEL); }
int TitleIcon::coinCount() const { return firstValueOf(awardConfig_, CatalogItemKey::CURRENCY_SOFT); }

// Without its background picture the tile counts as a square of TILE_WIDTH, so the parts placed by
// these sizes still have something to go by.
double TitleIcon::backWidth() const { return back_ ? back_->width() : TILE_WIDTH(); }
double TitleIcon::backHeight() const { return back_ ? back_->height() : TILE_WIDTH(); }

void TitleIcon::buildBase() {
    back_ = namedImage("daily_rewards_disabled");
    if (back_) addChild(back_);
    backFill_ = namedImage("daily_rewards_enabled");
    if (backFill_) {
        backFill_->setVisible(false);
        addChild(backFill_);
    }
}

void TitleIcon::buildLabels() {
    const double bw = backWidth();
    topLabel_ = namedImage("daily_rewards_numberBaseDisabled");
    if (topLabel_) {
        // The label sits a fifth of its height above the tile's top edge: one 40 high starts at y
        // = -8.
        topLabel_->setPosition((bw - topLabel_->width()) / 2, -0.2 * topLabel_->height());
        addChild(topLabel_);
    }
    dayLabel_ = namedImage("daily_rewards_number_" + std::to_string(awardConfig_.day) + "_disabled");
    if (dayLabel_) {
        // The number is centred on the base label. Without that label it is centred on the tile's
        // full width, at y = 0.
        const double topX = topLabel_ ? topLabel_->x() : 0.0;
        const double topW = topLabel_ ? topLabel_->width() : bw;
        const double topH = topLabel_ ? topLabel_->height() : 0.0;
        dayLabel_->setPosition(topX + (topW - dayLabel_->width()) / 2, 0.25 * topH);
        addChild(dayLabel_);
    }
}

void TitleIcon::initialize() {
    const double s = scaleFactor();
    buildBase();
    const double bw = backWidth();
    const double bh = backHeight();
    separator_ = namedImage("daily_rewards_divider");
    if (separator_) {
        // Centred on the tile's right edge, so half of the divider reaches past it towards the
        // next tile.
        separator_->setX(bw - separator_->width() / 2);
        separator_->setHeight(bh);
        addChild(separator_);
    }
    coin_ = namedImage("daily_rewards_day1-4_disabled");
    if (coin_) {
        coin_->setPosition((bw - coin_->width()) / 2, (bh - coin_->height()) / 2 + 10);
        addChild(coin_);
    }
    buildLabels();
    const int coins = coinCount();
    // A day without coins gets an empty text instead of a 0.
    text_ = std::make_shared<platform::TextField>(40 * s, 20 * s, coins > 0 ? std::to_string(coins) : std::string(),
                                                  VALUE_FONT, 17 * s, 0xFFFFFF);
    text_->setHAlign(platform::HAlign::Center);
    text_->setTouchable(false);
    text_->setPosition((bw - 40 * s) / 2, 0.75 * bh);
    addChild(text_);

    // With nowDay 3, days 1 and 2 come here: the fill shows at full width, and a tick replaces
    // coin and amount. A later day that is not selected keeps the disabled look built above.
    if (awardConfig_.day < nowDay_) {
        if (backFill_) backFill_->setVisible(true);
        if (coin_) coin_->setVisible(false);
        text_->setVisible(false);
        select_ = namedImage("daily_rewards_check");
        if (select_) {
            select_->setPosition((bw - select_->width()) / 2, 0.6 * bh - select_->height() / 2);
            addChild(select_);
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
    // Both fields are set before the call, because an answer may arrive inside loadAnimation.
    // Setting waiting_ afterwards would overwrite the false from that answer and leave the tile
    // marked as waiting.
    requestedLibrary_ = library;
    waiting_ = true;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump->loadAnimation(library, movie, this, [weak](std::shared_ptr<flump::Movie> answer) {
        auto self = std::static_pointer_cast<TitleIcon>(weak.lock());
        if (!self || self->destroyed_) {
            // The movie was handed over to this callback, and with the tile gone nobody else here
            // takes it, so it is disposed.
            if (answer) answer->dispose();
            return;
        }
        self->waiting_ = false;
        self->onMovie(std::move(answer));
    });
}

void TitleIcon::onMovie(std::shared_ptr<flump::Movie> movie) {
    // The reward ends here without a movie: no sound, no fill and no badge, and the tile keeps its
    // coin and amount.
    if (!movie) {
        Trace::line("error load");
        return;
    }
    animation_ = std::move(movie);
    animation_->setTouchable(false);
    // The tile's own x and y are added because the movie will be a child of the row: a tile at x =
    // 105 that is 104 wide puts it at 157.
    animation_->setPosition(x() + backWidth() / 2, y() + 0.6 * backHeight());
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(SOUND);
    startFill();
}

void TitleIcon::startFill() {
    // With no fill picture there is nothing to grow, so the step that normally follows the tween
    // runs at once.
    if (!backFill_) {
        onFillEnd();
        return;
    }
    // The narrow start is set before the fill becomes visible, so it does not flash at full width
    // first.
    backFill_->setScaleX(0.1);
    backFill_->setVisible(true);
    platform::Juggler* clock = juggler();
    if (clock == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    clock->tween(backFill_, FILL_TIME)->animate("scaleX", 1.0).setOnComplete([weak] {
        auto self = std::static_pointer_cast<TitleIcon>(weak.lock());
        if (self && !self->destroyed_) self->onFillEnd();
    });
}

void TitleIcon::playMovieOnTop() {
    if (!animation_) return;
    animation_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) {
        animation_->removeEventListener(flump::Movie::COMPLETE, this);
        onMovieComplete();
    });
    animation_->goTo(0);
    animation_->playOnce();
    // A child added later is drawn above those already there, so the movie covers its own tile and
    // any neighbour already in the row. The juggler below advances its frames.
    if (row_ != nullptr) row_->addChild(animation_);
    if (platform::Juggler* clock = juggler()) clock->add(animation_);
}

void TitleIcon::onFillEnd() {
    playMovieOnTop();
    if (coin_) coin_->setVisible(false);
    if (text_) text_->setVisible(false);
}

void TitleIcon::onMovieComplete() { showBadge(x(), y() + 0.6 * backHeight(), false); }

void TitleIcon::showBadge(double bx, double by, bool above) {
    const int coins = coinCount();
    // A day with no coins, or a tile without a row to hold the badge, ends without one.
    if (coins == 0 || row_ == nullptr) return;
    const double s = scaleFactor();
    auto skin = std::make_shared<platform::Sprite>();
    double iconWidth = 0.0;
    if (auto icon = namedImage("daily_rewards_coinSmall")) {
        iconWidth = icon->width();
        skin->addChild(icon);
    }
    auto count =
        std::make_shared<platform::TextField>(35 * s, 20 * s, std::to_string(coins), BADGE_FONT, 15 * s, 0xFFFFFF);
    // The amount starts where the icon ends, or at 0 when the icon is missing.
    count->setX(iconWidth);
    skin->addChild(count);
    conteinerCoins_ = std::make_shared<Button>();
    conteinerCoins_->setDefaultSkin(skin);
    conteinerCoins_->setPivotX(conteinerCoins_->width() / 2);
    conteinerCoins_->setPivotY(conteinerCoins_->height() / 2);
    // The pivot is the badge's middle, so adding half the width puts its left edge at bx before
    // the scaling below. With above set, the badge moves up by its full height.
    conteinerCoins_->setPosition(conteinerCoins_->width() * 0.5 + bx, by - (above ? conteinerCoins_->height() : 0.0));
    conteinerCoins_->setScale(0.88);
    row_->addChild(conteinerCoins_);

    platform::Juggler* clock = juggler();
    if (clock == nullptr) return;
    // The first three tweens bounce the size from 0.88 to 1.36, 1.05 and 1.2, ending at 0.6 s. The
    // badge then rests until 1.6 s and rises until 2.8 s, while the fade runs from 2.4 to 2.7 s,
    // so it is gone just before the rise ends.
    clock->tween(conteinerCoins_, 0.2)->scaleTo(1.36);
    clock->tween(conteinerCoins_, 0.2)->scaleTo(1.05).setDelay(0.2);
    clock->tween(conteinerCoins_, 0.2)->scaleTo(1.2).setDelay(0.4);
    const double rise = 1.5 * conteinerCoins_->height();
    clock->tween(conteinerCoins_, 1.2)->animate("y", conteinerCoins_->y() - rise).setDelay(1.6);
    clock->tween(conteinerCoins_, 0.3)->fadeTo(0.0).setDelay(2.4);
}

void TitleIcon::destroy() {
    if (destroyed_) return;
    // Set before anything is taken apart, so that a second call or a late callback finds the tile
    // already destroyed.
    destroyed_ = true;
    if (waiting_) {
        // Cleared so that the destructor does not withdraw the same request again.
        waiting_ = false;
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->removeCallBack(requestedLibrary_, this);
    }
    platform::Juggler* clock = juggler();
    if (backFill_ && clock != nullptr) clock->removeTweens(backFill_);
    if (animation_) {
        animation_->removeAllListeners(this);
        if (clock != nullptr) {
            // The juggler can hold the movie in two ways, as an object it advances and as the
            // target of tweens, so both are removed.
            clock->remove(animation_.get());
            clock->removeTweens(animation_);
        }
        animation_->removeFromParent(true);
        animation_.reset();
    }
    if (conteinerCoins_) {
        // The badge's tweens can still be waiting on their delays, so they are removed before the
        // badge is let go.
        if (clock != nullptr) clock->removeTweens(conteinerCoins_);
        conteinerCoins_->removeFromParent(true);
        conteinerCoins_.reset();
    }
}

}  // namespace quorvale::daily
