#include "screens/prompts/FacebookLoginPanel.hpp"

#include <algorithm>
#include <filesystem>

#include "app/api/IKivPanelManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/TextField.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/prompts/ISocialLogin.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/prompts/PanelParts.hpp"

namespace quorvale {

FacebookLoginPanel::FacebookLoginPanel(std::shared_ptr<ISocialLogin> social, std::function<bool()> isConnected)
    : _social(std::move(social)), _isConnected(std::move(isConnected)) {
    panel_parts::trackPageView(PAGE_VIEW);
}

void FacebookLoginPanel::pushdAssetsToLoadQueue() {
    std::string folder = FOLDER;
    folder.replace(folder.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    _preloadAssetsList.emplace_back(std::filesystem::path(folder));
}

void FacebookLoginPanel::constructCommon() {
    _splash = std::make_shared<platform::Sprite>();
    if (auto picture = namedImage(SPLASH)) _splash->addChild(picture);
    addChild(_splash);
    _back = _splash;
    if ((_loginBtn = panel_parts::namedButton(LOGIN_UP, LOGIN_DOWN))) {
        addChild(_loginBtn);
        _loginBtn->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onLogin(); });
    }
    if ((_btClose = panel_parts::namedButton(CLOSE_TEXTURE))) addChild(_btClose);
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (inventory != nullptr && inventory->getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK) == 0 &&
        (_rewardBubble = namedImage(BUBBLE))) {
        addChild(_rewardBubble);
        const int amount = _social ? _social->rewardValue() : 0;
        const double s = CommonConstants::ASSETS_SCALE_FACTOR;
        _text = std::make_shared<platform::TextField>(_rewardBubble->width(), 20 * s, Utils::formatScore(amount), FONT,
                                                      15 * s, 0xFFFFFF);
        _text->setTouchable(false);
        addChild(_text);
    }
}

void FacebookLoginPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    if (_splash->width() > 0 && _splash->height() > 0) {
        // Cover the stage, cropped on one axis.
        _originalScale = std::max(W / _splash->width(), H / _splash->height());
        _splash->setScale(_originalScale);
        _splash->setPosition((W - _splash->width()) * 0.5, (H - _splash->height()) * 0.5);
    }
    if (_btClose) {
        _btClose->setScale(_originalScale);
        _btClose->setPosition(W - _btClose->width() - BORDER, BORDER);
    }
    double top = H;
    if (_loginBtn) {
        _loginBtn->setScale(_originalScale);
        _loginBtn->setPosition((W - _loginBtn->width()) * 0.5, H - _loginBtn->height() - 50 * s);
        top = _loginBtn->y();
    }
    if (_rewardBubble) {
        _rewardBubble->setScale(_originalScale);
        _rewardBubble->setPosition((W - _rewardBubble->width()) * 0.5, top - _rewardBubble->height());
    }
    if (_text && _rewardBubble) {
        _text->setScale(_originalScale);
        _text->setPosition(_rewardBubble->x() + (_rewardBubble->width() - _text->width()) * 0.5,
                           _rewardBubble->y() + (_rewardBubble->height() - _text->height()) * 0.5);
    }
}

void FacebookLoginPanel::initTransitions() {
    // Shown at once when built, gone at once when closed.
}

void FacebookLoginPanel::onLogin() {
    if (isClosing() || isDisposed() || _waiting) return;
    if (_isConnected && !_isConnected()) {
        if (IKivPanelManager* panels = CommonManager::instance().panelManager()) {
            panels->addPopUp(std::make_shared<NetConnectionPanel>(), true, false);
        }
        return;
    }
    panel_parts::trackPageView(PAGE_VIEW_CONTINUE);
    if (!_social) {
        onLoggedIn(false);
        return;
    }
    _waiting = true;
    _social->addEventListener(SocialEvents::LOGGED_IN, this, [this](platform::Event& e) {
        const auto* answer = e.dataAs<SocialLoginData>();
        onLoggedIn(answer != nullptr && answer->status);
    });
    _social->logIn();
}

void FacebookLoginPanel::onLoggedIn(bool status) {
    stopListening();
    _waiting = false;
    if (isClosing() || isDisposed() || _btNext) return;
    _loggedIn = status;
    if (_btClose) _btClose->setVisible(false);
    panel_parts::release(_loginBtn, this);
    panel_parts::release(_rewardBubble, this);
    panel_parts::release(_text, this);
    panel_parts::release(_splash, this);
    _back.reset();
    createBGAfterLogin(status);
}

void FacebookLoginPanel::createBGAfterLogin(bool status) {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double left = 0, bottom = H, width = W;
    if ((_resultBack = namedImage(BACKGROUND_TEXTURE))) {
        _originalScale = std::min(W / _resultBack->width(), H / _resultBack->height());
        _resultBack->setScale(_originalScale);
        _resultBack->setPosition((W - _resultBack->width()) * 0.5, (H - _resultBack->height()) * 0.5);
        addChildAt(_resultBack, 0);
        left = _resultBack->x();
        width = _resultBack->width();
        bottom = _resultBack->y() + _resultBack->height();
    }
    if ((_resultPicture = namedImage(status ? SUCCESS : FAIL))) {
        _resultPicture->setScale(_originalScale);
        _resultPicture->setPosition((W - _resultPicture->width()) * 0.5, (H - _resultPicture->height()) * 0.5);
        addChild(_resultPicture);
    }
    if ((_btNext = panel_parts::namedButton(NEXT_TEXTURE))) {
        _btNext->setScale(_originalScale);
        _btNext->setPosition(left + (width - _btNext->width()) * 0.5, bottom - _btNext->height() * 0.5);
        addChild(_btNext);
        _btNext->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onNext(); });
    }
}

void FacebookLoginPanel::onNext() {
    if (isClosing() || isDisposed()) return;
    _lockedFromDestroy = true;
    closeScreen();
}

void FacebookLoginPanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    // A close after a successful login is no cancel.
    if (!_loggedIn) panel_parts::trackPageView(PAGE_VIEW_CANCEL);
    ModalPanel::onCloseScreen(event);
}

void FacebookLoginPanel::stopListening() {
    if (_social) _social->removeEventListener(SocialEvents::LOGGED_IN, this);
}

void FacebookLoginPanel::dispose() {
    if (isDisposed()) return;
    stopListening();
    if (_assets != nullptr) _assets->removeTextureAtlas(ATLAS, true);
    panel_parts::release(_loginBtn, this);
    panel_parts::release(_rewardBubble, this);
    panel_parts::release(_text, this);
    panel_parts::release(_btNext, this);
    panel_parts::release(_resultBack, this);
    panel_parts::release(_resultPicture, this);
    _back.reset();
    panel_parts::release(_splash, this);
    ModalPanel::dispose();
}

}  // namespace quorvale
