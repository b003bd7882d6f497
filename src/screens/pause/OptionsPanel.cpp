#include "screens/pause/OptionsPanel.hpp"

#include <algorithm>

#include "app/api/ILocalStorage.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "screens/pause/OptionsTransitionIn.hpp"
#include "screens/pause/OptionsTransitionOut.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {

constexpr int kEffects = 0;
constexpr int kMusic = 1;

}  // namespace

OptionsPanel::OptionsPanel() {
    _panelName = PanelNames::OPTIONS;
    if (ILevelCompleteSummary* summary = panel_parts::levelSummary()) summary->isLevelPaused = true;
}

bool OptionsPanel::isSoundOn() {
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) {
        return !sounds->isSoundTypeMuted(kEffects) && !sounds->isSoundTypeMuted(kMusic);
    }
    ILocalStorage* storage = CommonManager::instance().localStorage();
    return storage == nullptr || storage->getValue(LocalStorageKey::SOUND_TURN_ON).textForm() != "0";
}

std::shared_ptr<Button> OptionsPanel::addToColumn(const std::string& texture, void (OptionsPanel::*handler)()) {
    auto button = panel_parts::namedButton(texture);
    if (!button) return nullptr;
    _optionsContainer->addChild(button);
    if (handler != nullptr) {
        button->addEventListener(Button::TRIGGERED, this, [this, handler](platform::Event&) { (this->*handler)(); });
    }
    return button;
}

void OptionsPanel::constructCommon() {
    panel_parts::tagScreen("Options");
    _optionsContainer = std::make_shared<platform::Sprite>();
    addChild(_optionsContainer);
    if ((_back = namedImage(BASE))) _optionsContainer->addChild(_back);
    // Resume is the close button, live once the menu has opened.
    _btClose = addToColumn(RESUME, nullptr);
    _btGoToLevelSelect = addToColumn(LEVEL_SELECT, &OptionsPanel::onGoToLevelSelect);
    drawSoundControlButton();
    _btHelp = addToColumn(HELP, &OptionsPanel::onPressHelpPanel);
}

void OptionsPanel::drawSoundControlButton() {
    int at = -1;
    if (_btSoundControl) {
        at = _optionsContainer->getChildIndex(_btSoundControl.get());
        panel_parts::release(_btSoundControl, this);
    }
    _soundSkin = isSoundOn() ? SOUND_ON : SOUND_OFF;
    _btSoundControl = addToColumn(_soundSkin, &OptionsPanel::onPressSound);
    if (_btSoundControl && at >= 0) _optionsContainer->setChildIndex(_btSoundControl.get(), at);
}

void OptionsPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double baseW = _back ? _back->width() : 0.0;
    const double baseH = _back ? _back->height() : 0.0;
    const std::shared_ptr<Button> column[] = {_btClose, _btGoToLevelSelect, _btSoundControl, _btHelp};
    const double step = baseH / 4.0;
    for (int i = 0; i < 4; ++i) {
        if (!column[i]) continue;
        column[i]->setPosition((baseW - column[i]->width()) * 0.5, step * (i + 0.5) - column[i]->height() * 0.5);
    }
    if (baseW > 0 && baseH > 0) _optionsContainer->setScale(std::min(0.5 * W / baseW, 0.5 * H / baseH));
    _optionsContainer->setX(W - _optionsContainer->width());
}

void OptionsPanel::initTransitions() {
    PanelObjects objects{{OptionsTransitionKey::TRANSITION_BACK, _optionsContainer}};
    _openTransition = PanelTransition::create<OptionsTransitionIn>(this, objects);
    _closeTransition = PanelTransition::create<OptionsTransitionOut>(this, objects);
    panel_parts::playSound(SOUND_OPEN);
}

void OptionsPanel::onPressSound() {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    const bool on = isSoundOn();
    panel_parts::trackCustomEvent(ENVIRONMENT_CHANGED, {{"SoundSettings", !on}}, true);
    if (ILevelCompleteSummary* summary = panel_parts::levelSummary()) summary->isVolumeChanged = true;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) {
        // Voice-overs are never touched.
        sounds->muteSoundType(kEffects, on);
        sounds->muteSoundType(kMusic, on);
    }
    if (ILocalStorage* storage = CommonManager::instance().localStorage()) {
        storage->saveValue(LocalStorageKey::SOUND_TURN_ON, on ? "0" : "1", true);
    }
    drawSoundControlButton();
    alignBeforeTransition();
}

void OptionsPanel::decide(const std::string& eventType) {
    if (isClosing() || isDisposed()) return;
    auto keep = weak_from_this().lock();
    panel_parts::playSound(CLICK_SOUND);
    KivPanelEvent decision(eventType);
    dispatchEvent(decision);
    if (isClosing() || isDisposed()) return;
    _lockedFromDestroy = true;
    closeScreen();
}

void OptionsPanel::onPressHelpPanel() {
    if (isClosing() || isDisposed()) return;
    if (ILevelCompleteSummary* summary = panel_parts::levelSummary()) summary->isHelpViewed = true;
    decide(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP);
}

void OptionsPanel::onGoToLevelSelect() { decide(KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT); }

void OptionsPanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    auto keep = weak_from_this().lock();
    KivPanelEvent decision(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE);
    dispatchEvent(decision);
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(SOUND_CLOSE);
    ModalPanel::onCloseScreen(event);
}

void OptionsPanel::dispose() {
    if (isDisposed()) return;
    panel_parts::release(_btGoToLevelSelect, this);
    panel_parts::release(_btSoundControl, this);
    panel_parts::release(_btHelp, this);
    panel_parts::release(_optionsContainer);
    ModalPanel::dispose();
}

}  // namespace quorvale
