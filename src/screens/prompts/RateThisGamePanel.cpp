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

RateThisGamePanel::RateThisGamePanel(const std::string& manufacturer) : _url(reviewPage(manufacturer)) {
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
        _back = back;
        _backContainer->addChild(_back);
    }
    if ((_image = namedImage(QUESTION_PICTURE))) _backContainer->addChild(_image);
    if ((_btClose = panel_parts::namedButton(CLOSE_TEXTURE))) _backContainer->addChild(_btClose);
    if ((_checkBt = panel_parts::namedButton(CONFIRM_TEXTURE))) {
        _backContainer->addChild(_checkBt);
        _checkBt->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onRateThisGame(); });
    }
}

void RateThisGamePanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    fitWithButtons();
    const double s = _back ? _back->scaleX() : 1.0;
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    // The board starts below the close button's overhang, so that what the container draws starts at
    // its origin: the transitions centre the container by its height.
    const double top = _btClose ? _btClose->height() / _btClose->scaleY() * 0.25 * s : 0.0;
    if (_back) _back->setY(top);
    if (_image) {
        _image->setScale(s);
        _image->setPosition((w - _image->width()) * 0.5, top + (h - _image->height()) * 0.5);
    }
    if (_btClose) {
        _btClose->setScale(s);
        _btClose->setPosition(w - _btClose->width() * 0.75, top - _btClose->height() * 0.25);
    }
    if (_checkBt) {
        _checkBt->setScale(s);
        _checkBt->setPosition((w - _checkBt->width()) * 0.5, top + h - _checkBt->height() * 0.5);
    }
}

// The buttons hang over the board's edges (a quarter of the close button above and right of it, half
// the confirm button below it): the board shrinks from the stage-filling fit until they stay on the
// stage too, and the whole is centred.
void RateThisGamePanel::fitWithButtons() {
    if (!_back || _back->scaleX() <= 0) return;
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double backW = _back->width() / _back->scaleX();
    const double backH = _back->height() / _back->scaleY();
    const double closeW = _btClose ? _btClose->width() / _btClose->scaleX() : 0.0;
    const double closeH = _btClose ? _btClose->height() / _btClose->scaleY() : 0.0;
    const double checkH = _checkBt ? _checkBt->height() / _checkBt->scaleY() : 0.0;
    const double above = 0.25 * closeH, below = 0.5 * checkH, side = 0.25 * closeW;
    const double s =
        std::min({_back->scaleX(), (W - 2 * BORDER) / (backW + 2 * side), (H - 2 * BORDER) / (backH + above + below)});
    if (s <= 0) return;
    _back->setScale(s);
    _backContainer->setPosition((W - backW * s) * 0.5, (H - (backH + above + below) * s) * 0.5);
}

void RateThisGamePanel::initTransitions() {
    // The close button travels with the panel.
    PanelObjects objects{{BACKGROUND, _backContainer}};
    _openTransition = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    _closeTransition = PanelTransition::create<KivPanelDefaultTransitionOut>(this, objects);
}

void RateThisGamePanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    if (!_confirmed) panel_parts::trackPageView(PAGE_VIEW_CANCEL);
    ModalPanel::onCloseScreen(event);
}

void RateThisGamePanel::onRateThisGame() {
    if (isClosing() || isDisposed() || _confirmed) return;
    _confirmed = true;
    panel_parts::trackPageView(PAGE_VIEW_CONTINUE);
    _checkBt->removeEventListener(Button::TRIGGERED, this);
    // The answer may come after this screen is gone: it reaches only the local store.
    const std::string url = _url;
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
    panel_parts::release(_checkBt, this);
    panel_parts::release(_image);
    ModalPanel::dispose();
}

}  // namespace quorvale
