/*
 * Shows the daily reward card, with background, close button, logo and row of days inside one back
 * container. constructCommon creates the parts and works out a single fit scale, which
 * alignBeforeTransition applies and initTransitions passes to the opening, so construction has to
 * come first. The row gets a scale of its own from its measured bounds. dispose lets go of the
 * row, the movie libraries and the atlas before the base cleans up.
 */
#include "screens/daily/DailyRewardsPanel.hpp"

#include <algorithm>
#include <filesystem>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/daily/ConteinerRewardsIcon.hpp"
#include "screens/daily/DailyRewardsTransitionIn.hpp"
#include "screens/daily/DailyRewardsTransitionOut.hpp"
#include "screens/daily/TitleIcon.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale::daily {

DailyRewardsPanel::DailyRewardsPanel(int nowDay, std::vector<AwardConfig> listDays)
    : nowDay_(nowDay), listDays_(std::move(listDays)) {
    panelName_ = PanelNames::DAILY_REWARDS;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Daily Reward");
        analytics->platform().trackPageView("DailyBonusAccept");
    }
}

void DailyRewardsPanel::pushdAssetsToLoadQueue() {
    // An atlas that is already loaded is not queued again. The folder follows the asset scale: a
    // factor of 2 gives assets/2x/panels/dailyRewards.
    if (assets_ == nullptr || assets_->hasAtlas(ATLAS)) return;
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    preloadAssetsList_.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/dailyRewards"));
}

void DailyRewardsPanel::constructCommon() {
    back_ = namedImage(BACKGROUND_TEXTURE);
    if (back_) backContainer_->addChild(back_);
    if (auto skin = namedImage(BUTTON)) {
        btClose_ = std::make_shared<Button>();
        btClose_->setDefaultSkin(skin);
        backContainer_->addChild(btClose_);
    }
    vevadLogo_ = namedImage(LOGO);
    // Computed only once background, button and logo have been looked up, because fitScale reads
    // the sizes of all three. The row below needs the result.
    originalScale_ = fitScale();
    if (vevadLogo_) {
        // The logo is still unscaled here, so the fit is multiplied in by hand: a height of 200 at
        // a fit of 0.5 gives y = -45, and 45 of its 100 drawn units stand above the board.
        vevadLogo_->setY(-(vevadLogo_->height() * originalScale_ * 0.45));
        backContainer_->addChild(vevadLogo_);
    }
    conteinerRewardsIcon_ = std::make_shared<ConteinerRewardsIcon>();
    conteinerRewardsIcon_->initialize(listDays_, nowDay_, originalScale_);
    backContainer_->addChild(conteinerRewardsIcon_);
}

// The background fits the stage together with the logo standing above it and the button hanging
// below it, so neither is cut off by the stage's edge.
double DailyRewardsPanel::fitScale() const {
    // Without a usable background there is nothing to divide by, so the scale stays 1. Otherwise
    // the tighter of width and height decides: a board 800 high with a logo of 200 and a button of
    // 100 counts as 800 + 90 + 10 = 900 high.
    if (!back_ || back_->width() <= 0 || back_->height() <= 0) return 1.0;
    const double above = vevadLogo_ ? vevadLogo_->height() * 0.45 : 0.0;
    const double below = btClose_ ? btClose_->height() * 0.1 : 0.0;
    return std::min(CommonConstants::STAGE_WIDTH / back_->width(),
                    CommonConstants::STAGE_HEIGHT / (back_->height() + above + below));
}

// The row stands in the middle of the board, as wide as most of it.
void DailyRewardsPanel::alignRow(double backWidth, double backHeight) {
    conteinerRewardsIcon_->setScale(1.0);
    const auto natural = conteinerRewardsIcon_->getBounds(conteinerRewardsIcon_.get());
    double scale = originalScale_;
    // The tighter limit wins: a row of 500 by 100 on a board of 600 by 400 gives min(480 / 500,
    // 200 / 100) = 0.96. A row that draws nothing keeps the panel's fit, which avoids a division
    // by zero.
    if (natural.width > 0 && natural.height > 0)
        scale = std::min(ROW_SHARE * backWidth / natural.width, ROW_HEIGHT_SHARE * backHeight / natural.height);
    conteinerRewardsIcon_->setScale(scale);
    // Brings the middle of what the row draws, not its origin, to the middle of the board. The
    // bounds are unscaled, so their centre is multiplied by the scale before it is subtracted.
    conteinerRewardsIcon_->setPosition(backWidth / 2 - (natural.x + natural.width / 2) * scale,
                                       backHeight / 2 - (natural.y + natural.height / 2) * scale);
}

void DailyRewardsPanel::alignBeforeTransition() {
    const double fit = originalScale_;
    double backWidth = 0.0;
    double backHeight = 0.0;
    if (back_) {
        back_->setScale(fit);
        // Read after scaling, so everything placed below works with the board's size on the stage.
        backWidth = back_->width();
        backHeight = back_->height();
    }
    backContainer_->setPosition((CommonConstants::STAGE_WIDTH - backWidth) * 0.5,
                                (CommonConstants::STAGE_HEIGHT - backHeight) * 0.5);
    alignRow(backWidth, backHeight);
    if (btClose_) {
        // The pivot is measured in unscaled units, so the scale goes back to 1 first; half of an
        // already scaled width would put the pivot off centre.
        btClose_->setScale(1.0);
        btClose_->setPivotX(btClose_->width() / 2);
        btClose_->setPivotY(btClose_->height() / 2);
        btClose_->setScale(fit);
        // With the pivot in the middle, the lower edge lies 0.5 - 0.4 = 0.1 of the button's height
        // below the board, the same share that fitScale reserves.
        btClose_->setPosition(backWidth / 2, backHeight - 0.4 * btClose_->height());
    }
    if (vevadLogo_) {
        vevadLogo_->setScale(fit);
        vevadLogo_->setX(backWidth / 2 - 0.35 * vevadLogo_->width());
    }
}

void DailyRewardsPanel::initTransitions() {
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(OPEN_SOUND);
    PanelObjects objects;
    if (btClose_) objects[CLOSE_BUTTON] = btClose_;
    // The background part is the whole container, so a transition that moves it carries the logo,
    // the button and the row along. Button and logo are entered only when their pictures were
    // found.
    objects[BACKGROUND] = backContainer_;
    if (vevadLogo_) objects[DailyRewardsTransitionIn::VEVAD_LOGO] = vevadLogo_;
    openTransition_ = PanelTransition::create<DailyRewardsTransitionIn>(this, objects, originalScale_);
    closeTransition_ = PanelTransition::create<DailyRewardsTransitionOut>(this, objects);
}

void DailyRewardsPanel::onCloseScreen(platform::Event* e) {
    // A request that comes during or after closing stops here, before the sound, so the sound is
    // not repeated.
    if (state() == State::Closing || state() == State::Closed || isDisposed()) return;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(CLOSE_SOUND);
    KivPanel::onCloseScreen(e);
}

bool DailyRewardsPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void DailyRewardsPanel::dispose() {
    if (isDisposed()) return;
    // The row goes first: its tiles withdraw open movie requests and drop their movies before the
    // libraries behind them are disposed.
    if (conteinerRewardsIcon_) {
        conteinerRewardsIcon_->finalize();
        conteinerRewardsIcon_->removeFromParent(true);
        conteinerRewardsIcon_.reset();
    }
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->disposeAnimator(TitleIcon::ANIMATION_LIBRARY_ID);
        flump->disposeAnimator(TitleIcon::ANIMATION_LIBRARY_CHEST_ID);
    }
    if (assets_ != nullptr) assets_->removeTextureAtlas(ATLAS);
    if (vevadLogo_) {
        vevadLogo_->removeFromParent(true);
        vevadLogo_.reset();
    }
    KivPanel::dispose();
}

}  // namespace quorvale::daily
