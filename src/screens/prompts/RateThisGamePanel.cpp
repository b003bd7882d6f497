#include "screens/prompts/RateThisGamePanel.hpp"

#include "app/api/ILocalStorage.hpp"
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
    const double s = _back ? _back->scaleX() : 1.0;
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    if (_image) {
        _image->setScale(s);
        _image->setPosition((w - _image->width()) * 0.5, (h - _image->height()) * 0.5);
    }
    if (_btClose) {
        _btClose->setScale(s);
        _btClose->setPosition(w - _btClose->width() * 0.75, -_btClose->height() * 0.25);
    }
    if (_checkBt) {
        _checkBt->setScale(s);
        _checkBt->setPosition((w - _checkBt->width()) * 0.5, h - _checkBt->height() * 0.5);
    }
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
        storage->saveValue(LocalStorageKey::GAME_RATED_VERSION, storage->getValue(LocalStorageKey::BUILD_VERSION), true);
    });
    ModalPanel::onCloseScreen(nullptr);
}

void RateThisGamePanel::dispose() {
    panel_parts::release(_checkBt, this);
    panel_parts::release(_image);
    ModalPanel::dispose();
}

}  // namespace quorvale
