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
    : _nowDay(nowDay), _listDays(std::move(listDays)) {
    _panelName = PanelNames::DAILY_REWARDS;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Daily Reward");
        analytics->platform().trackPageView("DailyBonusAccept");
    }
}

void DailyRewardsPanel::pushdAssetsToLoadQueue() {
    if (_assets == nullptr || _assets->hasAtlas(ATLAS)) return;
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    _preloadAssetsList.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/dailyRewards"));
}

void DailyRewardsPanel::constructCommon() {
    _back = namedImage(BACKGROUND_TEXTURE);
    if (_back) {
        _backContainer->addChild(_back);
        if (_back->width() > 0 && _back->height() > 0) {
            _originalScale = std::min(CommonConstants::STAGE_WIDTH / _back->width(),
                                      CommonConstants::STAGE_HEIGHT / _back->height());
        }
    }
    if (auto skin = namedImage(BUTTON)) {
        _btClose = std::make_shared<Button>();
        _btClose->setDefaultSkin(skin);
        _backContainer->addChild(_btClose);
    }
    _vevadLogo = namedImage(LOGO);
    if (_vevadLogo) {
        _vevadLogo->setY(-(_vevadLogo->height() * _originalScale * 0.45));
        _backContainer->addChild(_vevadLogo);
    }
    _conteinerRewardsIcon = std::make_shared<ConteinerRewardsIcon>();
    _conteinerRewardsIcon->initialize(_listDays, _nowDay, _originalScale);
    _backContainer->addChild(_conteinerRewardsIcon);
}

void DailyRewardsPanel::alignBeforeTransition() {
    const double fit = _originalScale;
    double backWidth = 0.0;
    double backHeight = 0.0;
    if (_back) {
        _back->setScale(fit);
        backWidth = _back->width();
        backHeight = _back->height();
    }
    _backContainer->setPosition((CommonConstants::STAGE_WIDTH - backWidth) * 0.5,
                                (CommonConstants::STAGE_HEIGHT - backHeight) * 0.5);
    _conteinerRewardsIcon->setScale(fit);
    if (_btClose) {
        _btClose->setScale(1.0);
        _btClose->setPivotX(_btClose->width() / 2);
        _btClose->setPivotY(_btClose->height() / 2);
        _btClose->setScale(fit);
        _btClose->setPosition(backWidth / 2, backHeight - 0.4 * _btClose->height());
    }
    if (_vevadLogo) {
        _vevadLogo->setScale(fit);
        _vevadLogo->setX(backWidth / 2 - 0.35 * _vevadLogo->width());
    }
}

void DailyRewardsPanel::initTransitions() {
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(OPEN_SOUND);
    PanelObjects objects;
    if (_btClose) objects[CLOSE_BUTTON] = _btClose;
    objects[BACKGROUND] = _backContainer;
    if (_vevadLogo) objects[DailyRewardsTransitionIn::VEVAD_LOGO] = _vevadLogo;
    _openTransition = PanelTransition::create<DailyRewardsTransitionIn>(this, objects, _originalScale);
    _closeTransition = PanelTransition::create<DailyRewardsTransitionOut>(this, objects);
}

void DailyRewardsPanel::onCloseScreen(platform::Event* e) {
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
    if (_conteinerRewardsIcon) {
        _conteinerRewardsIcon->finalize();
        _conteinerRewardsIcon->removeFromParent(true);
        _conteinerRewardsIcon.reset();
    }
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->disposeAnimator(TitleIcon::ANIMATION_LIBRARY_ID);
        flump->disposeAnimator(TitleIcon::ANIMATION_LIBRARY_CHEST_ID);
    }
    if (_assets != nullptr) _assets->removeTextureAtlas(ATLAS);
    if (_vevadLogo) {
        _vevadLogo->removeFromParent(true);
        _vevadLogo.reset();
    }
    KivPanel::dispose();
}

}  // namespace quorvale::daily
