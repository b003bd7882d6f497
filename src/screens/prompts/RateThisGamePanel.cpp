#include "screens/prompts/RateThisGamePanel.hpp"

#include <algorithm>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "platform/Settings.hpp"
#include "platform/UrlOpener.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"
#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

RateThisGamePanel::RateThisGamePanel(const std::string& manufacturer) : url_(reviewPage(manufacturer)) {
    panel_parts::trackPageView(PAGE_VIEW);
}

std::string RateThisGamePanel::reviewPage(const std::string& manufacturer) {
    if (manufacturer.find("Android") != std::string::npos) {
        return platform::Settings::get("review_url_android", "https://quorvale.org/rate/android");
    }
    return platform::Settings::get("review_url_ios", "https://quorvale.org/rate/ios");
}

void RateThisGamePanel::constructCommon() {
    if (auto back = namedImage(BACKGROUND_TEXTURE)) {
        back_ = back;
        backContainer_->addChild(back_);
    }
    if ((image_ = namedImage(QUESTION_PICTURE))) backContainer_->addChild(image_);
    if ((btClose_ = panel_parts::namedButton(CLOSE_TEXTURE))) backContainer_->addChild(btClose_);
    if ((checkBt_ = panel_parts::namedButton(CONFIRM_TEXTURE))) {
        backContainer_->addChild(checkBt_);
        checkBt_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onRateThisGame(); });
    }
}

void RateThisGamePanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    fitWithButtons();
    const double s = back_ ? back_->scaleX() : 1.0;
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    // The board starts below the close button's overhang, so that what the container draws starts at
    // its origin: the transitions centre the container by its height.
    const double top = btClose_ ? btClose_->height() / btClose_->scaleY() * 0.25 * s : 0.0;
    if (back_) back_->setY(top);
    if (image_) {
        image_->setScale(s);
        image_->setPosition((w - image_->width()) * 0.5, top + (h - image_->height()) * 0.5);
    }
    if (btClose_) {
        btClose_->setScale(s);
        btClose_->setPosition(w - btClose_->width() * 0.75, top - btClose_->height() * 0.25);
    }
    if (checkBt_) {
        checkBt_->setScale(s);
        checkBt_->setPosition((w - checkBt_->width()) * 0.5, top + h - checkBt_->height() * 0.5);
    }
}

// The buttons hang over the board's edges (a quarter of the close button above and right of it, half
// the confirm button below it): the board shrinks from the stage-filling fit until they stay on the
// stage too, and the whole is centred.
void RateThisGamePanel::fitWithButtons() {
    if (!back_ || back_->scaleX() <= 0) return;
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double backW = back_->width() / back_->scaleX();
    const double backH = back_->height() / back_->scaleY();
    const double closeW = btClose_ ? btClose_->width() / btClose_->scaleX() : 0.0;
    const double closeH = btClose_ ? btClose_->height() / btClose_->scaleY() : 0.0;
    const double checkH = checkBt_ ? checkBt_->height() / checkBt_->scaleY() : 0.0;
    const double above = 0.25 * closeH, below = 0.5 * checkH, side = 0.25 * closeW;
    const double s =
        std::min({back_->scaleX(), (W - 2 * BORDER) / (backW + 2 * side), (H - 2 * BORDER) / (backH + above + below)});
    if (s <= 0) return;
    back_->setScale(s);
    backContainer_->setPosition((W - backW * s) * 0.5, (H - (backH + above + below) * s) * 0.5);
}

void RateThisGamePanel::initTransitions() {
    // The close button travels with the panel.
    PanelObjects objects{{BACKGROUND, backContainer_}};
    openTransition_ = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    closeTransition_ = PanelTransition::create<KivPanelDefaultTransitionOut>(this, objects);
}

void RateThisGamePanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    if (!confirmed_) panel_parts::trackPageView(PAGE_VIEW_CANCEL);
    ModalPanel::onCloseScreen(event);
}

void RateThisGamePanel::onRateThisGame() {
    if (isClosing() || isDisposed() || confirmed_) return;
    confirmed_ = true;
    panel_parts::trackPageView(PAGE_VIEW_CONTINUE);
    checkBt_->removeEventListener(Button::TRIGGERED, this);
    // The answer may come after this screen is gone: it reaches only the local store.
    const std::string url = url_;
    platform::UrlOpener::open(url, [url](bool opened) {
        if (!opened) {
            Trace::warning("RateThisGamePanel: the review page " + url + " could not be opened; not marked as rated");
            return;
        }
        ILocalStorage* storage = CommonManager::instance().localStorage();
        if (storage == nullptr) return;
        storage->saveValue(LocalStorageKey::GAME_RATED_VERSION, storage->getValue(LocalStorageKey::BUILD_VERSION),
                           true);
    });
    ModalPanel::onCloseScreen(nullptr);
}

void RateThisGamePanel::dispose() {
    panel_parts::release(checkBt_, this);
    panel_parts::release(image_);
    ModalPanel::dispose();
}

}  // namespace quorvale
