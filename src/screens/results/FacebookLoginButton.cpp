/*
 * Keeps two buttons at one place and shows the one that matches the sharing state. A tap on "off"
 * either stores the choice directly or starts a login whose answer arrives as an event on the
 * social manager; a tap on "on" stores the opposite. Both ways end in updateView(), which works
 * out the state afresh from the login and the stored choice, and sendOG() reads the result back
 * from the visible button.
 */
#include "screens/results/FacebookLoginButton.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/core/CommonManager.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/results/IStorySharing.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

FacebookLoginButton::FacebookLoginButton(ISocialManager& social, IStorySharing& sharing)
    : social_(&social), sharing_(&sharing) {}

FacebookLoginButton::~FacebookLoginButton() { stopListening(); }

bool FacebookLoginButton::sharingChosen() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return false;
    const LocalValue value = storage->getValue(KEY);
    // switchSharing() writes the text "1" or "0", but a value held as a boolean is accepted as
    // well.
    return value.isBoolean() ? value.boolean() : value.textForm() == "1";
}

void FacebookLoginButton::init() {
    auto make = [this](const std::string& texture, void (FacebookLoginButton::*tap)()) -> std::shared_ptr<Button> {
        auto skin = namedImage(texture);
        // A missing texture leaves that button null, which is why on_ and off_ are tested before
        // each use.
        if (!skin) return nullptr;
        auto button = std::make_shared<Button>();
        button->setDefaultSkin(skin);
        button->addEventListener(Button::TRIGGERED, this, [this, tap](platform::Event&) { (this->*tap)(); });
        addChild(button);
        return button;
    };
    on_ = make(ON_TEXTURE, &FacebookLoginButton::onTapOn);
    off_ = make(OFF_TEXTURE, &FacebookLoginButton::onTapOff);
    updateView();
}

// This is the state as of the last updateView(): a login lost since then does not show here.
// Without an "on" button the answer is false.
bool FacebookLoginButton::sendOG() const { return on_ && on_->visible(); }

void FacebookLoginButton::updateView() {
    const bool on = sharing_ != nullptr && sharing_->loggedIn() && sharingChosen();
    if (on) pending_ = false;
    if (on_) on_->setVisible(on);
    if (off_) off_->setVisible(!on);
}

void FacebookLoginButton::onTapOff() {
    // While a login is awaited further taps are ignored; the answer clears pending_ and makes the
    // button work again.
    if (pending_ || sharing_ == nullptr) return;
    pending_ = true;
    if (sharing_->loggedIn()) {
        switchSharing(true);
        return;
    }
    // The player is asked to log in to share: the result screen's own page view.
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackPageView("FbLoginGameEnd", true);
    }
    // The listener stays on after an answer, and listening_ keeps a second attempt from adding
    // another. It must be in place before logIn(), whose outcome comes back through this event.
    if (!listening_) {
        listening_ = true;
        social_->addEventListener(SocialEvents::LOGGED_IN, this, [this](platform::Event& event) {
            pending_ = false;
            const auto* answer = event.dataAs<SocialLoginData>();
            if (answer != nullptr && answer->status) {
                switchSharing(true);
            } else {
                // A failed login leaves the stored choice as it was.
                updateView();
            }
        });
    }
    sharing_->logIn();
}

void FacebookLoginButton::onTapOn() { switchSharing(false); }

void FacebookLoginButton::switchSharing(bool state) {
    pending_ = false;
    if (ILocalStorage* storage = CommonManager::instance().localStorage())
        storage->saveValue(KEY, state ? "1" : "0", true);
    updateView();
}

void FacebookLoginButton::stopListening() {
    if (!listening_) return;
    listening_ = false;
    if (social_ != nullptr) social_->removeEventListener(SocialEvents::LOGGED_IN, this);
}

void FacebookLoginButton::destroy() {
    stopListening();
    for (auto* button : {&on_, &off_}) {
        if (!*button) continue;
        (*button)->removeAllListeners(this);
        (*button)->removeFromParent(true);
        button->reset();
    }
    // With both pointers cleared, updateView() would report "off" and onTapOff() returns at once.
    social_ = nullptr;
    sharing_ = nullptr;
}

void FacebookLoginButton::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
