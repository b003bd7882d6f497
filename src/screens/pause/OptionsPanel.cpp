/*
 * Builds the pause menu as one group, so that the transitions need to move a single object.
 * Building creates the buttons and words, alignBeforeTransition() places them inside the group,
 * and the transitions then own the group's y. A press reaches the opener as an event sent before
 * the menu closes, while the sound button changes the settings in place and is rebuilt with the
 * matching picture.
 */
#include "screens/pause/OptionsPanel.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/api/ILocalStorage.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "screens/common/ScreenWords.hpp"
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

// The level summary, if there is one, is marked as paused as soon as the menu is made, before it
// is shown.
OptionsPanel::OptionsPanel() {
    panelName_ = PanelNames::OPTIONS;
    if (ILevelCompleteSummary* summary = panel_parts::levelSummary()) summary->isLevelPaused = true;
}

// Both types must be unmuted to count as on. Without a mixer the stored value decides, and there
// only "0" means off, so a missing storage or another value counts as on.
bool OptionsPanel::isSoundOn() {
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) {
        return !sounds->isSoundTypeMuted(kEffects) && !sounds->isSoundTypeMuted(kMusic);
    }
    ILocalStorage* storage = CommonManager::instance().localStorage();
    return storage == nullptr || storage->getValue(LocalStorageKey::SOUND_TURN_ON).textForm() != "0";
}

// Returns null when the button can't be made, and the callers keep that null, so later code must
// check each button. A null handler adds the button without a listener.
std::shared_ptr<Button> OptionsPanel::addToColumn(const std::string& texture, void (OptionsPanel::*handler)()) {
    auto button = panel_parts::namedButton(texture);
    if (!button) return nullptr;
    optionsContainer_->addChild(button);
    if (handler != nullptr) {
        button->addEventListener(Button::TRIGGERED, this, [this, handler](platform::Event&) { (this->*handler)(); });
    }
    return button;
}

void OptionsPanel::constructCommon() {
    panel_parts::tagScreen("Options");
    optionsContainer_ = std::make_shared<platform::Sprite>();
    addChild(optionsContainer_);
    if ((back_ = namedImage(BASE))) optionsContainer_->addChild(back_);
    // Resume is the close button, live once the menu has opened.
    btClose_ = addToColumn(RESUME, nullptr);
    btGoToLevelSelect_ = addToColumn(LEVEL_SELECT, &OptionsPanel::onGoToLevelSelect);
    drawSoundControlButton();
    btHelp_ = addToColumn(HELP, &OptionsPanel::onPressHelpPanel);
    const double baseW = back_ ? back_->width() : 0.0;
    // The same slot height as step in alignBeforeTransition(); the two formulas must change
    // together or the words no longer fit their slots.
    const double slot = (back_ ? back_->height() : 0.0) * (1 - 2 * ROLLER) / 4.0;
    for (const std::string& key : WORDS) {
        labels_.push_back(wordLabel(key, baseW * 0.84, slot * 0.26, slot * 0.22));
        optionsContainer_->addChild(labels_.back());
    }
}

// Makes the sound button afresh for the current state. The new one has neither scale nor position
// yet, so alignBeforeTransition() must run afterwards.
void OptionsPanel::drawSoundControlButton() {
    int at = -1;
    if (btSoundControl_) {
        // The child index is taken before the old button is released, so that the new one can
        // return to the same depth. On the first build it stays -1 and the button keeps the place
        // addToColumn() gave it.
        at = optionsContainer_->getChildIndex(btSoundControl_.get());
        panel_parts::release(btSoundControl_, this);
    }
    soundSkin_ = isSoundOn() ? SOUND_ON : SOUND_OFF;
    btSoundControl_ = addToColumn(soundSkin_, &OptionsPanel::onPressSound);
    if (btSoundControl_ && at >= 0) optionsContainer_->setChildIndex(btSoundControl_.get(), at);
}

// Places the column in the group's own coordinates first, then scales the whole group. It sets the
// group's x but not its y, so it can run again after a sound press without disturbing a slide.
void OptionsPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double baseW = back_ ? back_->width() : 0.0;
    const double baseH = back_ ? back_->height() : 0.0;
    const std::shared_ptr<Button> column[] = {btClose_, btGoToLevelSelect_, btSoundControl_, btHelp_};
    const double top = baseH * ROLLER;
    // The rollers are left out at both ends and the rest is split in four. A base 1000 high gives
    // top 50 and step 225, so the slots start at 50, 275, 500 and 725.
    const double step = baseH * (1 - 2 * ROLLER) / 4.0;
    for (int i = 0; i < 4; ++i) {
        const double slotTop = top + step * i;
        // Used when the button is missing, so that its word still sits low in its slot.
        double wordTop = slotTop + step * 0.7;
        if (column[i]) {
            column[i]->setScale(BUTTON_SCALE);
            column[i]->setPosition((baseW - column[i]->width()) * 0.5, slotTop + step * 0.04);
            wordTop = column[i]->y() + column[i]->height();
        }
        if (static_cast<std::size_t>(i) < labels_.size()) {
            labels_[static_cast<std::size_t>(i)]->setPosition(
                (baseW - labels_[static_cast<std::size_t>(i)]->width()) * 0.5, wordTop);
        }
    }
    // The smaller factor keeps the base within half the stage on both axes. A base of 400 x 1000
    // on a stage of 1000 x 600 gives min(1.25, 0.3) = 0.3. The x below needs the scaled width, so
    // it comes after.
    if (baseW > 0 && baseH > 0) optionsContainer_->setScale(std::min(0.5 * W / baseW, 0.5 * H / baseH));
    optionsContainer_->setX(W - optionsContainer_->width());
}

void OptionsPanel::initTransitions() {
    // Both transitions get the same group under the same key, which is how each finds it through
    // part().
    PanelObjects objects{{OptionsTransitionKey::TRANSITION_BACK, optionsContainer_}};
    openTransition_ = PanelTransition::create<OptionsTransitionIn>(this, objects);
    closeTransition_ = PanelTransition::create<OptionsTransitionOut>(this, objects);
    panel_parts::playSound(SOUND_OPEN);
}

void OptionsPanel::onPressSound() {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    // Read before anything changes: it is the old state, so it doubles as the new mute flag, and
    // !on is the new setting. If just one of the two types was muted, this is false and the press
    // unmutes both.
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
    // Must follow the mixer and storage writes, because the skin is chosen by asking isSoundOn()
    // again.
    drawSoundControlButton();
    alignBeforeTransition();
}

// Sends the decision first and closes afterwards, so listeners hear of it while the menu is still
// open.
void OptionsPanel::decide(const std::string& eventType) {
    if (isClosing() || isDisposed()) return;
    // Holds the panel alive during the dispatch, in case a listener drops the last other reference
    // to it.
    auto keep = weak_from_this().lock();
    panel_parts::playSound(CLICK_SOUND);
    KivPanelEvent decision(eventType);
    dispatchEvent(decision);
    // A listener may have closed or disposed the menu during the dispatch; then there is nothing
    // left to close.
    if (isClosing() || isDisposed()) return;
    lockedFromDestroy_ = true;
    closeScreen();
}

void OptionsPanel::onPressHelpPanel() {
    // decide() makes the same check, but too late to keep the help flag from being set on a
    // closing menu.
    if (isClosing() || isDisposed()) return;
    if (ILevelCompleteSummary* summary = panel_parts::levelSummary()) summary->isHelpViewed = true;
    decide(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP);
}

void OptionsPanel::onGoToLevelSelect() { decide(KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT); }

// The resume path: it sends the continue event, then lets ModalPanel close. The close sound is
// skipped if a listener has already closed the menu.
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
    // The buttons and words go before the group that holds them, and the base class cleans up
    // last.
    panel_parts::release(btGoToLevelSelect_, this);
    panel_parts::release(btSoundControl_, this);
    panel_parts::release(btHelp_, this);
    for (auto& label : labels_) label->removeFromParent(true);
    labels_.clear();
    panel_parts::release(optionsContainer_);
    ModalPanel::dispose();
}

}  // namespace quorvale
