/*
 * Builds a simple card from the inventory and the screen's input data, then waits for one of two
 * endings. With the Play button, the first press sends the play event and the card stays open
 * until hidePanel(); without it, a timer started in initialized() closes the card. The closing
 * routes all meet in close(), and playPressed_ decides which of them still work. A nonzero
 * autoClose_ means the timer is pending.
 */
#include "screens/rage/RageStandInPanel.hpp"

#include <algorithm>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

RageStandInPanel::RageStandInPanel(const RagePanelData& data)
    : StandInPanel(PanelNames::RAGE, "Get ready", COLOR, 520, 320), data_(data) {}

// Covers a panel destroyed with its timer still pending; the runtime may already be gone by then,
// hence the null check.
RageStandInPanel::~RageStandInPanel() {
    if (autoClose_ != 0) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(autoClose_);
    }
}

void RageStandInPanel::buildContent() {
    const auto& registry = CommonManager::instance();
    std::string levelId;
    if (IFloorsManager* floors = registry.floorsManager()) levelId = floors->getLevelIdByGlobalIndex(data_.currentLevelIndex);
    IUserInventory* inventory = registry.inventory();
    // A missing inventory or an unknown level shows no stars, and the clamp keeps the count within
    // 0 to 3.
    const int stars = inventory != nullptr && !levelId.empty()
                          ? std::clamp(inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId)), 0, 3)
                          : 0;
    const int coins = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT) : 0;

    addText("Level " + std::to_string(data_.currentLevelIndex + 1), 0, 70, cardWidth(), 40, 30);
    addStars(stars, cardWidth() * 0.5 - 28, 116, 16);
    addText("Coins " + std::to_string(coins), 0, 146, cardWidth(), 30);
    if (data_.numObtainedRages > 0) {
        addText("Rage +" + std::to_string(data_.numObtainedRages), 0, 176, cardWidth(), 30);
    }
    status_ = addText(data_.showPlayButton ? "" : "The next level is still locked", 0, 206, cardWidth(), 30, 20);
    if (data_.showPlayButton) {
        play_ = addButton(data_.levelSucceed ? PLAY_LABEL : REPLAY_LABEL, cardWidth() - 200, cardHeight() - 76, 180, 56,
                          [this] { onPlay(); });
        menu_ = addButton(MENU_LABEL, 20, cardHeight() - 76, 140, 56, [this] { close(); });
    }
}

void RageStandInPanel::initialized() {
    StandInPanel::initialized();
    // Checked after the base call, so a panel already closing or disposed by then starts no timer.
    if (data_.showPlayButton || isDisposed() || closeRequested()) return;
    // The weak pointer keeps the timer from prolonging the panel's life. The id is zeroed before
    // close(), so a later dispose() does not cancel a timer that has already fired.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    autoClose_ = platform::Runtime::get().callLater(AUTO_CLOSE_MS, [weak] {
        if (auto self = std::static_pointer_cast<RageStandInPanel>(weak.lock())) {
            self->autoClose_ = 0;
            self->close();
        }
    });
}

void RageStandInPanel::onPlay() {
    if (playPressed_) return;
    // Set before the event goes out, so a second press, or a back key handled during dispatch,
    // changes nothing.
    playPressed_ = true;
    if (play_) play_->setVisible(false);
    if (menu_) menu_->setVisible(false);
    if (status_) status_->setText(LOADING_TEXT);
    // Holds the panel until dispatchEvent returns, since a listener may drop the last other
    // reference to it.
    auto keep = weak_from_this().lock();
    KivPanelEvent play(KivPanelEvent::PLAY_GAME);
    dispatchEvent(play);
}

void RageStandInPanel::close() {
    RagePanelCloseData data;
    data.withoutPlayButton = !data_.showPlayButton;
    closeWith(data);
}

// Ignores playPressed_, unlike the back key and simulatePressClose(), because this is how the flow
// ends the screen after Play.
void RageStandInPanel::hidePanel() { close(); }

bool RageStandInPanel::backButtonPressed() {
    if (!playPressed_) close();
    return true;
}

void RageStandInPanel::simulatePressClose() {
    if (!playPressed_) close();
}

void RageStandInPanel::dispose() {
    if (isDisposed()) return;
    if (autoClose_ != 0) {
        platform::Runtime::get().cancel(autoClose_);
        autoClose_ = 0;
    }
    play_.reset();
    menu_.reset();
    status_.reset();
    StandInPanel::dispose();
}

}  // namespace quorvale
