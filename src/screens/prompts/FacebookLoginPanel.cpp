/*
 * Runs a login screen in two stages on one panel. The first shows the splash with its login button
 * and perhaps a reward bubble; the second replaces these with a result picture and a Next button.
 * onLogin() leads from one to the other, through the network's answer or directly as a failure
 * when there is no network object. originalScale_ is shared by both stages: the size of the large
 * picture sets it, and the smaller parts follow.
 */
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

// The page view is counted when the panel is made, not when it appears.
FacebookLoginPanel::FacebookLoginPanel(std::shared_ptr<ISocialLogin> social, std::function<bool()> isConnected)
    : social_(std::move(social)), isConnected_(std::move(isConnected)) {
    panel_parts::trackPageView(PAGE_VIEW);
}

void FacebookLoginPanel::pushdAssetsToLoadQueue() {
    std::string folder = FOLDER;
    // The scale factor is cut to a whole number, so 2.0 gives "assets/2x/panels/facebook". FOLDER
    // must contain "{0}", since replace() throws if find() finds nothing.
    folder.replace(folder.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    preloadAssetsList_.emplace_back(std::filesystem::path(folder));
}

void FacebookLoginPanel::constructCommon() {
    // The sprite is made even if its picture is missing, so alignBeforeTransition() can use
    // splash_ without a null check.
    splash_ = std::make_shared<platform::Sprite>();
    if (auto picture = namedImage(SPLASH)) splash_->addChild(picture);
    addChild(splash_);
    back_ = splash_;
    if ((loginBtn_ = panel_parts::namedButton(LOGIN_UP, LOGIN_DOWN))) {
        addChild(loginBtn_);
        loginBtn_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onLogin(); });
    }
    if ((btClose_ = panel_parts::namedButton(CLOSE_TEXTURE))) addChild(btClose_);
    IUserInventory* inventory = CommonManager::instance().inventory();
    // The order of the tests matters: the bubble is made only once the reward is known to be
    // unclaimed. Without an inventory, or without the picture, both the bubble and its text stay
    // null.
    if (inventory != nullptr && inventory->getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK) == 0 &&
        (rewardBubble_ = namedImage(BUBBLE))) {
        addChild(rewardBubble_);
        const int amount = social_ ? social_->rewardValue() : 0;
        const double s = CommonConstants::ASSETS_SCALE_FACTOR;
        text_ = std::make_shared<platform::TextField>(rewardBubble_->width(), 20 * s, Utils::formatScore(amount), FONT,
                                                      15 * s, 0xFFFFFF);
        text_->setTouchable(false);
        addChild(text_);
    }
}

// The order counts: the splash sets the common scale, the bubble sits on the login button, and the
// text is centred on the bubble. Each width and height is read after its scale is set.
void FacebookLoginPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    if (splash_->width() > 0 && splash_->height() > 0) {
        // Cover the stage, cropped on one axis.
        originalScale_ = std::max(W / splash_->width(), H / splash_->height());
        splash_->setScale(originalScale_);
        splash_->setPosition((W - splash_->width()) * 0.5, (H - splash_->height()) * 0.5);
    }
    if (btClose_) {
        btClose_->setScale(originalScale_);
        btClose_->setPosition(W - btClose_->width() - BORDER, BORDER);
    }
    // Without a login button the bubble stands on the stage's lower edge.
    double top = H;
    if (loginBtn_) {
        loginBtn_->setScale(originalScale_);
        loginBtn_->setPosition((W - loginBtn_->width()) * 0.5, H - loginBtn_->height() - 50 * s);
        top = loginBtn_->y();
    }
    if (rewardBubble_) {
        rewardBubble_->setScale(originalScale_);
        rewardBubble_->setPosition((W - rewardBubble_->width()) * 0.5, top - rewardBubble_->height());
    }
    if (text_ && rewardBubble_) {
        text_->setScale(originalScale_);
        text_->setPosition(rewardBubble_->x() + (rewardBubble_->width() - text_->width()) * 0.5,
                           rewardBubble_->y() + (rewardBubble_->height() - text_->height()) * 0.5);
    }
}

void FacebookLoginPanel::initTransitions() {
    // Shown at once when built, gone at once when closed.
}

void FacebookLoginPanel::onLogin() {
    if (isClosing() || isDisposed() || waiting_) return;
    // An empty isConnected_ counts as online. Offline, the panel stays as it is and waiting_ stays
    // false, so the login can be pressed again.
    if (isConnected_ && !isConnected_()) {
        if (IKivPanelManager* panels = CommonManager::instance().panelManager()) {
            panels->addPopUp(std::make_shared<NetConnectionPanel>(), true, false);
        }
        return;
    }
    panel_parts::trackPageView(PAGE_VIEW_CONTINUE);
    if (!social_) {
        onLoggedIn(false);
        return;
    }
    // Both the flag and the listener are set before logIn(), so an answer that arrives during that
    // call is still handled.
    waiting_ = true;
    social_->addEventListener(SocialEvents::LOGGED_IN, this, [this](platform::Event& e) {
        const auto* answer = e.dataAs<SocialLoginData>();
        // An answer without login data counts as a failure.
        onLoggedIn(answer != nullptr && answer->status);
    });
    social_->logIn();
}

// Swaps the splash stage for the result. The listener and the waiting flag are cleared before the
// checks, so they are reset even when the panel is already closing.
void FacebookLoginPanel::onLoggedIn(bool status) {
    stopListening();
    waiting_ = false;
    // An existing Next button means the result is already built, so a second answer must not build
    // it again.
    if (isClosing() || isDisposed() || btNext_) return;
    loggedIn_ = status;
    if (btClose_) btClose_->setVisible(false);
    panel_parts::release(loginBtn_, this);
    panel_parts::release(rewardBubble_, this);
    panel_parts::release(text_, this);
    panel_parts::release(splash_, this);
    // back_ refers to the same sprite as splash_, so it has to be let go as well.
    back_.reset();
    createBGAfterLogin(status);
}

void FacebookLoginPanel::createBGAfterLogin(bool status) {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    // Defaults for a missing background: Next is centred on the whole stage at its lower edge, and
    // the scale stays that of the splash.
    double left = 0, bottom = H, width = W;
    if ((resultBack_ = namedImage(BACKGROUND_TEXTURE))) {
        // The smaller factor fits the whole background on the stage, unlike the splash, which
        // covers it.
        originalScale_ = std::min(W / resultBack_->width(), H / resultBack_->height());
        resultBack_->setScale(originalScale_);
        resultBack_->setPosition((W - resultBack_->width()) * 0.5, (H - resultBack_->height()) * 0.5);
        // Placed at the back, behind the children that are still on the panel.
        addChildAt(resultBack_, 0);
        left = resultBack_->x();
        width = resultBack_->width();
        bottom = resultBack_->y() + resultBack_->height();
    }
    if ((resultPicture_ = namedImage(status ? SUCCESS : FAIL))) {
        resultPicture_->setScale(originalScale_);
        resultPicture_->setPosition((W - resultPicture_->width()) * 0.5, (H - resultPicture_->height()) * 0.5);
        addChild(resultPicture_);
    }
    if ((btNext_ = panel_parts::namedButton(NEXT_TEXTURE))) {
        btNext_->setScale(originalScale_);
        // Next straddles the background's lower edge. With that edge at 550 and a button 80 high,
        // y is 510.
        btNext_->setPosition(left + (width - btNext_->width()) * 0.5, bottom - btNext_->height() * 0.5);
        addChild(btNext_);
        btNext_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onNext(); });
    }
}

// Calls closeScreen() directly rather than onCloseScreen(), where the cancel page view is counted.
void FacebookLoginPanel::onNext() {
    if (isClosing() || isDisposed()) return;
    lockedFromDestroy_ = true;
    closeScreen();
}

void FacebookLoginPanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    // A close after a successful login is no cancel.
    if (!loggedIn_) panel_parts::trackPageView(PAGE_VIEW_CANCEL);
    ModalPanel::onCloseScreen(event);
}

void FacebookLoginPanel::stopListening() {
    if (social_) social_->removeEventListener(SocialEvents::LOGGED_IN, this);
}

void FacebookLoginPanel::dispose() {
    if (isDisposed()) return;
    // The listener captures this panel, so it must be gone before the panel is; a late answer
    // would otherwise call into a destroyed object.
    stopListening();
    if (assets_ != nullptr) assets_->removeTextureAtlas(ATLAS, true);
    panel_parts::release(loginBtn_, this);
    panel_parts::release(rewardBubble_, this);
    panel_parts::release(text_, this);
    panel_parts::release(btNext_, this);
    panel_parts::release(resultBack_, this);
    panel_parts::release(resultPicture_, this);
    // Drops the second reference to the splash before the splash itself is released.
    back_.reset();
    panel_parts::release(splash_, this);
    ModalPanel::dispose();
}

}  // namespace quorvale
