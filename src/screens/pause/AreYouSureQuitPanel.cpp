#include "screens/pause/AreYouSureQuitPanel.hpp"

#include "app/core/CommonConstants.hpp"
#include "screens/pause/AreYouSureQuitTransitionOut.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

AreYouSureQuitPanel::AreYouSureQuitPanel(std::string picture) : _pictureName(std::move(picture)) {
    _panelName = PanelNames::ARE_YOU_SURE;
    panel_parts::trackPageView(PAGE_VIEW, true);
}

void AreYouSureQuitPanel::constructCommon() {
    if ((_back = namedImage(BACKGROUND_TEXTURE))) _backContainer->addChild(_back);
    _image = namedImage(_pictureName);
    if ((_no = panel_parts::namedButton(NO_TEXTURE))) {
        _no->addEventListener(Button::TRIGGERED, this, [this](platform::Event& e) { onCloseScreen(&e); });
    }
    if ((_yes = panel_parts::namedButton(YES_TEXTURE))) {
        _yes->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onYes(); });
    }
}

void AreYouSureQuitPanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    align();
}

void AreYouSureQuitPanel::alignAfterTransition() { align(); }

void AreYouSureQuitPanel::align() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = _back ? _back->scaleX() : 1.0;
    double below = H * 0.5;
    if (_image) {
        _image->setScale(s);
        _image->setPosition((W - _image->width()) * 0.5, (H - _image->height()) * 0.5);
        below = H * 0.5 + _image->height() * 0.2;
    }
    if (_no) {
        _no->setScale(s);
        _no->setPosition(W * 0.5 - _no->width() - BORDER, below);
    }
    if (_yes) {
        _yes->setScale(s);
        _yes->setPosition(W * 0.5 + BORDER, below);
    }
}

void AreYouSureQuitPanel::initTransitions() {
    panel_parts::playSound(SOUND_OPEN);
    PanelObjects objects{{BACKGROUND, _backContainer}};
    if (_no) objects[AreYouSureQuitTransitionOut::BTN_NO] = _no;
    if (_yes) objects[AreYouSureQuitTransitionOut::BTN_YES] = _yes;
    if (_image) objects[AreYouSureQuitTransitionOut::IMG_CONTENT] = _image;
    _openTransition = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    _closeTransition = PanelTransition::create<AreYouSureQuitTransitionOut>(this, objects);
}

void AreYouSureQuitPanel::initialized() {
    if (isDisposed()) return;
    for (const auto& part : {_image, std::static_pointer_cast<platform::DisplayObject>(_no),
                             std::static_pointer_cast<platform::DisplayObject>(_yes)}) {
        if (part) addChild(part);
    }
    ModalPanel::initialized();
}

void AreYouSureQuitPanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(SOUND_CLOSE);
    ModalPanel::onCloseScreen(event);
}

void AreYouSureQuitPanel::onYes() {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    _isYes = true;
    _lockedFromDestroy = true;
    closeScreen();
}

void AreYouSureQuitPanel::onFinishClosed() {
    auto keep = weak_from_this().lock();
    KivPanelEvent answer(_isYes ? KivPanelEvent::QUIT_GAME : KivPanelEvent::CONTINUE_GAME);
    dispatchEvent(answer);
    if (isDisposed()) return;
    ModalPanel::onFinishClosed();
}

void AreYouSureQuitPanel::dispose() {
    if (isDisposed()) return;
    panel_parts::release(_yes, this);
    panel_parts::release(_no, this);
    panel_parts::release(_image);
    ModalPanel::dispose();
}

}  // namespace quorvale
